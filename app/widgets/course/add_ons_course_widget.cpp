/*
 * Shows one service of a course with its name, price state and lecture count, and carries out the
 * cart change behind its toggle. The constructor builds the row from the card's own copy of the
 * record and stops early for a purchased service. A click on the toggle runs cartTap(), which asks
 * HomeController to add or remove the entry and then calls the page's onChanged hook. The card
 * does not update its own labels or icon afterwards; that is left to the page's redraw. The
 * attendance offer, recognised by id 0, differs in its help text, cart id, cart kind and in who
 * marks it as in the cart.
 */
#include "widgets/course/add_ons_course_widget.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/course/course_card_parts.h"
#include "widgets/help_bottom_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace course_card_parts;

namespace {

// A missing id becomes -1, so a record without an id is not mistaken for the attendance offer.
bool isAttendanceOffer(const models::course_details::SubCourse& service) {
    return service.id.value_or(-1) == 0;
}

} // namespace

AddOnsCourseWidget::AddOnsCourseWidget(models::course_details::SubCourse service,
                                       std::function<void()> onChanged, bool isLastCollapsed, QWidget* parent)
    : TapFrame(parent)
    , m_service(std::move(service))
    , m_onChanged(std::move(onChanged))
    , m_lastCollapsed(isLastCollapsed) {
    const double w = kitW();
    const double size = w / 28;
    setObjectName(QStringLiteral("serviceCard"));
    // The page decides whether a tap opens anything: no hand cursor, and focus by Tab only.
    setFocusPolicy(Qt::TabFocus);
    unsetCursor();
    const QString name = m_service.name.translated();
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(w / 25), px(w / 35), px(w / 25), px(w / 35));
    row->setSpacing(px(w / 50));

    auto* column = new QVBoxLayout;
    column->setSpacing(px(w / 80));
    auto* head = new QHBoxLayout;
    head->setSpacing(px(w / 80));
    // The same two flags make cartTap() return at once, so a card with the lock icon may still
    // show a toggle, but a tap on it changes nothing.
    if (m_service.isBlocked == 1 || m_service.isLocked == 1)
        head->addWidget(lockIcon(w / 26, this));
    auto* title = new ElidedLabel(name, this);
    title->setObjectName(QStringLiteral("serviceName"));
    title->setAccessibleName(name);
    title->setFont(theme::font(size, QFont::Bold));
    card_parts::setTextColour(title, theme::darkGrey);
    head->addWidget(title, 1);

    // A purchased service ends here with its name and "Subscribed". m_help and m_toggle then keep
    // their null defaults, so callers of helpButton() and cartToggle() have to allow for null.
    if (m_service.isPurchased == 1) {
        auto* subscribed = new QLabel(Translation::translate(QStringLiteral("Subscribed")), this);
        subscribed->setObjectName(QStringLiteral("serviceSubscribed"));
        subscribed->setAccessibleName(subscribed->text());
        subscribed->setFont(theme::font(size * 0.85, QFont::Bold));
        card_parts::setTextColour(subscribed, subscribedGreen);
        head->addWidget(subscribed);
        column->addLayout(head);
        row->addLayout(column, 1);
        return;
    }

    const int helpSide = px(w / 22);
    m_help = new IconButton(QStringLiteral("assets/images/help.svg"), {helpSide, helpSide},
                            Translation::translate(QStringLiteral("Help")), false, this);
    m_help->setObjectName(QStringLiteral("serviceHelp"));
    // The text is worked out once, when the card is built, and captured by value, so the sheet's
    // builder needs nothing from the card.
    connect(m_help, &QAbstractButton::clicked, this, [text = helpText()] {
        engine::detach(nullptr, engine::navigator().showBottomSheet(
                                    [text] { return new HelpBottomSheet(QString(), text, true); }));
    });
    head->addWidget(m_help);
    column->addLayout(head);

    const std::optional<double> price = card_parts::number(m_service.price);
    // A price that is missing or yields no number counts as zero and is shown as "Free". This test
    // comes before forSale, so a free service reads "Free" even when forSale is 0.
    const bool zero = !price || *price == 0.0;
    auto* prices = new QHBoxLayout;
    prices->setSpacing(px(w / 80));
    QLabel* tag = nullptr;
    if (zero) {
        tag = card_parts::chip(freeOrange, freeOrange, size * 0.85, QFont::Bold, this);
        tag->setText(Translation::translate(QStringLiteral("Free")));
    } else if (m_service.forSale == 0) {
        tag = card_parts::chip(unavailableGrey, unavailableGrey, size * 0.85, QFont::Normal, this);
        tag->setText(QStringLiteral("Not Available"));
    } else {
        tag = card_parts::chip(theme::darkGrey, theme::subtleGrey, size * 0.85, QFont::Bold, this);
        tag->setText(card_parts::price(m_service.price.value_or(QString())));
    }
    tag->setObjectName(QStringLiteral("servicePrice"));
    tag->setAccessibleName(tag->text());
    prices->addWidget(tag);
    // The lookup is used without a null check, so a CourseController must be registered before a
    // card for an unpurchased service is built.
    const bool coursePurchased =
        engine::registry().find<CourseController>()->courseDetails.value().isPurchased == 1;
    // The bracketed amount is priceAfterDiscount, the price that goes with the course, next to the
    // service's own price in the tag. With price "10", discounted price "8" and percentage "20",
    // the tag shows 10 and the label shows 8 in brackets, followed by "With Course". A missing
    // percentage counts as "0" and hides both labels.
    if (!zero && m_service.forSale != 0 && m_service.priceAfterDiscount &&
        m_service.discountPercentage.value_or(QStringLiteral("0")) != u"0" &&
        (!coursePurchased || !m_service.isPurchased)) {
        QLabel* old = card_parts::oldPrice(QStringLiteral("serviceOldPrice"), size * 0.8, this);
        old->setText(u'(' + card_parts::price(*m_service.priceAfterDiscount) + u')');
        old->setAccessibleName(old->text());
        card_parts::setTextColour(old, unavailableGrey);
        prices->addWidget(old);
        auto* withCourse = new QLabel(Translation::translate(QStringLiteral("With Course")), this);
        withCourse->setObjectName(QStringLiteral("serviceWithCourse"));
        withCourse->setAccessibleName(withCourse->text());
        withCourse->setFont(theme::font(size * 0.8));
        card_parts::setTextColour(withCourse, discountBlue);
        prices->addWidget(withCourse);
    }
    prices->addStretch(1);
    column->addLayout(prices);
    row->addLayout(column, 1);

    const QString count = QString::number(m_service.classes.size()) + u'\n' +
                          Translation::translate(QStringLiteral("lectures"));
    auto* lectures = new QLabel(count, this);
    lectures->setObjectName(QStringLiteral("serviceLectures"));
    lectures->setAccessibleName(count);
    lectures->setAlignment(Qt::AlignCenter);
    lectures->setFont(theme::font(size * 0.85));
    card_parts::setTextColour(lectures, theme::subtleGrey);
    row->addWidget(lectures);

    // Stricter than the price tag above: the tag shows a price for any forSale other than 0, while
    // the toggle needs exactly 1. A free service gets no toggle either.
    if (m_service.isPurchased == 0 && m_service.forSale == 1 && !zero) {
        const int side = px(w / 13);
        m_toggle = course_card_parts::cartToggle(m_service.inCart == 1,
                                                 QStringLiteral("assets/images/add_to_cart.svg"), side, this);
        m_toggle->setObjectName(QStringLiteral("serviceCart"));
        connect(m_toggle, &QAbstractButton::clicked, this, [this] {
            engine::detach(this, cartTap()); // the page redraws from the records
        });
        row->addWidget(m_toggle);
    }
}

QString AddOnsCourseWidget::helpText() const {
    return isAttendanceOffer(m_service) ? helpInfoAttend() : m_service.description.translated();
}

// Adds the service to the cart or takes it out, depending on the inCart value the card was built
// with. A call while another is running, or on a blocked or locked service, returns without
// calling the hook.
QCoro::Task<> AddOnsCourseWidget::cartTap() {
    if (m_running || m_service.isBlocked == 1 || m_service.isLocked == 1)
        co_return;
    // The hook, id, kind and cart state are copied to locals before the first co_await, because
    // the card may be deleted while the request runs. Code after the await should keep to these
    // locals and not read members.
    const std::function<void()> changed = m_onChanged;
    const bool attendance = isAttendanceOffer(m_service);
    // The attendance offer goes by its course's id.
    const qint64 id = attendance ? m_service.courseId.value_or(0) : m_service.id.value_or(0);
    const int kind = attendance ? CartKind::attendance : CartKind::subCourse;
    const bool inCart = m_service.inCart.value_or(0) != 0;
    const std::shared_ptr<HomeController> home = engine::registry().find<HomeController>();
    {
        // The inner block limits the hold's lifetime: it ends before runHook(), so the hook, which
        // may rebuild the page, runs with the hold already released.
        const card_parts::ToggleHold hold(this, m_running, m_toggle);
        bool done = false;
        if (inCart) {
            auto removing = home->removeFromCart(id, kind);
            done = co_await removing;
        } else {
            auto adding = home->addToCartNew(id, kind);
            done = co_await adding;
        }
        // A reported failure leaves the coroutine here, so neither the attendance mark nor the
        // page's hook runs.
        if (!home->changeFailure.value().isEmpty())
            co_return;
        // A service of its own id is marked by HomeController; the attendance offer only here, and
        // only when the server took the change.
        if (attendance && done)
            engine::registry().find<CourseController>()->updateSubCourseCart(0, inCart ? 0 : 1);
    }
    card_parts::runHook(changed);
}

// Replaces the TapFrame painting completely, as the base class is not called. Cards other than the
// last closed one are plain rectangles, so they join without gaps in the rounding.
void AddOnsCourseWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (!m_lastCollapsed) {
        painter.drawRect(rect());
        return;
    }
    // The last closed service closes the rounded "Services" panel.
    const qreal r = isLargeScreen ? 19 : 20;
    const QRectF box(rect());
    // Only the bottom corners are rounded, each by a curve with the corner itself as control
    // point. For a 300 by 100 card and r = 20, the right edge stops at (300, 80), curves to (280,
    // 100), runs to (20, 100) and curves up to (0, 80).
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.topRight());
    path.lineTo(box.right(), box.bottom() - r);
    path.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
    path.lineTo(box.left() + r, box.bottom());
    path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
    path.closeSubpath();
    painter.drawPath(path);
}
