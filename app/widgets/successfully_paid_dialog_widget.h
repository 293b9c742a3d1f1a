#pragma once

#include "models/cart_model.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QTimer;

// What the paid dialog confirms: the coins won and the subscriptions of the payment just made. An
// instalment, friends-coupon or top-up payment creates none, so it shows neither.
class SuccessfullyPaidDialogWidget : public QWidget {
    Q_OBJECT

public:
    // `paid`: the order of this payment (empty for a payment that placed no order). A free order
    // leaves for the student home after half a second unless "Go to Subscriptions" is pressed first,
    // which opens the subscriptions (the home while that route does not exist).
    SuccessfullyPaidDialogWidget(bool isFreeOrder, models::cart::Order paid, QWidget* parent = nullptr);

    QAbstractButton* subscriptionsButton() const { return m_subscriptions; }
    // The free order's pending return home; false once it fired or was cancelled.
    bool returnHomePending() const;

    // The coins line, empty when this payment won none.
    static QString coinsText(const models::cart::Order& paid);

private:
    void goToSubscriptions();

    QAbstractButton* m_subscriptions;
    QPointer<QTimer> m_returnHome;
};

// The dialog card with the success animation over the content: what the payment views show.
QWidget* successfullyPaidDialog(bool isFreeOrder, const models::cart::Order& paid);
