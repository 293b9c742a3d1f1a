/*
 * Draws the purchase bar of a lecture, term or course page and handles its heart and cart buttons.
 * itemOf picks the record out of CourseController and flattens it into a BarItem, from which the
 * constructor lays out the bar once; a tap calls itemOf again to act on the current record.
 * cartTap either opens a chooser or goes through sendCart, and heartTap talks to HomeController
 * itself. Requests share m_running, so a cart change and a favourite change do not overlap, and an
 * accepted change is written to the page's flags before the page's hook runs.
 */
#include "widgets/cart/bottom_floating_widget.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/decimal_text.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/card_requests.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"
#include "widgets/widget_button.h"

#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QColor ground{0x1D, 0x37, 0x7F};
const QColor rule{0xF8, 0x8B, 0x25};
const QColor freeOrange{0xF8, 0x8B, 0x25};
const QColor unavailableGrey{0xA2, 0xA2, 0xA2};
const QColor discountYellow{0xFF, 0xB7, 0x03};
const QColor oldGrey{0xBE, 0xBB, 0xB8};

// What the bar shows of its item and what its tests read.
struct BarItem {
    BottomFloatingWidget::Kind variant = BottomFloatingWidget::Course;
    qint64 id = 0;
    QString name;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<QString> discountPercentage;
    // Just an explicit 0 shows the item as not available; a missing flag goes on to the price.
    std::optional<qint64> forSale;
    // The cart button needs an explicit 0 here; a missing value hides it.
    std::optional<qint64> isPurchased;
    // The mark the cart button shows: the term's page record's own for a term.
    std::optional<qint64> inCart;
    // The price whose value decides the title line, and the for-sale flag of the cart button: a
    // term's are its course's.
    std::optional<QString> titlePrice;
    // The cart button needs an explicit 1, so a missing flag counts as not for sale.
    std::optional<qint64> cartForSale;
};

// The option names the wanted record, but it is used just when that record has an id. A wanted
// lecture or term that is not loaded falls through to the course. The braces fill BarItem by
// position, so a field added or moved there has to be moved in the three lists here too.
BarItem itemOf(const BottomFloatingWidget::Options& options) {
    const std::shared_ptr<CourseController> controller = engine::registry().find<CourseController>();
    const models::course_details::CourseDetails course = controller->courseDetails.value();
    const models::lecture_details::Lecture lecture = controller->lectureData.value().lecture;
    if (options.fromLec && lecture.id)
        return {BottomFloatingWidget::Lecture,
                *lecture.id,
                lecture.name.translated(),
                lecture.price,
                lecture.priceAfterDiscount,
                lecture.discountPercentage,
                lecture.forSale,
                lecture.isPurchased,
                lecture.inCart,
                lecture.price,
                lecture.forSale};
    const models::sub_course_details::SubCourseDetails page = controller->subCourseDetails.value();
    // The title price and the cart's for-sale flag are read from the course loaded beside the
    // term; a course without a price gives 0.0 and so no title line.
    if (options.fromSub && page.subCourse.id)
        return {BottomFloatingWidget::SubCourse,
                *page.subCourse.id,
                page.subCourse.name.value_or(QString()),
                page.subCourse.price,
                page.subCourse.priceAfterDiscount,
                page.subCourse.discountPercentage,
                page.subCourse.forSale,
                page.subCourse.isPurchased,
                page.inCart,
                course.price.value_or(QStringLiteral("0.0")),
                course.forSale};
    // The fallback has no id check: a course that is not loaded gives id 0 and a price that reads
    // as zero.
    return {BottomFloatingWidget::Course,
            course.id.value_or(0),
            course.name.translated(),
            course.price,
            course.priceAfterDiscount,
            course.discountPercentage,
            course.forSale,
            course.isPurchased,
            course.inCart,
            course.price.value_or(QStringLiteral("0")),
            course.forSale};
}

// A price counts as zero when it reads as 0; a price that is absent or no number is not one to ask
// money for either.
bool isZero(const std::optional<QString>& price) {
    // Text such as 0 and 0.00 counts as zero, and so do a missing price and unreadable text; 12.50
    // does not. A false result therefore also means that the price is present, which priceBlock
    // relies on when it dereferences it.
    const std::optional<qint64> value = price ? decimal_text::hundredths(*price) : std::nullopt;
    return !value || *value == 0;
}

// Text that cannot be read as a decimal is shown as it came.
QString formatted(const QString& price) {
    return decimal_text::twoDecimals(price).value_or(price) + QStringLiteral(" KD");
}

// A discount is shown when there is a price after it and its percentage is not numerically 0.
bool discounted(const BarItem& item) {
    if (!item.priceAfterDiscount)
        return false;
    // A missing percentage is read as 0 and an unreadable one gives no value, so both mean no
    // discount. When the function returns true, both the later price and the percentage are
    // present, and priceBlock may dereference them.
    const std::optional<qint64> percentage =
        decimal_text::hundredths(item.discountPercentage.value_or(QStringLiteral("0")));
    return percentage && *percentage != 0;
}

QLabel* text(const QString& shown, const char* name, double size, const QColor& colour, QWidget* parent,
             int weight = QFont::Bold) {
    auto* label = new QLabel(shown, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(shown);
    label->setFont(theme::font(size, weight));
    card_parts::setTextColour(label, colour);
    return label;
}

// A label on a rounded ground of its own.
QWidget* pill(QLabel* label, const QColor& colour, QWidget* parent) {
    // The fill takes over the label as its child, so the two are shown and deleted together. The
    // side margins are twice the upper and lower ones: with a kit width of 360 they are 8 and 4.
    auto* fill = new card_parts::RoundedFill(colour, 8, parent);
    auto* layout = new QHBoxLayout(fill);
    const int margin = px(kitW() / 90);
    layout->setContentsMargins(2 * margin, margin, 2 * margin, margin);
    label->setParent(fill);
    layout->addWidget(label);
    return fill;
}

// The order of the cases matters: an item with forSale 0 and a zero price reads Not Available and
// not Free. The labels get their object names here, barPrice being used in each of the three
// cases.
QHBoxLayout* priceBlock(const BarItem& item, double size, QWidget* parent) {
    auto* prices = new QHBoxLayout;
    prices->setSpacing(px(kitW() / 80));
    if (item.forSale == 0) {
        QLabel* label = text(Translation::translate(QStringLiteral("Not Available")), "barPrice", size,
                             unavailableGrey, parent);
        QColor faint = unavailableGrey;
        faint.setAlphaF(0.15);
        prices->addWidget(pill(label, faint, parent));
    } else if (isZero(item.price)) {
        QLabel* label =
            text(Translation::translate(QStringLiteral("Free")), "barPrice", size, freeOrange, parent);
        // A term's Free stands on a tinted ground, while a lecture's or course's is plain text.
        if (item.variant == BottomFloatingWidget::SubCourse) {
            QColor light(0xDA, 0x7E, 0x28);
            light.setAlphaF(0.2);
            prices->addWidget(pill(label, light, parent));
        } else {
            prices->addWidget(label);
        }
    } else {
        // With a price of 20, a later price of 15 and a percentage of 25, the row shows 15.00 KD,
        // then 20.00 KD struck out, then (-25.00%). Without a discount it shows just 20.00 KD.
        const bool off = discounted(item);
        QLabel* current = text(formatted(off ? *item.priceAfterDiscount : *item.price), "barPrice", size,
                               Qt::white, parent);
        QColor faint = Qt::white;
        faint.setAlphaF(0.18);
        prices->addWidget(pill(current, faint, parent));
        if (off) {
            QLabel* old =
                text(formatted(*item.price), "barOldPrice", size * 0.85, oldGrey, parent, QFont::Normal);
            QFont struck = old->font();
            struck.setStrikeOut(true);
            old->setFont(struck);
            prices->addWidget(old);
            const QString percentage =
                decimal_text::twoDecimals(*item.discountPercentage).value_or(*item.discountPercentage);
            prices->addWidget(text(QStringLiteral("(-") + percentage + QStringLiteral("%)"), "barDiscount",
                                   size * 0.85, discountYellow, parent));
        }
    }
    // Takes up the spare width, so that the prices stay together at the start of the row.
    prices->addStretch(1);
    return prices;
}

// A white rounded square around the heart or the cart icon.
QWidget* square(QWidget* content, int side, QWidget* parent) {
    // The corner radius grows with the side: a side of 40 gives a radius of 10, around an icon of
    // 26 as the callers size it.
    auto* fill = new card_parts::RoundedFill(Qt::white, side / 4.0, parent);
    fill->setFixedSize(side, side);
    auto* layout = new QHBoxLayout(fill);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, Qt::AlignCenter);
    return fill;
}

QString cartIcon(const BarItem& item) {
    // The mark is tested before the kind of item, so an item in the cart gets the filled icon
    // whichever kind it is.
    if (item.inCart.value_or(0) == 1)
        return QStringLiteral("assets/images/cartfill.svg");
    return item.variant == BottomFloatingWidget::SubCourse ? QStringLiteral("assets/images/cartIcon.svg")
                                                           : QStringLiteral("assets/images/add_to_cart.svg");
}

// Gives the type text that HomeController::favorites is called with. The switch has no default, so
// a compiler that checks enum switches can point out a Kind added later.
QString favouritesType(BottomFloatingWidget::Kind kind) {
    switch (kind) {
    case BottomFloatingWidget::Lecture:
        return QStringLiteral("lecture");
    case BottomFloatingWidget::SubCourse:
        return QStringLiteral("sub_course");
    case BottomFloatingWidget::Course:
        break;
    }
    return QStringLiteral("course");
}

} // namespace

BottomFloatingWidget::BottomFloatingWidget(QProperty<bool>& inCart, QProperty<bool>& isFavorite,
                                           std::function<void()> onChanged, QWidget* parent)
    : BottomFloatingWidget(inCart, isFavorite, std::move(onChanged), Options{}, parent) {}

// The two properties are taken by reference and written after a confirmed change, so they must
// outlive the bar. The widgets are built from the records as they stand now and are not rebuilt
// later; the page has to make a new bar to show a change.
BottomFloatingWidget::BottomFloatingWidget(QProperty<bool>& inCart, QProperty<bool>& isFavorite,
                                           std::function<void()> onChanged, Options options, QWidget* parent)
    : QFrame(parent)
    , m_inCart(inCart)
    , m_isFavorite(isFavorite)
    , m_onChanged(std::move(onChanged))
    , m_options(options) {
    const double w = kitW();
    const double size = w / 28;
    setObjectName(QStringLiteral("addToCartBar"));
    const BarItem item = itemOf(m_options);
    m_variant = item.variant;

    const bool loading = engine::registry().find<CourseController>()->courseDetailsLoading.value();
    // A lecture's bar ignores the visible option. For a term or course a missing option counts as
    // true, so just an explicit false hides the bar, and nothing is shown for any kind while the
    // course details load.
    const bool shown = item.variant == Lecture ? !loading : !loading && m_options.visible.value_or(true);
    if (!shown) {
        // A hidden bar takes no room.
        setFixedHeight(0);
        hide();
        // Leaves before a heart, a cart button or a layout is made, so a hidden bar offers nothing
        // to tap.
        return;
    }

    QString title = Translation::translate(QStringLiteral("subscribe")) + u' ' + item.name;
    // A missing option shows the bar, as true does, but also adds this word to the title.
    if (!m_options.visible)
        title += u' ' + Translation::translate(QStringLiteral("only"));
    setAccessibleName(title);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout;
    column->setSpacing(px(w / 100));
    // For a term this tests the course's price, so a term with a price of its own still has no
    // title line when its course is free. The accessible name set above keeps the title in that
    // case.
    if (!isZero(item.titlePrice)) {
        auto* name = new ElidedLabel(title, this);
        name->setObjectName(QStringLiteral("barTitle"));
        name->setAccessibleName(title);
        name->setFont(theme::font(size, QFont::Bold));
        card_parts::setTextColour(name, Qt::white);
        column->addWidget(name);
    }
    QHBoxLayout* prices = priceBlock(item, size, this);

    const int side = px(w / 11);
    const bool favourite = m_isFavorite.value();
    auto* heartView = new card_parts::HeartView(favourite, side * 2 / 3);
    auto* heart = new WidgetButton(
        [this] {
            engine::detach(this, heartTap()); // the page redraws from its flags
        },
        heartView, {},
        favourite ? Translation::translate(QStringLiteral("Remove from favourites"))
                  : Translation::translate(QStringLiteral("Add to favourites")));
    heart->setObjectName(QStringLiteral("barHeart"));
    m_heart = heart;

    QWidget* cartSquare = nullptr;
    // The three conditions must hold together: not purchased, for sale and a price above nothing.
    // For a term, the sale flag is the course's but the price is its own. With isPurchased 0,
    // cartForSale 1 and a price of 0.00 there is no cart button.
    if (item.isPurchased == 0 && item.cartForSale == 1 && !isZero(item.price)) {
        const bool marked = item.inCart.value_or(0) == 1;
        auto* cart = new IconButton(cartIcon(item), {side * 2 / 3, side * 2 / 3},
                                    marked ? Translation::translate(QStringLiteral("Remove from cart"))
                                           : Translation::translate(QStringLiteral("Add to cart")));
        cart->setObjectName(QStringLiteral("barCart"));
        m_cart = cart;
        connect(cart, &QAbstractButton::clicked, this, [this] {
            engine::detach(this, cartTap()); // the page redraws from the record
        });
        cartSquare = square(cart, side, this);
    }
    QWidget* heartSquare = square(heart, side, this);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(px(w / 20), px(w / 40), px(w / 20), px(w / 40));
    outer->setSpacing(px(w / 40));
    if (item.variant == SubCourse) {
        // The title over a row of the price and the two buttons.
        auto* lower = new QHBoxLayout;
        lower->setSpacing(px(w / 40));
        lower->addLayout(prices, 1);
        lower->addWidget(heartSquare);
        if (cartSquare)
            lower->addWidget(cartSquare);
        column->addLayout(lower);
        outer->addLayout(column, 1);
        // The rest of the function is the single-row arrangement of lectures and courses, which
        // puts an upright line between the prices and the buttons.
        return;
    }
    column->addLayout(prices);
    outer->addLayout(column, 1);
    auto* line = new card_parts::RoundedFill(rule, 1, this);
    line->setFixedSize(2, side);
    outer->addWidget(line);
    outer->addWidget(heartSquare);
    if (cartSquare)
        outer->addWidget(cartSquare);
}

// Reads the item anew, since the cart mark may have changed since the bar was drawn. Removing goes
// straight to sendCart; adding may first need a chooser, for a term with attendance or a course
// with add-ons. The chooser paths do not set m_running, because the request is then not the bar's
// own.
QCoro::Task<> BottomFloatingWidget::cartTap() {
    if (m_running)
        co_return;
    QPointer<BottomFloatingWidget> self(this);
    // Copied so that a chooser can still call it after the bar has been rebuilt or deleted.
    const std::function<void()> changed = m_onChanged;
    const BarItem item = itemOf(m_options);
    if (item.variant == Lecture) {
        CartAddOptions options;
        options.subCourseId = m_options.subCourseId;
        auto sending = sendCart(CartKind::lecture, item.id, item.inCart.value_or(0) != 0, options);
        co_await sending;
        co_return;
    }
    if (item.variant == SubCourse) {
        const models::sub_course_details::SubCourse term =
            engine::registry().find<CourseController>()->subCourseDetails.value().subCourse;
        const bool inCart = item.inCart.value_or(0) != 0;
        if (!inCart && term.hasAttendance == 1) {
            // The chooser makes the add itself, with the attendance when ticked there.
            if (const auto& basket = kitPages().termPageAttendanceBasket)
                engine::detach(nullptr, engine::navigator().showDialog(
                                            [basket, term, changed] { return basket(term, changed); }, true));
            // Reached with or without a chooser: if the page hook is not set, the tap adds nothing
            // rather than adding the term without asking about attendance.
            co_return;
        }
        CartAddOptions options;
        options.subDet = term;
        auto sending = sendCart(CartKind::subCourse, item.id, inCart, options);
        co_await sending;
        co_return;
    }
    // Emptied before either path, so that add-ons ticked for an earlier course do not go along
    // with this one.
    addonsListAddToCart = QList<models::course_details::AddOn>();
    const models::course_details::CourseDetails course =
        engine::registry().find<CourseController>()->courseDetails.value();
    const bool inCart = course.inCart.value_or(0) != 0;
    // A course already in the cart skips the chooser, as its add-ons need no choice when it is
    // removed.
    if (!inCart && !course.addOns.isEmpty()) {
        // The chooser makes the add itself, with the add-ons ticked there.
        if (const auto& basket = kitPages().addOnBasket) {
            // The request carries the course's id and add-ons and leaves its other fields at their
            // defaults.
            AddOnBasketRequest request;
            request.course.id = course.id;
            request.course.addOns = course.addOns;
            // Clears the selection in the request's own list, so the chooser opens with nothing
            // ticked and the controller's record stays as it is.
            for (auto& addOn : request.course.addOns)
                addOn.isSelected = false;
            request.fromdet = true;
            request.onChanged = changed;
            engine::detach(
                nullptr, engine::navigator().showDialog([basket, request] { return basket(request); }, true));
        }
        co_return;
    }
    CartAddOptions options;
    options.fromdet = true;
    auto sending = sendCart(CartKind::course, item.id, inCart, options);
    co_await sending;
}

// The inCart argument is the state before the tap: true removes the item, false adds it, and the
// options matter just for an add. The result is true when the server took the change.
QCoro::Task<bool> BottomFloatingWidget::sendCart(int kind, qint64 id, bool inCart, CartAddOptions options) {
    QPointer<BottomFloatingWidget> self(this);
    // Taken while the bar surely exists; the lines after the wait use this copy and not the
    // member.
    const std::function<void()> changed = m_onChanged;
    const std::shared_ptr<HomeController> home = engine::registry().find<HomeController>();
    m_running = true;
    if (m_cart)
        m_cart->setEnabled(false);
    bool done = false;
    if (inCart) {
        auto removing = home->removeFromCart(id, kind);
        done = co_await removing;
    } else {
        auto adding = home->addToCartNew(id, kind, options);
        done = co_await adding;
    }
    // Read through the local controller pointer, so it does not matter here whether the bar still
    // exists.
    const bool failed = !home->changeFailure.value().isEmpty();
    if (!self)
        co_return done;
    // Released before the result is looked at, so that a failed request leaves the bar ready for
    // another try.
    m_running = false;
    if (m_cart)
        m_cart->setEnabled(true);
    // A failure leaves the page's flag alone and does not run the hook. A request that was not
    // taken but reports no failure also leaves the flag, yet still runs the hook.
    if (failed)
        co_return false;
    // HomeController marks the record it holds; the page's flag takes the state the server confirmed.
    if (done)
        m_inCart = !inCart;
    // Writing the flag or running the hook may make the page replace this bar, so nothing of the
    // bar is used from here on.
    card_parts::runHook(changed);
    co_return done;
}

QCoro::Task<> BottomFloatingWidget::heartTap() {
    // The session is asked for first, so without one the tap leads to the login page even while a
    // request is running.
    if (sessionToken.value().isEmpty()) {
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::login));
        co_return;
    }
    if (m_running)
        co_return;
    QPointer<BottomFloatingWidget> self(this);
    const std::function<void()> changed = m_onChanged;
    const BarItem item = itemOf(m_options);
    // The state before the tap is kept for the whole request: a true value sends 0, and once the
    // server takes it the page's flag becomes false.
    const bool favourite = m_isFavorite.value();
    m_running = true;
    const std::shared_ptr<HomeController> home = engine::registry().find<HomeController>();
    // The other copies of the item take the state the heart turns to.
    auto toggling =
        home->favorites(QString::number(item.id), favouritesType(item.variant), favourite ? 0 : 1);
    const bool took = co_await toggling;
    // On a failure the heart and the hook are left alone, but the lock is released if the bar
    // still exists.
    if (!home->changeFailure.value().isEmpty()) {
        if (self)
            m_running = false;
        co_return;
    }
    if (!self)
        co_return;
    m_running = false;
    // The heart shows what the server now holds.
    if (took)
        m_isFavorite = !favourite;
    card_parts::runHook(changed);
}

// Paints the ground and its thin border in place of the frame's own drawing. The half-pixel inset
// keeps the one-pixel border inside the widget: at a width of 300 its centre line runs from 0.5 to
// 299.5.
void BottomFloatingWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xFF, 0xFF, 0xFF, 0x40));
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}
