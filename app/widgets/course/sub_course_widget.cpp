/*
 * Draws the card that heads one term and runs its cart toggle. The constructor derives a few flags
 * from the record, which choose the price chips, the lecture count and the toggle; m_expanded
 * shapes both the margins and the painted outline, and these have to agree. A click starts
 * cartTap(), which goes back to the page, opens the attendance basket or calls HomeController, and
 * reports through m_onChanged. The card does not edit its own record, so a new cart state shows
 * once the page builds the card again.
 */
#include "widgets/course/sub_course_widget.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "constants/cart_kinds.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/course/course_card_parts.h"
#include "widgets/kit_pages.h"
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

// Used for the top corners of every card and for the bottom ones of a closed card.
constexpr qreal cardRadius = 19;

// The object name is read as Latin-1, so it should be a plain literal; the accessible name repeats
// the shown text.
QLabel* text(const QString& shown, double size, int weight, const QColor& colour, const char* name,
             QWidget* parent) {
    auto* label = new QLabel(shown, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(shown);
    label->setFont(theme::font(size, weight));
    card_parts::setTextColour(label, colour);
    return label;
}

// The lecture count over "lectures".
QLabel* lectureCount(qint64 count, double size, QWidget* parent) {
    const QString shown = QString::number(count) + u'\n' + Translation::translate(QStringLiteral("lectures"));
    QLabel* label = text(shown, size, QFont::Normal, theme::subtleGrey, "subCourseLectures", parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// isCoursePurchased and isCourseInCart are used while building and not kept, so a change in either
// needs a new card.
SubCourseWidget::SubCourseWidget(models::course_details::SubCourse sub, bool isCoursePurchased,
                                 std::function<void()> onChanged, bool isExpanded, bool isCourseInCart,
                                 QWidget* parent)
    : TapFrame(parent)
    , m_sub(std::move(sub))
    , m_onChanged(std::move(onChanged))
    , m_expanded(isExpanded) {
    const double w = kitW();
    const double size = w / 28;
    setObjectName(QStringLiteral("subCourseCard"));
    // The page decides whether a tap opens anything: no hand cursor, and focus by Tab only.
    setFocusPolicy(Qt::TabFocus);
    unsetCursor();
    const QString name = m_sub.name.translated();
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    // The margin under a closed card parts it from the next one.
    const int gap = m_expanded ? 0 : px(w / 30);
    // paintEvent() leaves the same gap unpainted below the white shape. The two must be changed
    // together, or the content no longer sits evenly inside it.
    row->setContentsMargins(px(w / 25), px(w / 35), px(w / 25), px(w / 35) + gap);
    row->setSpacing(px(w / 50));

    const std::optional<double> price = card_parts::number(m_sub.price);
    // An absent or non-numeric price counts as zero, so such a term is shown as free; for a
    // lecture, lecturePriceState() gives None instead.
    const bool zero = !price || *price == 0.0;
    // Looser than the toggle's condition further down: here any isPurchased but 1 and any forSale
    // but 0 will do, while the toggle asks for exactly 0 and 1.
    const bool buyable = m_sub.isPurchased != 1 && m_sub.forSale != 0;

    auto* column = new QVBoxLayout;
    column->setSpacing(px(w / 80));
    auto* head = new QHBoxLayout;
    head->setSpacing(px(w / 80));
    if (m_sub.isBlocked == 1 || m_sub.isLocked == 1)
        head->addWidget(lockIcon(w / 26, this));
    auto* title = new ElidedLabel(name, this);
    title->setObjectName(QStringLiteral("subCourseName"));
    title->setAccessibleName(name);
    title->setFont(theme::font(size, QFont::Bold));
    card_parts::setTextColour(title, theme::darkGrey);
    head->addWidget(title, 1);
    column->addLayout(head);

    auto* prices = new QHBoxLayout;
    prices->setSpacing(px(w / 80));
    // Zero is tested first, so a free term keeps its chip when bought or off sale. A priced term
    // that is bought and still on sale matches no branch and shows no price.
    if (zero) {
        QLabel* free = card_parts::chip(freeOrange, freeOrange, size * 0.85, QFont::Bold, this);
        free->setText(Translation::translate(QStringLiteral("Free")));
        free->setObjectName(QStringLiteral("subCoursePrice"));
        free->setAccessibleName(free->text());
        prices->addWidget(free);
    } else if (buyable) {
        // Needs both a reduced price and a percentage, which is compared as text: absent or "0"
        // means no discount. With price 20, reduced price 15 and percentage 25, the chip shows 15,
        // followed by the old price of 20 and the discount of 25.
        const bool discounted =
            m_sub.priceAfterDiscount && m_sub.discountPercentage.value_or(QStringLiteral("0")) != u"0";
        const QString effective = discounted ? *m_sub.priceAfterDiscount : m_sub.price.value_or(QString());
        QLabel* tag = card_parts::chip(theme::darkGrey, theme::subtleGrey, size * 0.85, QFont::Bold, this);
        tag->setText(card_parts::price(effective));
        tag->setObjectName(QStringLiteral("subCoursePrice"));
        tag->setAccessibleName(tag->text());
        prices->addWidget(tag);
        if (discounted) {
            QLabel* old = card_parts::oldPrice(QStringLiteral("subCourseOldPrice"), size * 0.8, this);
            old->setText(card_parts::price(m_sub.price.value_or(QString())));
            old->setAccessibleName(old->text());
            card_parts::setTextColour(old, oldPriceGrey);
            prices->addWidget(old);
            QLabel* off = card_parts::discountLabel(QStringLiteral("subCourseDiscount"), size * 0.8, this);
            off->setText(card_parts::discount(m_sub.discountPercentage));
            off->setAccessibleName(off->text());
            card_parts::setTextColour(off, discountBlue);
            prices->addWidget(off);
        }
    } else if (m_sub.forSale == 0) {
        QLabel* gone = card_parts::chip(unavailableGrey, unavailableGrey, size * 0.85, QFont::Normal, this);
        gone->setText(QStringLiteral("Not Available"));
        gone->setObjectName(QStringLiteral("subCoursePrice"));
        gone->setAccessibleName(gone->text());
        prices->addWidget(gone);
    }
    // Takes up the spare width, so the chips stay together at the leading edge, and holds the row
    // when there is no chip.
    prices->addStretch(1);
    column->addLayout(prices);
    row->addLayout(column, 1);

    // A bought course lists its terms without their counts and toggles.
    if (!buyable || !isCoursePurchased)
        row->addWidget(lectureCount(m_sub.lecturesCount.value_or(0), size * 0.85, this));
    // Every condition has to hold. An unbought term on sale at 10, in a course neither bought nor
    // in the cart, gets a toggle; the same term at 0, or in a course that is in the cart, gets
    // none and m_toggle stays null.
    if (buyable && !isCoursePurchased && !isCourseInCart && m_sub.isPurchased == 0 && m_sub.forSale == 1 &&
        !zero) {
        const int side = px(w / 13);
        m_toggle = course_card_parts::cartToggle(m_sub.inCart == 1,
                                                 QStringLiteral("assets/images/add_to_cart.svg"), side, this);
        m_toggle->setObjectName(QStringLiteral("subCourseCart"));
        connect(m_toggle, &QAbstractButton::clicked, this, [this] {
            engine::detach(this, cartTap()); // the page redraws from the records
        });
        row->addWidget(m_toggle);
    }
}

// There are three ways through, and their order matters. A blocked or locked term just runs the
// hook, and this comes first so that it opens no basket and sends no request. A term with
// attendance that is not yet in the cart goes to the basket dialog. Everything else is added or
// removed through the controller, under the hold.
QCoro::Task<> SubCourseWidget::cartTap() {
    if (m_running)
        co_return;
    // Copies: the page may rebuild and delete this card while the request runs.
    const std::function<void()> changed = m_onChanged;
    const models::course_details::SubCourse sub = m_sub;
    if (sub.isBlocked == 1 || sub.isLocked == 1) {
        card_parts::runHook(changed);
        co_return;
    }
    const qint64 id = sub.id.value_or(0);
    // This concerns adding alone: a term with attendance that is already in the cart skips the
    // dialog and is removed below.
    if (sub.inCart.value_or(0) == 0 && sub.hasAttendance == 1) {
        // The basket decides whether the attendance goes with the term.
        if (const auto& basket = kitPages().attendanceBasket)
            engine::detach(nullptr, engine::navigator().showDialog(
                                        [basket, sub, changed] { return basket(sub, changed); }, true));
        // Does not wait for the dialog to close; the basket was given its own copies of the term
        // and the hook. It also runs when no basket is registered.
        card_parts::runHook(changed);
        co_return;
    }
    // Shared ownership keeps the controller alive until changeFailure has been read after the
    // await.
    const std::shared_ptr<HomeController> home = engine::registry().find<HomeController>();
    {
        const card_parts::ToggleHold hold(this, m_running, m_toggle);
        // HomeController marks the term in the course page's record when the server took it.
        if (sub.inCart.value_or(0) != 0) {
            auto removing = home->removeFromCart(id, CartKind::subCourse);
            co_await removing;
        } else {
            CartAddOptions options;
            // Adding hands over the whole term record, while removing needs just the id and the
            // kind.
            options.sub = sub;
            auto adding = home->addToCartNew(id, CartKind::subCourse, options);
            co_await adding;
        }
        // A failed request ends here without the hook, so this card does not ask the page to
        // redraw.
        if (!home->changeFailure.value().isEmpty())
            co_return;
    }
    // Calls the local copy, because m_onChanged may have gone with the card.
    card_parts::runHook(changed);
}

void SubCourseWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const int gap = m_expanded ? 0 : px(kitW() / 30);
    const QRectF box(0, 0, width(), height() - gap);
    // With a radius of 0 the two lower curves shrink to the corner points, so one path draws both
    // forms. A closed card 90 high with a gap of 14 has a box of 76, and its straight sides end at
    // 57; an open one runs square to its full height, to meet what the page puts below.
    const qreal bottom = m_expanded ? 0 : cardRadius;
    QPainterPath path;
    // Starts under the top left curve and goes clockwise; each curve takes the box's corner as its
    // control point.
    path.moveTo(box.left(), box.top() + cardRadius);
    path.quadTo(box.topLeft(), QPointF(box.left() + cardRadius, box.top()));
    path.lineTo(box.right() - cardRadius, box.top());
    path.quadTo(box.topRight(), QPointF(box.right(), box.top() + cardRadius));
    path.lineTo(box.right(), box.bottom() - bottom);
    path.quadTo(box.bottomRight(), QPointF(box.right() - bottom, box.bottom()));
    path.lineTo(box.left() + bottom, box.bottom());
    path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - bottom));
    path.closeSubpath();
    painter.drawPath(path);
}
