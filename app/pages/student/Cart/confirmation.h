#pragma once

#include "models/my_coupons.h"
#include "utils/checkout_amounts.h"

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CartController;
class MyDrawerController;
class QAbstractButton;
class QLineEdit;

// What the checkout pays: a new order of the cart, or the existing order `orderId`, whose courses
// wait for its friends coupon (no coupon, no coins).
struct ConfirmationOptions {
    bool isLockedOrder = false;
    qint64 orderId = 0;
};

// The checkout (route "/Confirmation", the amount to pay as its argument): the amount, the coupon
// (typed or a card), the balance and coins panels, the debts still due and Pay Now, which shows the
// terms; agreeing places the order, or pays a locked friends-coupon order. Every figure is
// CartController's; the page starts from a clean coupon and no amounts applied.
class Confirmation : public QWidget {
    Q_OBJECT
public:
    using Options = ConfirmationOptions;

    explicit Confirmation(Options options = {}, QWidget* parent = nullptr);
    ~Confirmation() override;

    // The page for a locked friends-coupon order, pushed with the cart's binding (the locked-courses
    // sheet's "Complete payment"); `amount` is the order's amount to pay.
    [[nodiscard]] static QCoro::Task<QVariant> pushLockedOrder(qint64 orderId, const QString& amount);

    // The part still to pay on which a percentage coupon is taken.
    checkout_amounts::Amount calcTotal() const;
    // The figures of the controller as the amounts read them.
    checkout_amounts::Inputs inputs() const;
    // One of the opening loads runs.
    bool loadsRunning() const;
    // Why the opening stopped (a translation key), empty while it runs or after it went through.
    QString failure() const;

    void payNow();
    void openFriendsCoupon();
    // Closes the page, once.
    void showExitPopup();

    QAbstractButton* payButton() const { return m_pay; }
    QAbstractButton* applyButton() const { return m_apply; }
    QLineEdit* couponField() const { return m_field; }

signals:
    void loadsEnded();

private:
    // The opening: the reset, then the loads one after the other.
    [[nodiscard]] QCoro::Task<> open();
    QWidget* buildCouponField(QWidget* parent);
    void buildHeading(QWidget* container);
    void buildFriendsStatus(QWidget* container);
    void buildCouponList(QWidget* container);
    void buildDiscount(QWidget* container);
    void buildPanel(QWidget* container, bool balance);
    void buildDebt(QWidget* container);
    void buildFailure(QWidget* container);

    std::shared_ptr<CartController> m_cart;
    std::shared_ptr<MyDrawerController> m_drawer;
    Options m_options;
    QString m_argument;
    // Until the opening has run its loads, nothing here is this visit's.
    QProperty<bool> m_opening{true};
    bool m_left = false;
    QAbstractButton* m_pay = nullptr;
    QAbstractButton* m_apply = nullptr;
    QLineEdit* m_field = nullptr;
};
