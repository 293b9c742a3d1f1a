#pragma once

#include "Controller/purchase_records.h"
#include "engine/purchase/store.h"

#include <QList>
#include <QMetaObject>
#include <QProperty>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QAbstractButton;

// The course packages the store sells: the store's product of a cart item, by the item's name
// exactly as the cart shows it ("Package A" is "com.marlo.zeph.package.aa"). An item of any other
// name has no product: nullopt, never another package's.
std::optional<QString> storeProductOf(const QString& itemName);
// The packages as the local stand-in store offers them.
QList<engine::store::ProductDetails> packageCatalogue();
// The process's store: the one set, or else the local stand-in over packageCatalogue(), set now.
std::shared_ptr<engine::store::Store> purchaseStore();

// The store's questions while the purchase page is open: go on after a storefront change, and no
// price-consent sheet of the store's own.
class ExamplePaymentQueueDelegate : public engine::store::PaymentQueueDelegate {
public:
    bool shouldContinueTransaction() override { return true; }
    bool shouldShowPriceConsent() override { return false; }
};

// The body of the store purchase page: the product of the cart's first item, what it costs and its
// Buy button. Nothing is bought until the student presses Buy; a delivered package is kept
// (`DeliveredPackages`) and shows as bought on every later opening.
class AppPurchase : public QWidget {
    Q_OBJECT

public:
    enum class Stage { loading, unmapped, unavailable, failed, noProduct, ready };

    explicit AppPurchase(QString itemName, QWidget* parent = nullptr);
    ~AppPurchase() override;

    // The product identifier of the item, or nothing when the item maps to none.
    const std::optional<QString>& productId() const { return m_productId; }

    QProperty<Stage> stage{Stage::loading};
    QProperty<QList<engine::store::ProductDetails>> products;
    // The product identifiers of the delivered packages, as stored.
    QProperty<QStringList> delivered;
    QProperty<QStringList> consumables;
    // A purchase this page started is under way.
    QProperty<bool> buying{false};
    // What the last purchase ended with when it did not go through (a translation key), else empty.
    QProperty<QString> outcome;

    // The Buy button of the product shown; null when none shows.
    QAbstractButton* buyButton() const { return m_buy; }
    // Starts the purchase of the product shown: the Buy button's press.
    void buy();

private:
    [[nodiscard]] QCoro::Task<> loadStore();
    void onUpdates(const QList<engine::store::PurchaseDetails>& purchases);
    [[nodiscard]] QCoro::Task<> deliver(engine::store::PurchaseDetails purchase);
    void build(QWidget* container);

    QString m_itemName;
    std::optional<QString> m_productId;
    std::shared_ptr<engine::store::Store> m_store;
    ExamplePaymentQueueDelegate m_delegate;
    QMetaObject::Connection m_updates;
    QMetaObject::Connection m_ended;
    QAbstractButton* m_buy = nullptr;
};
