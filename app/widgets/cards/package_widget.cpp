/*
 * Builds a package card once in the constructor and fills in its record-dependent texts and cart
 * state through refresh(). A tap on the card goes through cardTap(), which either opens the
 * subscriptions or continues into cartTap(); the cart button calls cartTap() directly. After a
 * successful toggle cartTap() flips the flag in the card's own copy of the record, refreshes the
 * card and then runs the host's hook.
 */
#include "widgets/cards/package_widget.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/package_duration_widget.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"
#include "widgets/widget_button.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include <exception>

namespace {

// Fractions of the kit width, not yet passed through px(). `column` is the height of the strip
// holding the cart button and the countdown, not a width.
struct Sizes {
    double card;
    double pictureWidth;
    double pictureHeight;
    double column;
};

// Cards on the home page are narrower: on a small screen w / 1.49 against w / 1.14, so a width of
// 1000 gives about 671 against 877.
Sizes sizesFor(bool fromHome) {
    const double w = kitW();
    if (fromHome)
        return isLargeScreen ? Sizes{w / 2.76, w / 2.7, w / 4.64, w / 5}
                             : Sizes{w / 1.49, w / 1.49, w / 2.7, w / 2.9};
    return isLargeScreen ? Sizes{w / 2.1, w / 2.2, w / 3.8, w / 4.2}
                         : Sizes{w / 1.14, w / 1.14, w / 2.4, w / 2.7};
}

QString ribbonAsset(bool fromHome) {
    if (isLargeScreen)
        return QStringLiteral("assets/images/ipad_special_offer.svg");
    return fromHome ? QStringLiteral("assets/images/special_offer.svg")
                    : QStringLiteral("assets/images/offer_image.svg");
}

} // namespace

PackageWidget::PackageWidget(models::home::Package package, std::function<void()> onChanged, bool fromHome,
                             QWidget* parent)
    : CardFrame(QStringLiteral("PackageWidget"), parent)
    , m_package(std::move(package))
    , m_onChanged(std::move(onChanged))
    , m_fromHome(fromHome) {
    const Sizes size = sizesFor(m_fromHome);
    const double w = kitW();
    // Has to come first, because the inset used for the picture and the price room is read from
    // this layout's margins.
    QVBoxLayout* column = layOut(size.card);
    const int inset = column->contentsMargins().left();

    auto* area = new QWidget(this);
    // The picture gives up the inset on both sides: 400 with an inset of 8 leaves 384.
    const int pictureWidth = px(size.pictureWidth) - 2 * inset;
    const int pictureHeight = px(size.pictureHeight);
    area->setFixedSize(pictureWidth, pictureHeight);
    card_parts::image(m_package.image.value_or(QString()), {pictureWidth, pictureHeight},
                      QStringLiteral("packageCardImage"), m_package.name.translated(), area);

    // Cart button at the top, countdown at the bottom, at the right-hand edge in both directions.
    auto* side = new QWidget(area);
    // Qt mirrors AlignRight in a right-to-left layout; the fixed direction prevents that here.
    side->setLayoutDirection(Qt::LeftToRight);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    const int iconSide = px(w / 20);
    const card_parts::CartButton cart = card_parts::cartButton(
        QStringLiteral("assets/images/cart_icon.svg"), iconSide, [this] { engine::detach(this, cartTap()); },
        QStringLiteral("packageCardCart"), side);
    m_cartButton = cart.button;
    m_cartIcon = cart.icon;
    sideColumn->addWidget(m_cartButton, 0, Qt::AlignRight);
    sideColumn->addStretch(1);
    m_countdown = new PackageDurationWidget(m_package.expiredAt.value_or(QString()), m_fromHome, side);
    sideColumn->addWidget(m_countdown, 0, Qt::AlignRight);
    const int edge = px(w / 60);
    // Keeps the strip inside the picture. With a picture height of 160, an edge of 7 and a wanted
    // height of 170, it becomes 153 and starts at (160 - 153) / 2 = 3.
    const int sideHeight = std::min(px(size.column), pictureHeight - edge);
    // The countdown fixes its width in its constructor, so width() is usable before any layout has
    // run; the button is asked for its size hint instead.
    const int sideWidth = std::max(m_countdown->width(), m_cartButton->sizeHint().width());
    side->setGeometry(pictureWidth - sideWidth - edge, (pictureHeight - sideHeight) / 2, sideWidth,
                      sideHeight);
    column->addWidget(area, 0, Qt::AlignHCenter);

    m_name = card_parts::title(QStringLiteral("packageCardName"), w / 26, this);
    column->addWidget(m_name);

    auto* row = new QHBoxLayout;
    row->setSpacing(px(w / 60));
    const double categorySize = w / 32;
    m_category = new card_parts::CategoryRow(m_package.secondCategoryName, categorySize, this);
    // Prices are shown whole: on a wide window a thirtieth of it is more than a card holds.
    const double priceSize = w / screenDivisor(50, 30);
    // Beside the category the prices have the row but for the category's least width.
    const QMargins frame = contentsMargins();
    // For a card of 400, frame margins of 1, insets of 8, a category minimum of 60 and a spacing
    // of 6, this leaves 400 - 2 - 16 - 60 - 6 = 316.
    m_priceRoom = px(size.card) - frame.left() - frame.right() - 2 * inset -
                  card_parts::categoryMinimum(categorySize) - row->spacing();
    m_prices = new QWidget(this);
    m_prices->setLayoutDirection(Qt::LeftToRight);
    auto* priceRow = new QHBoxLayout(m_prices);
    priceRow->setContentsMargins(0, 0, 0, 0);
    priceRow->setSpacing(px(w / 90));
    auto* oldPrices = new QWidget(m_prices);
    auto* oldRow = new QHBoxLayout(oldPrices);
    oldRow->setContentsMargins(0, 0, 0, 0);
    oldRow->setSpacing(px(w / 90));
    oldRow->setAlignment(Qt::AlignCenter);
    m_oldPrice = card_parts::oldPrice(QStringLiteral("packageCardOldPrice"), priceSize, oldPrices);
    m_discount = card_parts::discountLabel(QStringLiteral("packageCardDiscount"), priceSize, oldPrices);
    oldRow->addWidget(m_oldPrice);
    oldRow->addWidget(m_discount);
    m_price = card_parts::chip(theme::primary, theme::primary, priceSize, QFont::Bold, m_prices);
    m_price->setObjectName(QStringLiteral("packageCardPrice"));
    // The old price, when there is one, takes the free width; else the category does. It is read as
    // a number: "0.00" is no old price either.
    const std::optional<double> oldPrice = card_parts::number(m_package.oldPrice);
    // Decided once: the visibility and the stretch factors below follow from it, and refresh()
    // later rewrites only the texts.
    const bool hasOldPrice = oldPrice && *oldPrice != 0;
    oldPrices->setVisible(hasOldPrice);
    priceRow->addWidget(oldPrices, 1);
    priceRow->addWidget(m_price);
    m_row = row;
    row->addWidget(m_category, hasOldPrice ? 0 : 1);
    row->addWidget(m_prices, hasOldPrice ? 1 : 0);
    column->addLayout(row);
    // Prices too long to stand beside the category stand under it.
    m_priceLine = new QHBoxLayout;
    // Stays empty unless placePrices() moves the prices into it.
    column->addLayout(m_priceLine);

    // The ribbon belongs to no layout, so it takes no room and overlaps the card's top left
    // corner; raise() puts it above the widgets created before it.
    auto* ribbon = card_parts::picture(ribbonAsset(m_fromHome), {px(w / 7), px(w / 7)},
                                       Translation::translate(QStringLiteral("Special Offer")), this);
    ribbon->setObjectName(QStringLiteral("packageCardRibbon"));
    ribbon->move(0, 0);
    ribbon->raise();
    // Comes last because refresh() uses the labels, both price layouts and m_priceRoom.
    refresh();
}

PackageWidget::~PackageWidget() = default;

// Can be run repeatedly, as it only sets state on existing widgets. A missing in-cart or purchased
// flag counts as 0.
void PackageWidget::refresh() {
    const QString name = m_package.name.translated();
    setAccessibleName(name);
    m_name->setFullText(name);
    m_category->setName(m_package.secondCategoryName);
    const bool inCart = m_package.inCart.value_or(0) == 1;
    card_parts::showInCart(m_cartButton, m_cartIcon, inCart, QStringLiteral("assets/images/cart_icon.svg"));
    m_cartButton->setVisible(m_package.isPurchased.value_or(0) != 1);
    m_oldPrice->setText(card_parts::price(m_package.oldPrice.value_or(QString())));
    m_discount->setText(card_parts::discount(m_package.discountPercentage));
    m_price->setText(card_parts::price(m_package.price.value_or(QString())));
    for (QLabel* label : {m_oldPrice, m_discount, m_price})
        label->setAccessibleName(label->text());
    // Measured after the texts are set, since they determine the size hint. With a room of 316, a
    // hint of 316 stays beside the category and 317 goes below it.
    card_parts::placePrices(m_prices, m_prices->sizeHint().width() > m_priceRoom, m_row, m_priceLine);
}

// A bought package returns before cartTap(), so tapping its card never changes the cart.
QCoro::Task<> PackageWidget::cardTap() {
    if (m_package.isPurchased.value_or(0) != 0) {
        engine::detach(this, engine::navigator().clearAndOpen(RouteName::subscriptions, true));
        co_return;
    }
    auto tap = cartTap();
    co_await tap;
}

// Both the card tap and the cart button end up here, so this one flag blocks a second request from
// either. Without a registered HomeController the tap does nothing.
QCoro::Task<> PackageWidget::cartTap() {
    if (m_cartRunning)
        co_return;
    engine::Registry& registry = engine::registry();
    if (!registry.isRegistered<HomeController>())
        co_return;
    // Held in the coroutine's frame, this shared pointer keeps the controller alive until the
    // request has been answered.
    const std::shared_ptr<HomeController> home = registry.find<HomeController>();
    const qint64 id = m_package.id.value_or(0);
    // Read before the wait, so the request and the flip below start from the same state.
    const bool inCart = m_package.inCart.value_or(0) != 0;
    auto toggle = card_parts::toggleCartOf(this, m_cartButton, m_cartRunning, id, CartKind::package, inCart,
                                           CartAddOptions());
    const bool done = co_await toggle;
    // An unsuccessful toggle leaves the record and the card as they were, and the host is not
    // told.
    if (!done)
        co_return;
    // The record changes first because refresh() draws from it, and the hook runs last, when the
    // card already shows the new state. A package that was not in the cart goes from 0 to 1.
    m_package.inCart = inCart ? 0 : 1;
    refresh();
    card_parts::runHook(m_onChanged);
}

void PackageWidget::onTapped() {
    engine::detach(this, cardTap());
}
