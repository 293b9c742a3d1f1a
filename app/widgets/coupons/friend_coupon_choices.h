#pragma once

#include <QWidget>

#include <memory>

class CartController;
class QAbstractButton;
class QLineEdit;
class TapFrame;
class WalletController;

// The content of the checkout's friends-coupon dialog: "New friends coupon" creates one for this cart
// (its sheet then takes the dialog's place); "You have friends coupon" closes the dialog and opens
// writeCodeCoupon.
QWidget* typesFriendCoupon();
// The sheet where a friend's code goes into the checkout's coupon field and is checked.
QWidget* writeCodeCoupon();

class FriendCouponChoices : public QWidget {
    Q_OBJECT
public:
    explicit FriendCouponChoices(QWidget* parent = nullptr);
    TapFrame* newCoupon() const { return m_new; }
    TapFrame* haveCoupon() const { return m_have; }

private:
    void create();
    void joinWithCode();

    std::shared_ptr<WalletController> m_wallet;
    TapFrame* m_new;
    TapFrame* m_have;
};

class WriteCodeCoupon : public QWidget {
    Q_OBJECT
public:
    explicit WriteCodeCoupon(QWidget* parent = nullptr);
    QLineEdit* codeField() const { return m_field; }
    QAbstractButton* checkButton() const { return m_check; }

private:
    void check();
    void updateButton();

    std::shared_ptr<CartController> m_cart;
    QLineEdit* m_field;
    QAbstractButton* m_check;
    bool m_checking = false;
};

// The dialog content for a friends coupon that another student has just used up; "OK" closes it.
class SorryFriendCoupon : public QWidget {
    Q_OBJECT
public:
    explicit SorryFriendCoupon(QWidget* parent = nullptr);
    QAbstractButton* okButton() const { return m_ok; }

private:
    QAbstractButton* m_ok;
};
