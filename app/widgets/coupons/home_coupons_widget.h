#pragma once

#include "models/home.h"

#include <QFrame>
#include <QList>

class QAbstractButton;

// One coupon of the home strip: its title, what it takes off and its code. A tap opens its sheet.
class HomeCouponCard : public QFrame {
    Q_OBJECT
public:
    explicit HomeCouponCard(models::home::HomeCoupons coupon, QWidget* parent = nullptr);
    const models::home::HomeCoupons& coupon() const { return m_coupon; }
    void onTap();

    // "10 %" or "5.000 KD": what the coupon takes off.
    static QString valueText(const models::home::HomeCoupons& coupon);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    models::home::HomeCoupons m_coupon;
};

// The coupon strip of the student home: one card per coupon and the "My Coupons" link.
class HomeCouponsWidget : public QWidget {
    Q_OBJECT
public:
    explicit HomeCouponsWidget(QList<models::home::HomeCoupons> coupons, QWidget* parent = nullptr);
    QAbstractButton* myCoupons() const { return m_myCoupons; }
    QList<HomeCouponCard*> cards() const;

private:
    QAbstractButton* m_myCoupons;
};

// The sheet of one coupon: its title, description and code; "Click to Copy" puts the code on the
// clipboard and confirms it.
class CouponBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit CouponBottomSheet(models::home::HomeCoupons coupon, QWidget* parent = nullptr);
    QAbstractButton* copyButton() const { return m_copy; }
    void copyCode();

private:
    models::home::HomeCoupons m_coupon;
    QAbstractButton* m_copy;
};
