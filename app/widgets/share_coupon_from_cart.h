#pragma once

#include "models/my_separated_coupons.h"

#include <QWidget>

#include <memory>

class CartController;
class CouponWidget;
class MyDrawerController;
class QAbstractButton;
class QLabel;
class WalletController;

// The sheet of a friends coupon just created: how many students it needs, its card (a tap copies
// the code), "Use" (unless `hideUse`), which applies it to the checkout's payment when it fits, and
// "Share to friends", which hands an invitation with the code to the share sheet.
class ShareCouponFromCart : public QWidget {
    Q_OBJECT
public:
    ShareCouponFromCart(models::FriendsCoupons coupon, bool hideUse, QWidget* parent = nullptr);

    CouponWidget* couponCard() const { return m_card; }
    QAbstractButton* useButton() const { return m_use; }
    QAbstractButton* shareButton() const { return m_share; }
    QLabel* requiredLabel() const { return m_required; }

    void use();
    void share();

    // The invitation to join the coupon, in English or in Arabic.
    struct Invitation {
        QString firstName;
        QString lastName;
        QString amount;
        QString code;
        QString studentsNumber;
        QString downloadPage;
    };
    static QString invitationText(const Invitation& invitation, bool english);
    // Whether a coupon of `amount` leaves the checkout's payment at 0 or more, with what the balance
    // (beyond the debts) and the coins already take off it.
    static bool fitsThePayment(const CartController& cart, const QString& amount);

private:
    models::FriendsCoupons m_coupon;
    std::shared_ptr<WalletController> m_wallet;
    std::shared_ptr<MyDrawerController> m_drawer;
    std::shared_ptr<CartController> m_cart;
    QLabel* m_required;
    CouponWidget* m_card;
    QAbstractButton* m_use = nullptr;
    QAbstractButton* m_share;
};
