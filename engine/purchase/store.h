#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace engine {

namespace store {

// A product the store sells.
struct ProductDetails {
    QString id;
    QString title;
    QString description;
    // The price as the store shows it, with its currency ("40.000 KD").
    QString price;
    friend bool operator==(const ProductDetails&, const ProductDetails&) = default;
};

struct ProductQuery {
    QList<ProductDetails> productDetails;
    QStringList notFoundIDs;
    // Set when the store could not answer; productDetails may still hold what it found.
    std::optional<QString> error;
};

enum class PurchaseStatus { pending, purchased, restored, error, canceled };

struct PurchaseDetails {
    QString productID;
    QString purchaseID;
    PurchaseStatus status = PurchaseStatus::pending;
    // The store keeps the transaction open until completePurchase() is called for it.
    bool pendingCompletePurchase = false;
    QString error;
    friend bool operator==(const PurchaseDetails&, const PurchaseDetails&) = default;
};

// Answers the store's questions while a payment queue is open.
class PaymentQueueDelegate {
public:
    virtual ~PaymentQueueDelegate() = default;
    // A transaction begun before the storefront changed: go on with it?
    virtual bool shouldContinueTransaction() = 0;
    // Show the store's own price-consent sheet?
    virtual bool shouldShowPriceConsent() = 0;
};

// The platform's store: products, purchases, and the stream of purchase updates. Every answer
// comes on a later turn of the event loop.
class Store : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual QCoro::Task<bool> isAvailable() = 0;
    // The delegate stays the caller's; clear it before it goes.
    virtual void setDelegate(PaymentQueueDelegate* delegate) = 0;
    [[nodiscard]] virtual QCoro::Task<ProductQuery> queryProductDetails(QStringList ids) = 0;
    // Starts a purchase; its progress comes through purchaseUpdated. False when it was not started
    // (an unknown product, or one of its purchases still open).
    virtual bool buyConsumable(const ProductDetails& product) = 0;
    virtual bool buyNonConsumable(const ProductDetails& product) = 0;
    // Closes a delivered (or failed) transaction.
    virtual void completePurchase(const PurchaseDetails& purchase) = 0;

signals:
    void purchaseUpdated(const QList<engine::store::PurchaseDetails>& purchases);
    // The update stream is over: nothing more will come.
    void updatesEnded();
};

// A store of our own standing in for the platform's, which this desktop has not: it sells the
// products it is given, and a purchase goes through without any payment (pending, then purchased).
// No real store is reached and nothing is charged. A non-consumable bought once in this run is
// owned: buying it again restores it.
class LocalStore : public Store {
    Q_OBJECT

public:
    explicit LocalStore(QList<ProductDetails> catalogue, QObject* parent = nullptr);

    [[nodiscard]] QCoro::Task<bool> isAvailable() override;
    void setDelegate(PaymentQueueDelegate* delegate) override { m_delegate = delegate; }
    [[nodiscard]] QCoro::Task<ProductQuery> queryProductDetails(QStringList ids) override;
    bool buyConsumable(const ProductDetails& product) override;
    bool buyNonConsumable(const ProductDetails& product) override;
    void completePurchase(const PurchaseDetails& purchase) override;

    // The stand-in's own switches, for tests and the demo run.
    bool available = true;
    // The next purchase ends with this status instead of purchased (error or canceled).
    std::optional<PurchaseStatus> nextOutcome;

    PaymentQueueDelegate* delegate() const { return m_delegate; }
    // The transactions not completed yet.
    QList<PurchaseDetails> openTransactions() const { return m_open; }

private:
    bool buy(const ProductDetails& product, bool consumable);
    [[nodiscard]] QCoro::Task<> run(PurchaseDetails purchase, bool consumable);
    bool sells(const QString& id) const;

    QList<ProductDetails> m_catalogue;
    QStringList m_owned;
    PaymentQueueDelegate* m_delegate = nullptr;
    QList<PurchaseDetails> m_open;
    int m_issued = 0;
};

// The process's store; null until one is set.
std::shared_ptr<Store> current();
void setCurrent(std::shared_ptr<Store> store);

} // namespace store
} // namespace engine
