#pragma once

#include "models/my_separated_coupons.h"
#include "widgets/tap_frame.h"

class QAbstractButton;
class QLabel;

// A coupon card of the wallet, in its friends' form: the code, the amount in KD and the students
// still to join; "Click to Copy" (and, with `copyOnTap`, a tap on the card) puts the code on the
// clipboard. `position` and `count` place it in its list: the ends keep the list's margin;
// `single` lets the only card of a list take the whole width.
class CouponWidget : public TapFrame {
    Q_OBJECT
public:
    CouponWidget(models::FriendsCoupons coupon, int position, int count, bool copyOnTap, bool single,
                 QWidget* parent = nullptr);

    const models::FriendsCoupons& coupon() const { return m_coupon; }
    QAbstractButton* copyButton() const { return m_copy; }
    QLabel* codeLabel() const { return m_code; }
    void copyCode();

private:
    models::FriendsCoupons m_coupon;
    QLabel* m_code;
    QAbstractButton* m_copy;
};
