/*
 * Sells from an in-memory catalogue and walks each purchase through its states without payment.
 * Both buy calls end in buy(), which opens a transaction in m_open and starts run(); that
 * coroutine reports pending first and the outcome on a later turn, both through purchaseUpdated.
 * The transaction stays open until completePurchase(), and until then the same product cannot be
 * bought again. The process-wide store pointer is kept here as well.
 */
#include "engine/purchase/store.h"

#include "engine/async/detach.h"
#include "engine/async/later_turn.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace engine::store {

LocalStore::LocalStore(QList<ProductDetails> catalogue, QObject* parent)
    : Store(parent)
    , m_catalogue(std::move(catalogue)) {}

QCoro::Task<bool> LocalStore::isAvailable() {
    auto answering = laterTurn();
    co_await answering;
    // Read after the wait, so a change made to the switch in the meantime counts.
    co_return available;
}

QCoro::Task<ProductQuery> LocalStore::queryProductDetails(QStringList ids) {
    auto answering = laterTurn();
    co_await answering;
    ProductQuery query;
    // Results follow the order of the ids, and a repeated id is answered twice. With only "a" in
    // the catalogue, asking for "a", "x" gives one product and "x" as not found.
    for (const QString& id : std::as_const(ids)) {
        const auto found = std::find_if(m_catalogue.cbegin(), m_catalogue.cend(),
                                        [&id](const ProductDetails& p) { return p.id == id; });
        if (found == m_catalogue.cend())
            query.notFoundIDs.append(id);
        else
            query.productDetails.append(*found);
    }
    co_return query;
}

bool LocalStore::sells(const QString& id) const {
    return std::any_of(m_catalogue.cbegin(), m_catalogue.cend(),
                       [&id](const ProductDetails& p) { return p.id == id; });
}

bool LocalStore::buyConsumable(const ProductDetails& product) {
    return buy(product, true);
}

bool LocalStore::buyNonConsumable(const ProductDetails& product) {
    return buy(product, false);
}

bool LocalStore::buy(const ProductDetails& product, bool consumable) {
    if (!available || !sells(product.id))
        return false;
    // One open transaction per product, as the platform's store keeps it.
    if (std::any_of(m_open.cbegin(), m_open.cend(),
                    [&product](const PurchaseDetails& p) { return p.productID == product.id; }))
        return false;
    PurchaseDetails purchase;
    purchase.productID = product.id;
    purchase.purchaseID = QStringLiteral("local-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    purchase.status = PurchaseStatus::pending;
    m_open.append(purchase);
    detach(this, run(purchase, consumable));
    return true;
}

QCoro::Task<> LocalStore::run(PurchaseDetails purchase, bool consumable) {
    // The store may be destroyed during either wait, so self is checked after each one before a
    // member is touched.
    QPointer<LocalStore> self(this);
    auto pending = laterTurn();
    co_await pending;
    if (!self)
        co_return;
    emit purchaseUpdated({purchase});
    auto settling = laterTurn();
    co_await settling;
    if (!self)
        co_return;
    if (nextOutcome) {
        // Taking the value also clears it, so it decides one purchase only; it goes before the
        // ownership check.
        purchase.status = *std::exchange(nextOutcome, std::nullopt);
        purchase.error = purchase.status == PurchaseStatus::error
                             ? QStringLiteral("The store refused the purchase")
                             : QString();
    } else if (!consumable && m_owned.contains(purchase.productID)) {
        purchase.status = PurchaseStatus::restored;
    } else {
        purchase.status = PurchaseStatus::purchased;
        if (!consumable)
            m_owned.append(purchase.productID);
    }
    purchase.pendingCompletePurchase = true;
    // The final state is written back before the signal, so a listener reading openTransactions()
    // sees it. A transaction already completed while pending has no match and is not reopened.
    for (PurchaseDetails& open : m_open)
        if (open.purchaseID == purchase.purchaseID)
            open = purchase;
    emit purchaseUpdated({purchase});
}

void LocalStore::completePurchase(const PurchaseDetails& purchase) {
    m_open.removeIf([&purchase](const PurchaseDetails& p) { return p.purchaseID == purchase.purchaseID; });
}

namespace {
std::shared_ptr<Store>& held() {
    static std::shared_ptr<Store> store;
    return store;
}
} // namespace

std::shared_ptr<Store> current() {
    return held();
}

void setCurrent(std::shared_ptr<Store> store) {
    held() = std::move(store);
}

} // namespace engine::store
