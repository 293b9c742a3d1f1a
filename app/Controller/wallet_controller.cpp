/*
 * Creates a friends coupon on the server and shows it in a sheet. A successful reply first fills
 * the observable fields, so the sheet opens on values already in place. Then, whether the creation
 * succeeded or failed, a registered cart controller loads its coupons again. A failure is held
 * until that reload is over and only then becomes the text in createFailure.
 */
#include "Controller/wallet_controller.h"

#include "Controller/cart_controller.h"
#include "Controller/controller_views.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "models/read_rules.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// A member of the reply's data in its text form; empty when it is absent or null.
QString textOf(const models::JsonValue& data, QStringView key) {
    // A reply whose data is a list or plain text has no members, so it gives an empty string like
    // an absent key.
    const models::JsonValue* value = data.isObject() ? data.member(key) : nullptr;
    return value && !value->isNull() ? models::textFormOf(*value) : QString();
}

void openSheet(const models::FriendsCoupons& coupon, bool hideUse) {
    const auto& sheet = controllerViews().shareCouponFromCart;
    if (!sheet) {
        qInfo().noquote() << "wallet: the friends-coupon sheet is not available";
        return;
    }
    // The lambda holds copies, because it can run after this function's references are gone.
    // Detached, the sheet does not keep the creation waiting until it closes.
    engine::detach(nullptr, engine::navigator().showBottomSheet(
                                [sheet, coupon, hideUse] { return sheet(coupon, hideUse); }));
}

} // namespace

QCoro::Task<> WalletController::CreateFriendCoupons(bool fromCart) {
    // Keeps the controller alive across the awaits, since its members are used after each of them.
    auto self = shared_from_this();
    createFailure = QString();
    auto flight = m_creating.enter();
    if (!flight)
        co_return;
    std::exception_ptr failure;
    try {
        engine::showBusy();
        const auto ending = engine::finalStep([] { engine::hideBusy(); });
        auto request = network.getwithToken(QStringLiteral("coupon/create_friends_coupon"));
        const ApiResponse reply = co_await request;
        if (reply) {
            const models::JsonValue& data = dataOf(reply);
            // Taken before the success test, so a refusal also replaces the previous coupon's
            // amount and id.
            amount = textOf(data, u"amount");
            id = textOf(data, u"id");
            if (succeeded(reply)) {
                models::FriendsCoupons created = models::FriendsCoupons::fromJson(data);
                friendCoupon = created;
                // The list is changed as a copy and assigned back, which is what makes the
                // property notify its observers.
                QList<models::FriendsCoupons> list = friendsCoupons.value();
                list.prepend(created);
                friendsCoupons = list;
                // Lowered here so that the sheet does not open under the busy overlay; `ending`
                // covers the paths that never get this far.
                engine::hideBusy();
                // If the controller was closed during the request, the coupon is still recorded
                // but no page is touched.
                if (!isClosed()) {
                    // From the checkout the sheet takes the dialog's place.
                    if (fromCart && engine::navigator().isOverlayOpen())
                        engine::navigator().back();
                    openSheet(created, !fromCart);
                }
            }
        }
    } catch (...) {
        // Stored rather than handled here, because C++ allows no co_await inside a catch block and
        // the reload must still run.
        failure = std::current_exception();
    }
    // The checkout's coupons now hold the new one (or show again what they held).
    if (engine::registry().isRegistered<CartController>()) {
        const std::shared_ptr<CartController> cart = engine::registry().find<CartController>();
        cart->couponsLoading = true;
        // Lowers the flag when the block is left, also when the reload throws.
        const auto lowered = engine::finalStep([cart] { cart->couponsLoading = false; });
        auto reload = cart->getMyCoupons(1);
        try {
            co_await reload;
        } catch (const std::exception& error) {
            qInfo().noquote() << "user/my_coupons:" << error.what();
            // The creation's failure, if any, is the one to say.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            qWarning().noquote() << "coupon/create_friends_coupon failed:" << error.what();
        }
        createFailure = failureMessage(failure);
    }
}
