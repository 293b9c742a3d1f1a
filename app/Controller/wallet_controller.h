#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "models/my_separated_coupons.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

// The student's wallet: for now the friends coupons, of which the student creates a new one and
// shares it (or uses it at once at the checkout).
class WalletController : public SendingController {
    Q_OBJECT

public:
    // The last created coupon's amount and id as the server wrote them; empty when its reply had none.
    QString amount;
    QString id;
    // The friends coupon just created, which its sheet shows.
    QProperty<models::FriendsCoupons> friendCoupon;
    // The student's friends coupons, the newest first.
    QProperty<QList<models::FriendsCoupons>> friendsCoupons;

    // Creates a friends coupon under the busy overlay and opens its sheet; `fromCart` (the checkout's
    // dialog) closes the dialog first and lets the sheet apply the coupon. However it ends, the
    // checkout's coupons are loaded again. A second call while one runs sends nothing. A request that
    // did not go through says why in createFailure.
    [[nodiscard]] QCoro::Task<> CreateFriendCoupons(bool fromCart = false);
    // Why the last creation did not go through (a translation key); empty when it was answered or
    // nothing was sent.
    QProperty<QString> createFailure;
    bool isCreating() const { return m_creating.running(); }
    QBindable<bool> bindableCreating() { return m_creating.bindableRunning(); }

private:
    engine::InFlight m_creating;
};
