/*
 * Builds the card of one course in the cart, with a tick-box row for each of its add-ons, and
 * passes their changes to cart_rows::change. The widgets are filled once from a copy of the model;
 * afterwards only an add-on's box and its isChecked are updated here. A click starts a coroutine
 * that is detached with the cart controller, and it copies the values it needs before its first
 * wait, because the row may be deleted meanwhile. When the change reports success, onCartChanged
 * tells the owner of the rows.
 */
#include "widgets/cart/course_in_cart.h"

#include "Controller/cart_controller.h"
#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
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

QString tx(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

// An amount of "12.500" gives "12.500 KD"; a missing one leaves only the unit, without failing.
QString kd(const std::optional<QString>& amount) {
    return amount.value_or(QString()) + QStringLiteral(" KD");
}

// A discount needs both a reduced price and a percentage that nonZero accepts. With price "20",
// reduced price "15" and percentage "25" the struck text is "20 KD ", the discount "(-25%)" and
// the pill "15 KD". Without the percentage the pill shows the full "20 KD", even when a reduced
// price is present.
Prices coursePrices(const models::cart::Course& course) {
    Prices prices;
    const bool discounted = course.priceAfterDiscount && nonZero(course.discountPercentage);
    if (discounted) {
        prices.struck = course.price.value_or(QString()) + QStringLiteral(" KD ");
        // Dereferenced without a test of its own: this relies on nonZero having refused a missing
        // percentage.
        prices.discount = QStringLiteral("(-") + *course.discountPercentage + QStringLiteral("%)");
        prices.pill = kd(course.priceAfterDiscount);
    } else {
        prices.pill = kd(course.price);
    }
    return prices;
}

// A wrapped line that begins with an amount in orange.
QLabel* discountNote(const QString& amount, const QString& rest, const QString& name, QWidget* parent) {
    const double w = kitW();
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setFont(theme::font(w / 32));
    // Both texts are escaped because the label parses its text as HTML. The values go in with one
    // arg call, so a percent sequence inside a text is not taken for a placeholder.
    label->setText(QStringLiteral("<span style=\"color:%1\">%2</span>%3")
                       .arg(theme::css(theme::primary), amount.toHtmlEscaped(), rest.toHtmlEscaped()));
    // The accessible name is the plain text, so a screen reader gets neither the markup nor the
    // escapes.
    label->setAccessibleName(amount + rest);
    return label;
}

// Removes the course; once the cart is reloaded, the course page no longer counts it as in the cart.
[[nodiscard]] QCoro::Task<> removeCourse(QPointer<QWidget> button, qint64 id,
                                         std::function<void()> onCartChanged) {
    // The false asks for removal, the same value that unticking an add-on passes.
    auto changing = cart_rows::change(button, false, id, CartKind::course);
    const bool ended = co_await changing;
    if (!ended)
        co_return;
    // The controller of the course page may not be registered; then there is no page state to
    // correct and only the callback remains.
    if (engine::registry().isRegistered<CourseController>()) {
        const auto course = engine::registry().find<CourseController>();
        // The details are changed in a copy and assigned back as one value. The id test leaves the
        // page of another course alone, and an inCart that is missing or already 0 causes no
        // assignment.
        models::course_details::CourseDetails details = course->courseDetails.value();
        if (details.id == id && details.inCart.value_or(0) != 0) {
            details.inCart = 0;
            course->courseDetails = details;
        }
    }
    if (onCartChanged)
        onCartChanged();
}

} // namespace

CheckCartRow::CheckCartRow(const models::cart::Service& addOn, qint64 courseId,
                           std::function<void()> onCartChanged, bool canChange, QWidget* parent)
    : QWidget(parent)
    , m_addOn(addOn)
    , m_courseId(courseId)
    , m_onCartChanged(std::move(onCartChanged))
    , m_canChange(canChange)
    , m_cart(engine::registry().find<CartController>()) {
    setObjectName(QStringLiteral("checkCartRow"));
    const double w = kitW();
    // Only an inCart of exactly 1 ticks the box; a missing value counts as 0.
    isChecked = m_addOn.inCart.value_or(0) == 1;
    const bool ticked = isChecked.value();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(w / 60));
    const QString name = m_addOn.name.translated();
    m_box = new QCheckBox(this);
    m_box->setObjectName(QStringLiteral("addOnBox"));
    m_box->setAccessibleName(name);
    m_box->setChecked(ticked);
    // A locked box stays enabled, so its grey has to come from the palette. A click on it is
    // undone by the handler below, and toggled() returns before any request.
    if (!m_canChange) {
        QPalette palette = m_box->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Highlight, lockedGrey);
        palette.setColor(QPalette::Text, lockedGrey);
        m_box->setPalette(palette);
    }
    row->addWidget(m_box);
    // The attendance offer has no description of its own.
    const QString help = m_addOn.id.value_or(-1) == 0 ? helpInfoAttend() : m_addOn.description.translated();
    TitleWidget::Options options;
    options.fromCart = true;
    options.withdes = !help.isEmpty();
    options.description = help;
    options.canChange = m_canChange;
    options.textSize = w / 30;
    auto* title = new TitleWidget(name, options, this);
    title->setObjectName(QStringLiteral("addOnName"));
    row->addWidget(title, 1);
    // A locked add-on gets the grey pill even when it is ticked. The colours are chosen once here:
    // toggled() later changes the box but not the pill.
    const bool orange = m_canChange && ticked;
    m_pill = new Pill(QStringLiteral("+") + kd(m_addOn.price), orange ? pillOrange : pillGrey,
                      orange ? pillOrangeGround : pillGreyGround, w / 32, this);
    m_pill->setObjectName(QStringLiteral("addOnPrice"));
    row->addWidget(m_pill);
    // Qt emits clicked for the user's click but not for setChecked, so putting the box back does
    // not start the handler again.
    connect(m_box, &QCheckBox::clicked, this, [this](bool value) {
        // The box shows the new value once the request has ended, and the cart's own afterwards.
        m_box->setChecked(!value);
        engine::detach(m_cart.get(), toggled(value));
    });
}

// The value is the state wanted, not the present one: true adds the add-on, false removes it.
QCoro::Task<> CheckCartRow::toggled(bool value) {
    if (!m_canChange)
        co_return;
    // The row can be deleted during the wait; this pointer then becomes null and guards the
    // members used afterwards.
    QPointer<CheckCartRow> self(this);
    const bool attendance = m_addOn.id.value_or(-1) == 0;
    // The attendance offer has id 0 and is addressed by its course. In course 42 it is sent as 42
    // with the attendance kind, while an add-on with id 7 is sent as 7 with the subCourse kind. A
    // missing id is tested as -1, so it is not mistaken for the offer.
    const qint64 id = attendance ? m_courseId : m_addOn.id.value_or(0);
    const int code = attendance ? CartKind::attendance : CartKind::subCourse;
    // Copied before the wait, since the member goes with the row.
    const std::function<void()> onCartChanged = m_onCartChanged;
    auto changing = cart_rows::change(m_box, value, id, code);
    const bool ended = co_await changing;
    if (!ended)
        co_return; // the box keeps its value
    // Scheduled ahead of the self test, so the change is reported even if this row is gone by now.
    afterNextFrame(onCartChanged);
    if (!self)
        co_return;
    isChecked = value;
    m_box->setChecked(value);
}

CourseInCart::CourseInCart(const models::cart::Course& course, std::function<void()> onCartChanged,
                           std::shared_ptr<CartController> cart, QWidget* parent)
    : QWidget(parent)
    , m_course(course)
    , m_onCartChanged(std::move(onCartChanged))
    , m_cart(std::move(cart)) {
    setObjectName(QStringLiteral("courseInCart"));
    const double w = kitW();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RowCard(this);
    outer->addWidget(card);
    // The cast is unchecked: RowCard has to have a QVBoxLayout as its layout.
    auto* column = static_cast<QVBoxLayout*>(card->layout());

    auto* top = new QHBoxLayout;
    top->setSpacing(px(w / 30));
    // Only an explicit 0 gives the course a remove button. A missing value reads as -1 and leaves
    // m_remove null, as for a bought course.
    if (m_course.isPurchased.value_or(-1) == 0) {
        m_remove = new RemoveButton(card);
        top->addWidget(m_remove, 0, Qt::AlignTop);
        connect(m_remove, &QAbstractButton::clicked, this,
                [this] { engine::detach(m_cart.get(), remove()); });
    }
    // The first media entry supplies the picture; no entry, or one without a URL, leads to the
    // bundled error image.
    const QString url = m_course.media.isEmpty() ? QString() : m_course.media.first().url.value_or(QString());
    const int side = px(w / 6);
    auto* picture = new AppImage(url.isEmpty() ? QStringLiteral("assets/images/error_image.jpg") : url, side,
                                 side, 10, nullptr, card);
    picture->setObjectName(QStringLiteral("courseImage"));
    picture->setAccessibleName(m_course.name.translated());
    picture->setFixedSize(side, side);
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* about = new QVBoxLayout;
    about->setSpacing(px(w / 60));
    auto* name = new ElidedLabel(m_course.name.translated(), card);
    name->setObjectName(QStringLiteral("rowName"));
    // The visible name may be shortened, so the accessible name takes the full text.
    name->setAccessibleName(name->fullText());
    name->setFont(theme::font(w / 26, QFont::Bold));
    about->addWidget(name);
    about->addLayout(priceLine(coursePrices(m_course), card));
    about->addStretch(1);
    top->addLayout(about, 1);
    column->addLayout(top);

    for (const models::cart::Service& addOn : m_course.addOns) {
        // A missing canChange counts as changeable, so an add-on is locked only by an explicit
        // value other than 1.
        const bool canChange = addOn.canChange.value_or(1) == 1;
        auto* check = new CheckCartRow(addOn, m_course.id.value_or(0), m_onCartChanged, canChange, card);
        // The list only points at the rows; the card is their parent and deletes them.
        m_addOns.append(check);
        column->addWidget(check);
    }
    column->addWidget(new MyDivider(false, true, card));

    if (!m_course.preClassesOrderIds.isEmpty()) {
        QString rest = tx("Discount, Because You Subscribed") + tx(" Lectures In");
        // Orders 12 and 15 add " Subscription # 12, Subscription # 15" when the key is
        // untranslated: each number brings its own leading space, and the comma is left out after
        // the last.
        for (qsizetype i = 0; i < m_course.preClassesOrderIds.size(); ++i) {
            rest += u' ' + tx("Subscription #") + u' ' + QString::number(m_course.preClassesOrderIds[i]);
            if (i + 1 < m_course.preClassesOrderIds.size())
                rest += u',';
        }
        column->addWidget(
            discountNote(m_course.preClassesDiscount.value_or(QString()) + QStringLiteral(" KD "), rest,
                         QStringLiteral("preClassesDiscount"), card));
    }
    // The note needs both the amount and the order number, and both are dereferenced below.
    if (m_course.paid && m_course.orderId) {
        const QString rest = tx("Discount, Because You Paid Installments In") + u' ' + tx("Subscription #") +
                             u' ' + QString::number(*m_course.orderId);
        column->addWidget(discountNote(*m_course.paid + QStringLiteral(" KD "), rest,
                                       QStringLiteral("paidDiscount"), card));
    }
    column->addWidget(new MyDivider(false, true, card));

    auto* total = new QHBoxLayout;
    total->addWidget(text(tx("price"), w / 28, QFont::DemiBold, theme::darkGrey, card));
    total->addStretch(1);
    QLabel* amount = text(kd(m_course.totalCoursePrice), w / 28, QFont::Bold, theme::darkGrey, card);
    amount->setObjectName(QStringLiteral("rowTotal"));
    // Keeps the number ahead of its unit when the interface runs right to left.
    amount->setLayoutDirection(Qt::LeftToRight);
    total->addWidget(amount);
    column->addLayout(total);
}

QCoro::Task<> CourseInCart::remove() {
    const std::shared_ptr<CartController> cart = m_cart;
    const qint64 id = m_course.id.value_or(0);
    const std::function<void()> onCartChanged = m_onCartChanged;
    // Becomes null if the row is deleted while the sheet is open, so the removal is not handed a
    // dangling button.
    QPointer<QWidget> button(m_remove);
    // The removal runs on its own; the sheet is closed while it does.
    auto sheet = confirmRemoval([cart, id, onCartChanged, button] {
        engine::detach(cart.get(), removeCourse(button, id, onCartChanged));
    });
    // This waits for the sheet and not for the removal. The callback below therefore runs after a
    // cancelled sheet too, and removeCourse runs it again after a successful removal.
    co_await sheet;
    if (onCartChanged)
        onCartChanged();
}
