/*
 * Draws the attendance card of a sub-course and switches its attendance in and out of the cart.
 * The constructor reads the record once: a bought attendance gets a "Subscribed" label, an
 * unbought one gets a price tag and, if it is for sale, a cart button. A click on that button
 * starts toggle(), which picks adding or removing from the stored record and leaves the request to
 * HomeController. Neither the constructor nor toggle() changes the icon later.
 */
#include "widgets/course/attendance_card.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor border{0xE9, 0xE9, 0xEC};
const QColor subscribedGreen{0x27, 0xAE, 0x60};
// The fourth value is the alpha: 0x33 is 51 of 255, so the box covers what lies behind it at 20 %.
const QColor priceGround{0xDA, 0x7E, 0x28, 0x33};

QLabel* text(const QString& value, double size, int weight, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setAccessibleName(value);
    label->setFont(theme::font(size, weight));
    // WindowText is the palette role a QLabel draws its text with. Starting from the label's own
    // palette leaves the other roles as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The price in orange on a pale orange box.
class PriceTag : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(priceGround);
        painter.drawRoundedRect(rect(), 6, 6);
        // The base class opens its own painter on this widget, and only one may be active at a
        // time, so this one has to end first. The box is painted before the text so that it lies
        // beneath it.
        painter.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

AddOnsSubCourseWidget::AddOnsSubCourseWidget(models::sub_course_details::SubCourse subCourse, QWidget* parent)
    : QWidget(parent)
    , m_subCourse(std::move(subCourse))
    , m_home(engine::registry().find<HomeController>()) {
    setObjectName(QStringLiteral("attendanceCard"));
    const double w = kitW();
    const bool bought = m_subCourse.isPurchasedAttendance.value_or(0) == 1;
    auto* row = new QHBoxLayout(this);
    const int inset = px(w / 25);
    row->setContentsMargins(inset, inset / 2, inset, inset / 2);
    auto* column = new QVBoxLayout;
    column->setSpacing(px(w / 80));
    auto* heading = new QHBoxLayout;
    heading->addWidget(text(Translation::translate(QStringLiteral("Attendance")), w / 24, QFont::Bold,
                            theme::darkGrey, this));
    if (bought) {
        QLabel* subscribed = text(Translation::translate(QStringLiteral("Subscribed")), w / 28,
                                  QFont::DemiBold, subscribedGreen, this);
        subscribed->setObjectName(QStringLiteral("attendanceSubscribed"));
        heading->addWidget(subscribed);
    }
    heading->addStretch(1);
    column->addLayout(heading);
    if (!bought) {
        // A missing price is treated as 0.0 and shown as "0.0 KD".
        const QString price = priceText(m_subCourse.attendancePrice.value_or(0.0)) + QStringLiteral(" KD");
        auto* tag = new PriceTag(price, this);
        tag->setObjectName(QStringLiteral("attendancePrice"));
        tag->setAccessibleName(price);
        tag->setFont(theme::font(w / 28, QFont::DemiBold));
        tag->setContentsMargins(px(w / 50), px(w / 160), px(w / 50), px(w / 160));
        QPalette palette = tag->palette();
        palette.setColor(QPalette::WindowText, theme::primary);
        tag->setPalette(palette);
        // The alignment keeps the tag at its own width, so the box hugs the price instead of
        // filling the column, and it moves to the right-hand side in a right-to-left layout.
        column->addWidget(tag, 0, Qt::AlignLeading);
    }
    row->addLayout(column, 1);
    if (!bought && m_subCourse.forSale.value_or(0) == 1) {
        const bool inCart = m_subCourse.inCartAttendance.value_or(0) == 1;
        const int side = px(w / 12);
        m_toggle = new IconButton(inCart ? QStringLiteral("assets/images/cartfill.svg")
                                         : QStringLiteral("assets/images/add_attendance.svg"),
                                  QSize(side, side),
                                  Translation::translate(inCart ? QStringLiteral("Remove from cart")
                                                                : QStringLiteral("Add to cart")),
                                  false, this);
        m_toggle->setObjectName(QStringLiteral("attendanceCartToggle"));
        connect(m_toggle, &IconButton::clicked, this, [this] { engine::detach(this, toggle()); });
        row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    }
}

// Whole prices keep one decimal and others use as few digits as identify the value: 5 gives "5.0"
// and 2.75 gives "2.75". The isfinite() test is needed because infinity equals its own floor and
// would pass as a whole number. QString::number() ignores the locale, so the decimal sign is a
// point in Arabic too.
QString AddOnsSubCourseWidget::priceText(double price) {
    if (std::isfinite(price) && price == std::floor(price))
        return QString::number(price, 'f', 1);
    return QString::number(price, 'g', QLocale::FloatingPointShortest);
}

QCoro::Task<> AddOnsSubCourseWidget::toggle() {
    // flight is a local of the coroutine and so lives across the co_await until the end; in a
    // narrower scope it would be gone while the request is still running. A record without an id
    // sends nothing.
    auto flight = m_cart.enter();
    if (!flight || !m_subCourse.id)
        co_return;
    // This shared pointer keeps the controller alive during the request even if the card, and
    // m_home with it, is destroyed. Nothing after the co_await reads a member.
    const std::shared_ptr<HomeController> home = m_home;
    const qint64 id = *m_subCourse.id;
    // The cart operation writes "in_cart_attendance" itself when the server took the change, so a
    // refusal leaves the card as it was.
    if (m_subCourse.inCartAttendance.value_or(0) != 0) {
        auto removing = home->removeFromCart(id, CartKind::subAttendance);
        const bool removed = co_await removing;
        Q_UNUSED(removed);
    } else {
        auto adding = home->addToCartNew(id, CartKind::subAttendance);
        const bool added = co_await adding;
        Q_UNUSED(added);
    }
}

void AddOnsSubCourseWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = isLargeScreen ? 25 : 20;
    painter.setPen(QPen(border, 1));
    painter.setBrush(theme::background);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole border inside
    // the widget. At a width of 300 the path runs from 0.5 to 299.5 and the line fills the first
    // and last pixel columns; without the inset its outer half would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
