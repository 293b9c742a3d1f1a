/*
 * Sells one course package: it maps a cart item's name to a store product, asks the store about it
 * and draws the answer with a Buy button. The constructor starts loadStore(), which ends by
 * setting the stage; buy() hands the product to the store, whose answer comes back through
 * onUpdates() and, once bought, goes on to deliver(). These methods draw nothing themselves: they
 * set properties such as stage, products, buying and outcome, which build() reads to lay out the
 * page. The store is shared and can outlive the page, so the coroutines check that the page still
 * exists before touching it after a wait.
 */
#include "pages/InAppPurchaseView/app_purchase.h"

#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <array>
#include <utility>

using engine::store::ProductDetails;
using engine::store::PurchaseDetails;
using engine::store::PurchaseStatus;

namespace {

const QString productPrefix = QStringLiteral("com.marlo.zeph.package.");

// The views point into string literals, which last as long as the program, so a Package owns
// nothing and the table can be constexpr.
struct Package {
    QStringView name;
    QStringView code;
    QStringView price;
};

// The names are compared whole and the codes become product identifiers, so both must stay unique:
// of two rows with one name, storeProductOf() would find just the first.
constexpr std::array packages{
    Package{u"Package A", u"aa", u"40.000 KD"},      Package{u"Package A-1", u"a1", u"25.000 KD"},
    Package{u"Package A-2", u"a2", u"25.000 KD"},    Package{u"Package B", u"bb", u"45.000 KD"},
    Package{u"Package A-1-1", u"a11", u"15.000 KD"}, Package{u"Package B-1-1", u"b11", u"15.000 KD"},
};

QString translated(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

QLabel* line(const QString& text, double size, const QColor& colour, QWidget* parent,
             int weight = QFont::Normal) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setFont(theme::font(size, weight));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// The match is exact and case-sensitive: "Package A-1" gives the prefix followed by "a1", while
// "package a-1" or "Package A-1 " gives nullopt.
std::optional<QString> storeProductOf(const QString& itemName) {
    for (const Package& p : packages)
        if (itemName == p.name)
            return productPrefix + p.code.toString();
    return std::nullopt;
}

QList<ProductDetails> packageCatalogue() {
    QList<ProductDetails> catalogue;
    for (const Package& p : packages)
        catalogue.append(ProductDetails{productPrefix + p.code.toString(), p.name.toString(),
                                        QStringLiteral("Every course of %1").arg(p.name.toString()),
                                        p.price.toString()});
    return catalogue;
}

// A store set before the first call is kept; the local one is made only when there is none.
std::shared_ptr<engine::store::Store> purchaseStore() {
    if (!engine::store::current())
        engine::store::setCurrent(std::make_shared<engine::store::LocalStore>(packageCatalogue()));
    return engine::store::current();
}

AppPurchase::AppPurchase(QString itemName, QWidget* parent)
    : QWidget(parent)
    , m_itemName(std::move(itemName))
    , m_productId(storeProductOf(m_itemName)) {
    setObjectName(QStringLiteral("AppPurchase"));
    // Loaded before the first build, which needs it to choose between the "Purchased" line and the
    // Buy button.
    delivered = DeliveredPackages::load();
    engine::rebuild(this, [this](QWidget* container) { build(container); });
    if (!m_productId) {
        qInfo().noquote() << "store purchase: no product for the item" << m_itemName;
        // An unmapped item stops here, before any store is fetched: m_store stays null, which is
        // why buy() and the destructor test it.
        stage = Stage::unmapped;
        return;
    }
    m_store = purchaseStore();
    // Connected before loadStore() starts, so an update that arrives while the product is still
    // being queried reaches onUpdates().
    m_updates = connect(m_store.get(), &engine::store::Store::purchaseUpdated, this,
                        [this](const QList<PurchaseDetails>& purchases) { onUpdates(purchases); });
    m_ended = connect(m_store.get(), &engine::store::Store::updatesEnded, this, [this] {
        // Both connections go first, so the end of the updates is handled once. The page then
        // steps back only if it is inside the current page; otherwise back() would close some
        // other page opened over it.
        disconnect(m_updates);
        disconnect(m_ended);
        if (engine::navigator().currentPage() && engine::navigator().currentPage()->isAncestorOf(this))
            engine::navigator().back();
    });
    engine::detach(this, loadStore());
}

AppPurchase::~AppPurchase() {
    // The delegate is a field of this page and the store may live on, so the store must let go of
    // the pointer before the field is destroyed.
    if (m_store)
        m_store->setDelegate(nullptr);
    disconnect(m_updates);
    disconnect(m_ended);
    // The views read this page's fields: they go before the fields do.
    engine::deleteChildren(this);
}

QCoro::Task<> AppPurchase::loadStore() {
    QPointer<AppPurchase> self(this);
    // The coroutine's own reference keeps the store alive through the waits, even if the page and
    // its m_store go meanwhile.
    const std::shared_ptr<engine::store::Store> store = m_store;
    auto asking = store->isAvailable();
    const bool available = co_await asking;
    if (!self)
        co_return;
    if (!available) {
        products = QList<ProductDetails>();
        stage = Stage::unavailable;
        co_return;
    }
    store->setDelegate(&m_delegate);
    // Dereferencing m_productId is allowed because the constructor starts this coroutine only for
    // a mapped item.
    auto querying = store->queryProductDetails({*m_productId});
    const engine::store::ProductQuery query = co_await querying;
    if (!self)
        co_return;
    // Tested before the empty list: a failed query may carry no products either, and would then
    // read as "not on sale" instead of "could not be reached".
    if (query.error) {
        qInfo().noquote() << "store purchase: the product query failed:" << *query.error;
        products = query.productDetails;
        stage = Stage::failed;
        co_return;
    }
    if (query.productDetails.isEmpty()) {
        products = QList<ProductDetails>();
        stage = Stage::noProduct;
        co_return;
    }
    consumables = ConsumableStore::load();
    // Set before the stage turns ready, because build() draws the first product as soon as it sees
    // that stage.
    products = query.productDetails;
    stage = Stage::ready;
}

void AppPurchase::buy() {
    // A copy of the list, so the reference to its first product below stays valid even if the
    // property is replaced during the store call.
    const QList<ProductDetails> shown = products.value();
    if (stage.value() != Stage::ready || buying.value() || shown.isEmpty() || !m_store)
        return;
    const ProductDetails& product = shown.first();
    if (delivered.value().contains(product.id))
        return;
    // Clears the message of an earlier attempt before a new one begins.
    outcome = QString();
    // The item's own name is never a product identifier, so every package is a non-consumable.
    const bool started =
        product.id == m_itemName ? m_store->buyConsumable(product) : m_store->buyNonConsumable(product);
    if (!started) {
        outcome = QStringLiteral("The purchase could not be started");
        return;
    }
    buying = true;
}

// One list may hold several purchases; those of other products are passed over.
void AppPurchase::onUpdates(const QList<PurchaseDetails>& purchases) {
    for (const PurchaseDetails& purchase : purchases) {
        if (!m_productId || purchase.productID != *m_productId)
            continue;
        // A pending purchase leaves buying as it is, so the button stays disabled until a final
        // status comes.
        if (purchase.status == PurchaseStatus::pending)
            continue;
        buying = false;
        if (purchase.status == PurchaseStatus::error) {
            qInfo().noquote() << "store purchase: failed:" << purchase.error;
            outcome = QStringLiteral("The purchase did not go through");
        } else if (purchase.status == PurchaseStatus::canceled) {
            outcome = QStringLiteral("The purchase was cancelled");
        } else {
            // Whatever is not pending, error or canceled counts as bought. A QCoro task runs at
            // once up to its first wait, so deliver() has already called for the record to be kept
            // when completePurchase() follows below.
            engine::detach(this, deliver(purchase));
        }
        if (purchase.pendingCompletePurchase)
            m_store->completePurchase(purchase);
    }
}

// Takes the purchase by value: the coroutine can outlast the list that onUpdates() was given.
QCoro::Task<> AppPurchase::deliver(PurchaseDetails purchase) {
    QPointer<AppPurchase> self(this);
    if (purchase.productID == m_itemName) {
        auto saving = ConsumableStore::save(purchase.purchaseID);
        co_await saving;
        if (self)
            consumables = ConsumableStore::load();
        co_return;
    }
    // Kept at once, before anything else can happen to the page: a restart still knows it.
    auto keeping = DeliveredPackages::keep(purchase.productID);
    // Read back before the wait, so the page shows the package as bought without waiting for the
    // save to end. Nothing of the page is used after the wait, so this branch needs no check of
    // self.
    delivered = DeliveredPackages::load();
    co_await keeping;
}

void AppPurchase::build(QWidget* container) {
    // The previous button belonged to the contents being replaced; buyButton() must give null
    // unless this build makes a new one.
    m_buy = nullptr;
    // The cast is unchecked, so the container must come with a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    const double w = kitW();
    column->setContentsMargins(px(w / 12), px(w / 10), px(w / 12), px(w / 12));
    column->setSpacing(px(w / 30));
    const auto note = [&](const char* key) {
        QLabel* label = line(translated(key), w / 24, theme::darkGrey, container);
        label->setObjectName(QStringLiteral("storeMessage"));
        column->addWidget(label);
        column->addStretch(1);
    };
    switch (stage.value()) {
    case Stage::loading:
        return note("Connecting to the store");
    case Stage::unmapped:
        return note("This item cannot be bought in the store");
    case Stage::unavailable:
        return note("The store is not available");
    case Stage::failed:
        return note("The store could not be reached");
    case Stage::noProduct:
        return note("This package is not on sale in the store");
    case Stage::ready:
        break;
    }
    // value(0) gives an empty product for an empty list, where first() would not be allowed.
    const ProductDetails product = products.value().value(0);
    QLabel* title = line(product.title, w / 16, theme::darkGrey, container, QFont::Bold);
    title->setObjectName(QStringLiteral("productTitle"));
    column->addWidget(title);
    QLabel* about = line(product.description, w / 26, theme::subtleGrey, container);
    about->setObjectName(QStringLiteral("productDescription"));
    column->addWidget(about);
    QLabel* price = line(product.price, w / 18, theme::primary, container, QFont::Bold);
    price->setObjectName(QStringLiteral("productPrice"));
    column->addWidget(price);
    if (delivered.value().contains(product.id)) {
        QLabel* bought = line(translated("Purchased"), w / 22, theme::statusGreen, container, QFont::Bold);
        bought->setObjectName(QStringLiteral("productBought"));
        column->addWidget(bought);
    } else {
        const bool running = buying.value();
        m_buy = kitButton(running ? translated("Buying") : translated("Buy"), theme::darkBlue, Qt::white, {},
                          w / 8, w / 24, 12, QFont::Bold, container);
        m_buy->setObjectName(QStringLiteral("buyProduct"));
        m_buy->setEnabled(!running);
        m_buy->setFixedWidth(px(w / 1.5));
        connect(m_buy, &QAbstractButton::clicked, this, [this] { buy(); });
        column->addWidget(m_buy, 0, Qt::AlignHCenter);
    }
    // The outcome is held as an English key and translated at each build.
    if (!outcome.value().isEmpty()) {
        QLabel* failed =
            line(translated(outcome.value().toUtf8().constData()), w / 26, theme::deleteRed, container);
        failed->setObjectName(QStringLiteral("purchaseOutcome"));
        column->addWidget(failed);
    }
    column->addStretch(1);
}
