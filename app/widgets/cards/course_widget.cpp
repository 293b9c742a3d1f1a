/*
 * Draws a course card, keeps its cart and favourite flags in step with the controllers, and
 * answers its taps. build() creates the widgets once; refresh() then sets their texts, icons and
 * visibility from m_data and can be repeated after a change. A watch on the hosting place's list
 * copies new flags into m_data and redraws. The heart and cart taps are coroutines that the card
 * may not survive, so after waiting they use its members only once they know it still stands, and
 * they run the page's hook last.
 */
#include "widgets/cards/course_widget.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "binding/course_binding.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"
#include "widgets/widget_button.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

// Widths and heights as unrounded fractions of kitW(); px() is applied where they are used.
// pictureWidth still includes the card's insets, which build() takes off.
struct Sizes {
    double card;
    double pictureWidth;
    double pictureHeight;
};

// Only the home page has its own sizes; the other places share one set. At a kitW() of 400 on a
// small screen the home card is about 268 wide with a picture 148 high, and the other cards are
// about 351 wide.
Sizes sizesFor(bool fromHome) {
    const double w = kitW();
    if (fromHome)
        return isLargeScreen ? Sizes{w / 2.76, w / 2.76, w / 4.64} : Sizes{w / 1.49, w / 1.49, w / 2.7};
    return isLargeScreen ? Sizes{w / 2.1, w / 2.2, w / 3.8} : Sizes{w / 1.14, w / 1.14, w / 2.4};
}

bool nonZero(const std::optional<double>& value) {
    return value && *value != 0;
}

// Empty both for a course without media and for a first medium without a url. build() tells them
// apart by testing the media list itself.
QString firstMediaUrl(const models::home::Course& course) {
    return course.media.isEmpty() ? QString() : course.media.first().url.value_or(QString());
}

// The result points into `list`, so the list must outlive it. The first match wins, and a course
// without an id matches nothing.
const models::home::Course* findCourse(const QList<models::home::Course>& list, qint64 id) {
    for (const models::home::Course& course : list)
        if (course.id == id)
            return &course;
    return nullptr;
}

} // namespace

CourseWidget::CourseWidget(models::home::Course data, bool isLocked, bool isBlocked, CourseCardPlace place,
                           std::function<void()> onChanged, QWidget* parent)
    : CardFrame(QStringLiteral("CourseWidget"), parent)
    , m_data(std::move(data))
    , m_isLocked(isLocked)
    , m_isBlocked(isBlocked)
    , m_place(place)
    , m_onChanged(std::move(onChanged)) {
    // Looked up before the watch starts, because heldCopy() reads the home, teacher and favourite
    // lists through m_home.
    m_home = home();
    build();
    refresh();
    // Redrawn whenever the copy of the place's list that the cart and favourite operations keep
    // changes; the first run only reads it, as the card was just drawn from its data.
    bool first = true;
    engine::watch(this, [this, first]() mutable {
        // Read before the first-run test on purpose: the watch follows what its function reads, so
        // returning earlier would leave it with nothing to follow.
        const std::optional<models::home::Course> held = heldCopy();
        if (std::exchange(first, false))
            return;
        // Just the two flags are taken over; the rest of the card's data stays as it was given.
        // When the course has left the list, the card keeps its own flags.
        if (held) {
            m_data.inCart = held->inCart;
            m_data.isFavorite = held->isFavorite;
        }
        refresh();
    });
}

CourseWidget::~CourseWidget() = default;

// May return null, so callers test it. A controller found here after construction is not stored in
// m_home, which the watch and heldCopy() use.
std::shared_ptr<HomeController> CourseWidget::home() {
    if (m_home)
        return m_home;
    engine::Registry& registry = engine::registry();
    return registry.isRegistered<HomeController>() ? registry.find<HomeController>() : nullptr;
}

// With forSale 1, no purchase and a price of "12.5" the button shows. A price of "0", an absent
// one or an unreadable one hides it, so a free course has no cart button.
bool CourseWidget::showsCart(const models::home::Course& course) {
    return course.forSale.value_or(0) == 1 && course.isPurchased.value_or(0) == 0 &&
           nonZero(card_parts::number(course.price));
}

// The picture is made in build() from the first data; new data changes the texts, flags and prices
// but leaves the image.
void CourseWidget::setData(models::home::Course data) {
    m_data = std::move(data);
    refresh();
}

void CourseWidget::build() {
    const Sizes size = sizesFor(m_place.fromHome);
    const double w = kitW();
    QVBoxLayout* column = layOut(size.card);
    const int inset = column->contentsMargins().left();

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("courseCardPicture"));
    // The picture stands between the column's two insets: a width of 268 with insets of 8 leaves
    // 252. The overlays below use this reduced width too.
    const int pictureWidth = px(size.pictureWidth) - 2 * inset;
    const int pictureHeight = px(size.pictureHeight);
    area->setFixedSize(pictureWidth, pictureHeight);
    const QString url = firstMediaUrl(m_data);
    // Without media m_image stays null, and both the wash in refresh() and the backdrop connection
    // below depend on that.
    if (!m_data.media.isEmpty())
        m_image = card_parts::image(url, {pictureWidth, pictureHeight}, QStringLiteral("courseCardImage"),
                                    m_data.name.translated(), area);
    // White at 54 percent, an alpha of 138 out of 255. Later siblings lie on top in Qt, so the
    // order of creation gives the stack: image, wash, lock, buttons.
    m_wash = new card_parts::RoundedFill(QColor(255, 255, 255, qRound(0.54 * 255)), 10, area);
    m_wash->setObjectName(QStringLiteral("courseCardWash"));
    m_wash->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_wash->setGeometry(0, 0, pictureWidth, pictureHeight);
    const int lockHeight = px(w / 6);
    m_lock = card_parts::picture(QStringLiteral("assets/images/lockIcon.svg"), {pictureWidth, lockHeight},
                                 QStringLiteral("Locked"), area);
    m_lock->setObjectName(QStringLiteral("courseCardLock"));
    // Centred in height: a lock 66 high in a picture 148 high starts at 41.
    m_lock->move(0, (pictureHeight - lockHeight) / 2);

    // The buttons stand at the right-hand edge in both writing directions.
    auto* buttons = new QWidget(area);
    buttons->setLayoutDirection(Qt::LeftToRight);
    auto* buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(px(w / 60));
    const int iconSide = px(w / 20);
    m_heart = new card_parts::HeartView(m_data.isFavorite.value_or(0) == 1, iconSide);
    // A click handler cannot wait for a coroutine, so the tap is detached with the card as its
    // context.
    m_heartButton = new WidgetButton([this] { engine::detach(this, heartTap()); }, m_heart, {},
                                     Translation::translate(QStringLiteral("Favourite")), buttons);
    m_heartButton->setObjectName(QStringLiteral("courseCardHeart"));
    buttonColumn->addWidget(m_heartButton);
    const card_parts::CartButton cart = card_parts::cartButton(
        QStringLiteral("assets/images/cartIcon.svg"), iconSide, [this] { engine::detach(this, cartTap()); },
        QStringLiteral("courseCardCart"), buttons);
    m_cartButton = cart.button;
    m_cartIcon = cart.icon;
    buttonColumn->addWidget(m_cartButton);
    buttonColumn->addStretch(1);
    // The picture comes over the network after the card is built, so each change of its state
    // refreshes what the buttons have behind them.
    for (WidgetButton* button : {m_heartButton, m_cartButton}) {
        button->setBackdrop({m_image, m_wash});
        if (m_image)
            connect(m_image, &AppImage::stateChanged, button, &WidgetButton::refreshBackdrop);
    }
    const int edge = px(w / 60);
    // `area` has no layout, so the button column is placed by hand. With a picture 252 wide, a
    // column of 30 and an edge of 7, it starts at 215 and ends 7 short of the right side.
    const QSize buttonsSize(m_heartButton->sizeHint().width(), pictureHeight - 2 * edge);
    buttons->setGeometry(pictureWidth - buttonsSize.width() - edge, edge, buttonsSize.width(),
                         buttonsSize.height());
    column->addWidget(area, 0, Qt::AlignHCenter);

    m_name = card_parts::title(QStringLiteral("courseCardName"), w / 26, this);
    column->addWidget(m_name);

    auto* row = new QHBoxLayout;
    row->setSpacing(px(w / 60));
    const double categorySize = w / 32;
    m_category = new card_parts::CategoryRow(m_data.secondCategoryName, categorySize, this);
    row->addWidget(m_category, 1);
    auto* prices = new QWidget(this);
    m_prices = prices;
    prices->setLayoutDirection(Qt::LeftToRight);
    auto* priceRow = new QHBoxLayout(prices);
    priceRow->setContentsMargins(0, 0, 0, 0);
    priceRow->setSpacing(px(w / 90));
    // Prices are shown whole: on a wide window a thirtieth of it is more than a card holds.
    const double priceSize = w / screenDivisor(50, 30);
    // Beside the category the prices have the row but for the category's least width.
    const QMargins frame = contentsMargins();
    // refresh() compares the prices with this room. A card of 268 with frame margins of 2, insets
    // of 8, a category minimum of 90 and a spacing of 7 leaves 268 - 4 - 16 - 90 - 7 = 151.
    m_priceRoom = px(size.card) - frame.left() - frame.right() - 2 * inset -
                  card_parts::categoryMinimum(categorySize) - row->spacing();
    m_notAvailable = card_parts::chip(theme::subtleGrey, theme::subtleGrey, priceSize, QFont::Normal, prices);
    m_notAvailable->setObjectName(QStringLiteral("courseCardNotAvailable"));
    m_oldPrice = card_parts::oldPrice(QStringLiteral("courseCardOldPrice"), priceSize, prices);
    m_free = card_parts::chip(theme::primary, theme::primary, priceSize, QFont::Bold, prices);
    m_free->setObjectName(QStringLiteral("courseCardFree"));
    m_discount = card_parts::discountLabel(QStringLiteral("courseCardDiscount"), priceSize, prices);
    m_price = card_parts::chip(theme::primary, theme::primary, priceSize, QFont::Bold, prices);
    m_price->setObjectName(QStringLiteral("courseCardPrice"));
    // The order here is the order on screen. All five labels are always in the row, and refresh()
    // hides those that do not apply.
    for (QLabel* label : {m_notAvailable, m_oldPrice, m_free, m_discount, m_price})
        priceRow->addWidget(label);
    m_row = row;
    row->addWidget(prices);
    column->addLayout(row);
    // Prices too long to stand beside the category stand under it.
    m_priceLine = new QHBoxLayout;
    column->addLayout(m_priceLine);
}

void CourseWidget::refresh() {
    const QString name = m_data.name.translated();
    setAccessibleName(name);
    m_name->setFullText(name);
    m_category->setName(m_data.secondCategoryName);
    // The wash fades a picture, so it stays hidden when there is none; the lock shows either way.
    m_wash->setVisible(m_image && inactive());
    m_lock->setVisible(inactive());

    const bool favourite = m_data.isFavorite.value_or(0) == 1;
    m_heart->setFavourite(favourite);
    m_heartButton->setAccessibleName(favourite
                                         ? Translation::translate(QStringLiteral("Remove from favourites"))
                                         : Translation::translate(QStringLiteral("Add to favourites")));

    const bool inCart = m_data.inCart.value_or(0) == 1;
    card_parts::showInCart(m_cartButton, m_cartIcon, inCart, QStringLiteral("assets/images/cartIcon.svg"));
    m_cartButton->setVisible(showsCart(m_data));

    const bool purchased = m_data.isPurchased.value_or(0) == 1;
    const bool forSale = m_data.forSale.value_or(0) != 0;
    const std::optional<double> price = card_parts::number(m_data.price);
    const bool priced = nonZero(price);
    const bool discounted =
        m_data.priceAfterDiscount && nonZero(card_parts::number(m_data.discountPercentage));
    // The four price labels need `selling` and the "Not Available" label needs a course not
    // purchased, so a purchased course shows none of the five.
    const bool selling = !purchased && forSale;

    m_notAvailable->setVisible(!purchased && !forSale);
    m_notAvailable->setText(Translation::translate(QStringLiteral("Not Available")));
    m_oldPrice->setVisible(selling && discounted && price);
    if (price)
        m_oldPrice->setText(card_parts::price(*price));
    // "Free" needs a price of exactly zero and the price label one other than zero, so the two
    // never show together. An unreadable price shows neither.
    m_free->setVisible(selling && price && *price == 0);
    m_free->setText(Translation::translate(QStringLiteral("Free")));
    m_discount->setVisible(selling && discounted && priced);
    m_discount->setText(card_parts::discount(m_data.discountPercentage));
    // The price label shows the discounted price when there is one; an unreadable one shows nothing.
    const std::optional<double> shown =
        m_data.priceAfterDiscount ? card_parts::number(m_data.priceAfterDiscount) : price;
    m_price->setVisible(selling && priced && shown);
    if (shown)
        m_price->setText(card_parts::price(*shown));
    // Runs after the texts are set, since it copies them.
    for (QLabel* label : {m_notAvailable, m_oldPrice, m_free, m_discount, m_price})
        label->setAccessibleName(label->text());
    // Has to come last: the size hint counts only the visible labels with their current texts.
    // With a room of 151, prices 170 wide move to their own line, and prices of 151 or less stay
    // beside the category.
    card_parts::placePrices(m_prices, m_prices->sizeHint().width() > m_priceRoom, m_row, m_priceLine);
}

std::optional<models::home::Course> CourseWidget::heldCopy() const {
    if (!m_data.id)
        return std::nullopt;
    const qint64 id = *m_data.id;
    // Points into one of the lists declared below. They stand outside the branches so that the
    // list searched lives until the course is copied on return.
    const models::home::Course* held = nullptr;
    // Copies that the cart and favourite operations keep up to date, by the card's place.
    models::home::Home homeData;
    models::teachers_details::TeachersDetails details;
    models::favorite::Favorite favorites;
    models::all_courses::AllCourses all;
    if (m_home && m_place.fromHome) {
        homeData = m_home->homeData.value();
        held = findCourse(homeData.courses, id);
    } else if (m_home && m_place.fromTeach) {
        details = m_home->teachersDetails.value();
        held = findCourse(details.courses, id);
    } else if (m_home && m_place.fromFav) {
        favorites = m_home->favoriteData.value();
        // The see-all branch that follows asks whether its controller is already created, so a
        // card does not request one that no page has made.
        held = findCourse(favorites.courses, id);
    } else if (m_place.fromSeeAll && engine::registry().isCreated<CourseController>()) {
        all = engine::registry().find<CourseController>()->allCourses.value();
        held = findCourse(all.courses, id);
    }
    if (!held)
        return std::nullopt;
    return *held;
}

void CourseWidget::takeHeldFlags() {
    // Leaves the card's own flags alone when its place keeps no copy of the course.
    const std::optional<models::home::Course> held = heldCopy();
    if (!held)
        return;
    m_data.inCart = held->inCart;
    m_data.isFavorite = held->isFavorite;
}

void CourseWidget::cardTap() {
    // An active card opens the course page and a locked one the locked courses. An inactive card
    // that is not locked does nothing. The page flags are all written, false ones included, so
    // none keeps its value from an earlier visit.
    if (!inactive()) {
        ::fromFav = m_place.fromFav;
        ::fromSearchPage = false;
        ::fromSubscription = false;
        ::fromHome = m_place.fromHome;
        currentCourseId = int(m_data.id.value_or(0));
        if (const auto& page = kitPages().courseDetails) {
            // The builder holds copies of the hook and the request, so it does not reach back into
            // the card. subCourseId and classId keep their default of -1.
            CoursePageRequest request{m_data.id.value_or(0), m_onChanged, m_place.fromSeeAll};
            engine::detach(this, engine::navigator().pushPage(
                                     RouteName::courseDetails, [page, request] { return page(request); },
                                     QVariant::fromValue(m_data.id.value_or(0)),
                                     bindingOf<CourseBinding>())); // not awaited
        }
        return;
    }
    if (!m_isLocked)
        return;
    if (const auto& locked = kitPages().lockedCourses)
        engine::detach(this, locked(m_data.id.value_or(0)));
}

QCoro::Task<> CourseWidget::heartTap() {
    // A second tap while a request is in flight is dropped; otherwise both would be worked out
    // from the same old flag.
    if (inactive() || m_heartRunning)
        co_return;
    if (sessionToken.value().isEmpty()) {
        engine::detach(this, engine::navigator().pushNamed(RouteName::login));
        co_return;
    }
    // This local pointer keeps the controller alive across the wait, even if the card and its own
    // pointer go meanwhile.
    const std::shared_ptr<HomeController> controller = home();
    if (!controller)
        co_return;
    QPointer<CourseWidget> self(this);
    m_heartRunning = true;
    m_heartButton->setEnabled(false);
    // Asks for the opposite of what the card shows: absent or 0 asks for 1, and other values ask
    // for 0.
    const int value = m_data.isFavorite.value_or(0) == 0 ? 1 : 0;
    auto toggle =
        controller->favorites(QString::number(m_data.id.value_or(0)), QStringLiteral("course"), value);
    co_await toggle;
    // A toggle the server answered redraws, taken or refused; one that did not reach it changes nothing.
    const bool failed = !controller->changeFailure.value().isEmpty();
    // The failure was read from the controller before this test, as that needs no card. Below it
    // the members are used again.
    if (!self)
        co_return;
    // Undone before the failure test, so a request that did not get through leaves the heart ready
    // for another tap.
    m_heartRunning = false;
    m_heartButton->setEnabled(true);
    if (failed)
        co_return;
    // The flags come from the controller's copy and not from `value`, because the server may have
    // answered with a refusal.
    takeHeldFlags();
    refresh();
    card_parts::runHook(m_onChanged);
}

QCoro::Task<> CourseWidget::cartTap() {
    // Emptied at the start of each tap, before the guards, so add-ons left from an earlier choice
    // do not stay in the list.
    addonsListAddToCart = QList<models::course_details::AddOn>();
    if (inactive() || m_cartRunning)
        co_return;
    const std::shared_ptr<HomeController> controller = home();
    if (!controller)
        co_return;
    const qint64 id = m_data.id.value_or(0);
    const bool inCart = m_data.inCart.value_or(0) != 0;
    // A course with add-ons goes through the chooser when it is to be added. One already in the
    // cart skips this and is removed directly.
    if (!inCart && !m_data.addOns.isEmpty()) {
        for (models::course_details::AddOn& addOn : m_data.addOns)
            addOn.isSelected = false;
        if (const auto& basket = kitPages().addOnBasket) {
            // Built after the ticks are cleared, since it copies m_data. The `false` says that the
            // chooser does not stand on the course page.
            AddOnBasketRequest request{m_data, m_place, false, m_onChanged};
            engine::detach(
                this, engine::navigator().showDialog([basket, request] { return basket(request); }, true));
        }
        co_return;
    }
    CartAddOptions options;
    options.fromseeAll = m_place.fromSeeAll;
    options.fromhome = m_place.fromHome;
    options.fromFav = m_place.fromFav;
    options.fromTeach = m_place.fromTeach;
    // m_cartRunning goes by reference: toggleCartOf() sets and clears it and switches the button,
    // so this method merely tests it.
    auto toggle =
        card_parts::toggleCartOf(this, m_cartButton, m_cartRunning, id, CartKind::course, inCart, options);
    const bool done = co_await toggle;
    // False also when the card has gone, so no member may be used before this test.
    if (!done)
        co_return;
    // Set from the state noted before the request: a course that was out is now 1, one that was in
    // is now 0.
    m_data.inCart = inCart ? 0 : 1;
    refresh();
    // The hook may lead to the card's deletion, so nothing may follow it.
    card_parts::runHook(m_onChanged);
}

void CourseWidget::onTapped() {
    cardTap();
}
