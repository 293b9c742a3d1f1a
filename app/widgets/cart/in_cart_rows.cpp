/*
 * Builds the cart's rows for terms, lectures and services, and removes them on request. frame()
 * lays out the shared card with its remove button, and each constructor fills the column it
 * returns. Each remove() chooses an id and a kind and hands them to confirmThenRemove, which asks
 * first and detaches removeItem when the user confirms. The attendance box of a term calls
 * cart_rows::change directly, without asking. In both paths onCartChanged is scheduled only after
 * the change has reported success.
 */
#include "widgets/cart/in_cart_rows.h"

#include "Controller/cart_controller.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cart/cart_row_parts.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"
#include "widgets/title_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace cart_rows;

namespace {

QString kd(const std::optional<QString>& amount) {
    return amount.value_or(QString()) + QStringLiteral(" KD");
}

// A percentage of "25" gives "(-25%)". The rows call this only after nonZero has accepted the
// percentage.
QString off(const std::optional<QString>& percentage) {
    return QStringLiteral("(-") + percentage.value_or(QString()) + QStringLiteral("%)");
}

// The card with the remove button at its top start corner beside the row's column.
QVBoxLayout* frame(QWidget* row, RemoveButton*& remove) {
    auto* outer = new QVBoxLayout(row);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RowCard(row);
    outer->addWidget(card);
    auto* line = new QHBoxLayout;
    line->setSpacing(px(kitW() / 30));
    // Written through the reference into the caller's m_remove, which has no value before this; a
    // row must call frame() before it uses its button.
    remove = new RemoveButton(card);
    line->addWidget(remove, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(px(kitW() / 80));
    line->addLayout(column, 1);
    // Joining the line to the card's layout also gives the column a parent widget, which
    // parentOf() depends on. The cast expects RowCard to have a QVBoxLayout.
    static_cast<QVBoxLayout*>(card->layout())->addLayout(line);
    return column;
}

ElidedLabel* nameLabel(const QString& name, QWidget* parent) {
    auto* label = new ElidedLabel(name, parent);
    label->setObjectName(QStringLiteral("rowName"));
    // The full name is kept for screen readers, as the label itself may show it shortened.
    label->setAccessibleName(name);
    label->setFont(theme::font(kitW() / 26, QFont::Bold));
    return label;
}

QLabel* under(const QString& value, QWidget* parent) {
    QLabel* label = text(value, kitW() / 32, QFont::Normal, theme::subtleGrey, parent);
    label->setObjectName(QStringLiteral("rowCourseName"));
    label->setWordWrap(true);
    return label;
}

// A nested layout finds its widget through the layouts above it, so for a column from frame() this
// is the card. The rows use it as the parent of the widgets they add.
QWidget* parentOf(QVBoxLayout* column) {
    return column->parentWidget();
}

// Removes the item after the confirmation; the page is redrawn once the cart came back.
[[nodiscard]] QCoro::Task<> removeItem(QPointer<QWidget> button, qint64 id, int code,
                                       std::function<void()> onCartChanged) {
    // The arguments are held by value in the coroutine, so the wait does not depend on the row
    // that started it. The false asks for removal.
    auto changing = cart_rows::change(button, false, id, code);
    const bool ended = co_await changing;
    if (ended)
        afterNextFrame(onCartChanged);
}

[[nodiscard]] QCoro::Task<> confirmThenRemove(QPointer<QWidget> button, qint64 id, int code,
                                              std::function<void()> onCartChanged) {
    // The lambda below shares this pointer, so the controller stays alive for as long as the sheet
    // can still confirm.
    const std::shared_ptr<CartController> cart = engine::registry().find<CartController>();
    // Runs only on confirmation. The removal is detached, so it can go on after the sheet has
    // closed.
    auto sheet = confirmRemoval([cart, button, id, code, onCartChanged] {
        engine::detach(cart.get(), removeItem(button, id, code, onCartChanged));
    });
    // Ends with the sheet, not with the removal. Cancelling leaves the cart unchanged and the
    // callback uncalled.
    co_await sheet;
}

} // namespace

SubCourseInCart::SubCourseInCart(const models::course_details::SubCourse& subCourse,
                                 std::function<void()> onCartChanged, QWidget* parent)
    : QWidget(parent)
    , m_subCourse(subCourse)
    , m_onCartChanged(std::move(onCartChanged)) {
    setObjectName(QStringLiteral("subCourseInCart"));
    const double w = kitW();
    QVBoxLayout* column = frame(this, m_remove);
    QWidget* card = parentOf(column);
    // This is the term's attendance, not the term itself: only an inCartAttendance of exactly 1
    // counts as ticked.
    isChecked = m_subCourse.inCartAttendance.value_or(0) == 1;

    auto* top = new QHBoxLayout;
    top->addWidget(nameLabel(m_subCourse.name.translated(), card), 1);
    Prices prices;
    if (m_subCourse.priceAfterDiscount && nonZero(m_subCourse.discountPercentage)) {
        prices.struck = kd(m_subCourse.price);
        prices.discount = off(m_subCourse.discountPercentage);
    }
    // The reduced price is shown whenever there is one, even if nonZero refuses the percentage.
    // With price "10", reduced price "8" and no percentage, the pill reads "8 KD" and nothing is
    // struck out.
    prices.pill = m_subCourse.priceAfterDiscount ? kd(m_subCourse.priceAfterDiscount) : kd(m_subCourse.price);
    column->addLayout(top);
    column->addLayout(priceLine(prices, card));
    column->addWidget(under(m_subCourse.courseName.translated(), card));

    // Without attendance m_box stays null and nothing is connected to toggled(), which uses the
    // box without testing it.
    if (m_subCourse.hasAttendance.value_or(0) == 1) {
        const bool ticked = isChecked.value();
        auto* line = new QHBoxLayout;
        line->setSpacing(px(w / 60));
        m_box = new QCheckBox(card);
        m_box->setObjectName(QStringLiteral("attendanceBox"));
        m_box->setAccessibleName(Translation::translate(QStringLiteral("Attendance")));
        m_box->setChecked(ticked);
        line->addWidget(m_box);
        TitleWidget::Options options;
        options.fromCart = true;
        options.fromHome = true;
        options.textSize = w / 30;
        line->addWidget(new TitleWidget(QStringLiteral("Attendance"), options, card), 1);
        auto* pill = new Pill(
            Translation::translate(realText(m_subCourse.attendancePrice.value_or(0)) + QStringLiteral(" KD")),
            ticked ? pillOrange : pillGrey, ticked ? pillOrangeGround : pillGreyGround, w / 32, card);
        pill->setObjectName(QStringLiteral("attendancePrice"));
        line->addWidget(pill);
        column->addLayout(line);
        connect(m_box, &QCheckBox::clicked, this, [this](bool value) {
            // Qt has already flipped the box when clicked arrives. It is put back until the change
            // succeeds, and setChecked does not emit clicked again.
            m_box->setChecked(!value);
            engine::detach(engine::registry().find<CartController>().get(), toggled(value));
        });
    }
    column->addWidget(new MyDivider(false, true, card));
    auto* total = new QHBoxLayout;
    total->addWidget(text(Translation::translate(QStringLiteral("price")), w / 28, QFont::DemiBold,
                          theme::darkGrey, card));
    total->addStretch(1);
    QLabel* amount = text(kd(m_subCourse.totalSubCoursePrice), w / 28, QFont::Bold, theme::darkGrey, card);
    amount->setObjectName(QStringLiteral("rowTotal"));
    total->addWidget(amount);
    column->addLayout(total);
    // The controller is looked up at the click, as the row keeps no pointer to it.
    connect(m_remove, &QAbstractButton::clicked, this,
            [this] { engine::detach(engine::registry().find<CartController>().get(), remove()); });
}

QCoro::Task<> SubCourseInCart::remove() {
    // A course's attendance offer has no id of its own: it goes with its course's.
    const bool attendance = m_subCourse.id.value_or(-1) == 0;
    // An offer with id 0 in course 42 is removed as 42 with the attendance kind; a term with id 7
    // as 7 with the subCourse kind. A missing id is tested as -1 and so is not taken for the
    // offer.
    const qint64 id = attendance ? m_subCourse.courseId.value_or(0) : m_subCourse.id.value_or(0);
    auto confirming = confirmThenRemove(m_remove, id, attendance ? CartKind::attendance : CartKind::subCourse,
                                        m_onCartChanged);
    co_await confirming;
}

// The value is the state wanted: true adds the attendance, false removes it.
QCoro::Task<> SubCourseInCart::toggled(bool value) {
    QPointer<SubCourseInCart> self(this);
    // A copy that outlives the row, which may be deleted during the wait.
    const std::function<void()> onCartChanged = m_onCartChanged;
    // The attendance of a term goes under the term's own id with a kind of its own, unlike a
    // course's attendance offer, which goes under the course's id.
    auto changing = cart_rows::change(m_box, value, m_subCourse.id.value_or(0), CartKind::subAttendance);
    const bool ended = co_await changing;
    if (!ended)
        co_return;
    // Scheduled whether or not the row still exists, because the cart has changed either way; only
    // the lines after the self test need the row.
    afterNextFrame(onCartChanged);
    if (!self)
        co_return;
    isChecked = value;
    m_box->setChecked(value);
}

LectureInCart::LectureInCart(const models::cart::Lecture& lecture, std::function<void()> onCartChanged,
                             QWidget* parent)
    : QWidget(parent)
    , m_lecture(lecture)
    , m_onCartChanged(std::move(onCartChanged)) {
    setObjectName(QStringLiteral("lectureInCart"));
    QVBoxLayout* column = frame(this, m_remove);
    QWidget* card = parentOf(column);
    column->addWidget(nameLabel(m_lecture.name.translated(), card));
    // A price after the discount of "0.00" stands for none.
    const bool after = m_lecture.priceAfterDiscount && *m_lecture.priceAfterDiscount != u"0.00";
    Prices prices;
    // The percentage counts only beside a usable reduced price, so a "0.00" hides the discount as
    // well.
    if (after && nonZero(m_lecture.discountPercentage)) {
        prices.struck = kd(m_lecture.price);
        prices.discount = off(m_lecture.discountPercentage);
    }
    // With price "5.00" and a reduced price of "0.00" the pill reads "5.00 KD".
    prices.pill = after ? kd(m_lecture.priceAfterDiscount) : kd(m_lecture.price);
    column->addLayout(priceLine(prices, card));
    QString course = m_lecture.courseName.translated();
    // A lecture that belongs to a term shows both names, such as "Physics - Term 1"; otherwise the
    // course name stands alone.
    if (m_lecture.subCourseId)
        course += QStringLiteral(" - ") + m_lecture.subCourseName.translated();
    column->addWidget(under(course, card));
    connect(m_remove, &QAbstractButton::clicked, this,
            [this] { engine::detach(engine::registry().find<CartController>().get(), remove()); });
}

QCoro::Task<> LectureInCart::remove() {
    // A lecture has no attendance case, so its own id is used directly.
    auto confirming =
        confirmThenRemove(m_remove, m_lecture.id.value_or(0), CartKind::lecture, m_onCartChanged);
    co_await confirming;
}

ServiceInCart::ServiceInCart(const models::cart::Service& service, std::function<void()> onCartChanged,
                             QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_onCartChanged(std::move(onCartChanged)) {
    setObjectName(QStringLiteral("serviceInCart"));
    const double w = kitW();
    QVBoxLayout* column = frame(this, m_remove);
    QWidget* card = parentOf(column);
    auto* top = new QHBoxLayout;
    top->setSpacing(px(w / 60));
    const QString name = m_service.name.translated();
    top->addWidget(nameLabel(name, card), 1);
    auto* help = new IconButton(QStringLiteral("assets/images/help.svg"), QSize(px(w / 20), px(w / 20)),
                                name + QStringLiteral(" ?"), false, card);
    help->setObjectName(QStringLiteral("serviceHelp"));
    // The text is worked out at the click, from the row's own copy of the service.
    connect(help, &QAbstractButton::clicked, this, [this] { showHelp(helpText()); });
    top->addWidget(help);
    auto* pill = new Pill(kd(m_service.price), pillOrange, pillOrangeGround, w / 30, card);
    pill->setObjectName(QStringLiteral("pricePill"));
    top->addWidget(pill);
    column->addLayout(top);
    column->addWidget(under(m_service.courseName.translated(), card));
    connect(m_remove, &QAbstractButton::clicked, this,
            [this] { engine::detach(engine::registry().find<CartController>().get(), remove()); });
}

// The attendance offer, known by its id of 0, gets the fixed attendance text; another service
// shows its own description. A missing id counts as another service.
QString ServiceInCart::helpText() const {
    return m_service.id.value_or(-1) == 0 ? helpInfoAttend() : m_service.description.translated();
}

QCoro::Task<> ServiceInCart::remove() {
    const bool attendance = m_service.id.value_or(-1) == 0;
    // Same rule as for a term: the offer is removed through its course's id, another service
    // through its own.
    const qint64 id = attendance ? m_service.courseId.value_or(0) : m_service.id.value_or(0);
    auto confirming = confirmThenRemove(m_remove, id, attendance ? CartKind::attendance : CartKind::subCourse,
                                        m_onCartChanged);
    co_await confirming;
}
