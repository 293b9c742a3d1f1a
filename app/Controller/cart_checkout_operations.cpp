// What the checkout page's controls run: its opening and loads, the coupon field, Apply, the
// coupon cards, the panels' toggles and Pay Now's warning.
#include "Controller/cart_controller.h"

#include "Controller/keep_registered.h"
#include "Controller/my_drawer_controller.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/overlay/overlays.h"
#include "services/network_service/api_exception.h"
#include "utils/translation.h"

#include <array>

using checkout_amounts::Amount;
using models::my_coupons::MyCoupons;

namespace {

// Kept untranslated, because applyCoupon translates the failure of a load when it shows it.
const QString somethingWrong = QStringLiteral("Something went wrong");
// The checkout's loads run one after the other, as one load.
const QString checkoutKey = QStringLiteral("checkout");

QString translated(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

} // namespace

// Puts the checkout back to its start for a new amount. True means the loads may begin; false
// means checkoutLoad is already marked as failed and amountToPay keeps its former value.
bool CartController::resetCheckout(const QString& amount) {
    couponId = QStringLiteral("0");
    couponUse = QStringLiteral("0.00");
    balanceUse = QStringLiteral("0.00");
    coinsUse = QStringLiteral("0.00");
    couponController = QString();
    balanceSliderValue = 0.0;
    coinsSliderValue = 0.0;
    couponText = QString();
    isValidCoupon = false;
    couponNotApplied = false;
    isApplied = false;
    paymentNotTaken = false;
    forgetCouponAnswer();
    // -1 stands for no failed step. It also stays so when the amount cannot be read, so
    // retryCheckout does nothing in that case.
    m_checkoutFailedStep = -1;
    checkoutLoad.state = engine::LoadState{};
    const QList<models::Installment>& list = installments.value().installments;
    // Without plans the two totals keep the values they had.
    if (!list.isEmpty()) {
        totalNoDebts = list.first().totalNoDebts.value_or(QStringLiteral("0"));
        totalDebts = list.first().totalDebts.value_or(QStringLiteral("0"));
    }
    if (!Amount::readable(amount)) {
        // Nothing to pay can be read: no loads, no Pay Now.
        checkoutLoad.state = engine::LoadState::failedWith(somethingWrong);
        return false;
    }
    amountToPay = amount.trimmed();
    return true;
}

// Unlike resetCheckout, this sets the debts to 0 instead of reading them from the plans, and takes
// the amount exactly as handed in.
void CartController::resetInstallmentPay(const QString& amount) {
    couponId = QStringLiteral("0");
    couponUse = QStringLiteral("0.00");
    balanceUse = QStringLiteral("0.00");
    coinsUse = QStringLiteral("0.00");
    couponController = QString();
    totalDebts = QStringLiteral("0");
    totalNoDebts = QStringLiteral("0");
    balanceSliderValue = 0.0;
    coinsSliderValue = 0.0;
    amountToPay = amount;
}

// Runs the steps from `from` to 3: coupons, coins, balance, terms. The first failure ends the run
// and is remembered, so that a retry can go on from there.
QCoro::Task<> CartController::loadCheckout(int from) {
    auto self = shared_from_this();
    std::optional<engine::LoadStep::Run> run = checkoutLoad.begin(checkoutKey);
    if (!run)
        co_return;
    const std::shared_ptr<MyDrawerController> drawer = registerOrKeep<MyDrawerController>();
    // The order must match the cases of the switch below, since a step's number is also the index
    // of its flag.
    const std::array<QProperty<bool>*, 4> flags{&couponsLoading, &coinsLoading, &balanceLoading,
                                                &termsLoading};
    m_checkoutFailedStep = -1;
    // All flags still to come are raised at the start, so checkoutLoadsRunning does not turn false
    // between two steps. Starting from 2 raises only the balance and the terms.
    for (int step = from; step < 4; ++step)
        *flags[step] = true;
    // However the loads end, no flag stays raised: a failure is shown with a retry instead.
    const auto ending = engine::finalStep([this, flags] {
        for (QProperty<bool>* flag : flags)
            *flag = false;
    });
    for (int step = from; step < 4; ++step) {
        QString failure;
        try {
            switch (step) {
            case 0: {
                auto list = getMyCoupons(1);
                co_await list;
                break;
            }
            case 1: {
                auto coins = getMyCoins();
                co_await coins;
                break;
            }
            case 2: {
                auto balance = getMyBalance();
                co_await balance;
                break;
            }
            default: {
                auto terms = drawer->terms();
                co_await terms;
                // The terms count as loaded only when the drawer says so; terms() may end without
                // throwing and still leave them unloaded.
                if (!drawer->termsLoaded.value())
                    failure = somethingWrong;
                break;
            }
            }
        } catch (const std::exception&) {
            // Kept as text, so an exception and unloaded terms share the one failure path below.
            failure = failureMessage(std::current_exception());
        }
        if (!failure.isEmpty()) {
            // If the coins fail, 1 is kept, and the retry asks for coins, balance and terms but
            // not for the coupons again.
            m_checkoutFailedStep = step;
            run->fail(failure);
            co_return;
        }
        *flags[step] = false;
    }
    run->succeed();
}

void CartController::retryCheckout() {
    if (m_checkoutFailedStep < 0 || checkoutLoadsRunning())
        return;
    // The step is passed by value, so loadCheckout can reset the member to -1 without losing its
    // starting point.
    engine::detach(this, loadCheckout(m_checkoutFailedStep));
}

// Also true while loadWallet or reloadAfterPayment has raised the balance flag, not just during
// loadCheckout.
bool CartController::checkoutLoadsRunning() const {
    return couponsLoading.value() || coinsLoading.value() || balanceLoading.value() || termsLoading.value();
}

// A snapshot of the current figures, not a live view: after a change to couponUse it has to be
// taken again.
checkout_amounts::Inputs CartController::checkoutInputs() const {
    checkout_amounts::Inputs in;
    in.amountToPay = amountToPay.value();
    in.debtsTotal = totalDebts.value();
    in.firstPayNoPackage = installments.value().firstPayNoPackage.value_or(QString());
    in.usedBalance = balanceUse.value();
    in.usedCoins = coinsUse.value();
    in.coinToDinar = myCoins.value().coinToDinar.value_or(QStringLiteral("0"));
    in.couponValue = couponUse.value();
    in.loading = checkoutLoadsRunning();
    return in;
}

// Runs couponByCode and adds what its callers need: the snack bar for a failed check, and the rule
// that an accepted code must still be the one in the field.
QCoro::Task<bool> CartController::checkCode() {
    const QString code = couponController.value();
    auto checking = couponByCode();
    const bool accepted = co_await checking;
    if (const QString failure = couponFailure.value(); !failure.isEmpty()) {
        engine::showSnackBar(Translation::translate(failure), true);
        co_return false;
    }
    // A code changed while it was checked, or one refused, leaves no coupon to send.
    if (!accepted || couponController.value() != code) {
        if (!isApplied.value())
            couponId = QStringLiteral("0");
        co_return false;
    }
    co_return true;
}

void CartController::typeCoupon(const QString& typed) {
    couponController = typed;
    couponText = typed;
    // A changed code is not the coupon whose discount was shown: nothing of it is sent.
    couponId = QStringLiteral("0");
    // An applied discount is withdrawn at the first changed character.
    if (isApplied.value()) {
        isApplied = false;
        couponUse = QStringLiteral("0.00");
    }
    if (typed.isEmpty()) {
        isApplied = false;
        return;
    }
    // The check starts by itself only at the exact length of a code; shorter or longer text just
    // counts as not valid.
    if (typed.size() == couponCodeLength) {
        // The controller is a parameter and not a capture: parameters are copied into the
        // coroutine frame, while captures would die with the temporary lambda at the end of this
        // statement.
        engine::detach(this, [](std::shared_ptr<CartController> cart) -> QCoro::Task<> {
            auto checking = cart->checkCode();
            const bool valid = co_await checking;
            cart->isValidCoupon = valid;
        }(std::static_pointer_cast<CartController>(shared_from_this())));
        return;
    }
    isValidCoupon = false;
    isApplied = false;
}

bool CartController::isApplyingCoupon() {
    return m_applying.bindableRunning().value();
}

// True only when the coupon is applied at the end. Each await can let the user change things, so
// the outcome is judged on the state after it.
QCoro::Task<bool> CartController::applyCoupon() {
    auto self = shared_from_this();
    auto flight = m_applying.enter();
    if (!flight) {
        // The Apply running decides; this one applies nothing of its own.
        auto running = m_applying.lowered();
        co_await running;
        co_return isApplied.value();
    }
    if (couponController.value().isEmpty())
        co_return false;
    // With no first payment above 0 there is nothing to take a discount from.
    if (Amount::read(installments.value().firstPayNoPackage.value_or(QString())) <= Amount())
        co_return false;
    if (isApplied.value()) {
        engine::showSnackBar(translated("You already applied this coupon"), true);
        co_return false;
    }
    // A percentage is taken of what the loads tell: Apply waits for them.
    auto loads = checkoutLoad.lowered(checkoutKey);
    co_await loads;
    // A failed load leaves figures missing, so the discount is not worked out at all.
    if (checkoutLoad.state.value().isFailed()) {
        engine::showSnackBar(Translation::translate(checkoutLoad.state.value().failure), true);
        co_return false;
    }
    auto checking = checkCode();
    const bool valid = co_await checking;
    isValidCoupon = valid;
    if (!valid)
        co_return false;
    isApplied = true;
    couponNotApplied = false;
    const MyCoupons coupon = selectedCoupon.value();
    // Worked out from the figures as they stand now, with a missing amount read as "0".
    couponUse = checkout_amounts::couponValueOf(checkoutInputs(), coupon.isFixed,
                                                coupon.amount.value_or(QStringLiteral("0")));
    // The inputs are taken a second time on purpose: only now do they include the couponUse just
    // set, which this test judges.
    if (checkout_amounts::refusesCoupon(checkoutInputs())) {
        engine::showSnackBar(QStringLiteral("The coupon value is more than the required amount"), true);
        // The discount and the id are both undone. With couponId at "0", an order sent afterwards
        // carries no coupon.
        isApplied = false;
        couponNotApplied = true;
        couponUse = QStringLiteral("0.00");
        couponId = QStringLiteral("0");
        co_return false;
    }
    co_return true;
}

// Fills the field as if the code had been typed and checks it, but does not apply it. A later
// applyCoupon for the same code and option finds the remembered answer.
QCoro::Task<> CartController::pickCoupon(MyCoupons coupon) {
    auto self = shared_from_this();
    if (couponsLoading.value())
        co_return;
    if (Amount::read(installments.value().firstPayNoPackage.value_or(QString())) <= Amount()) {
        engine::showSnackBar(translated("Invalid coupon"), true);
        co_return;
    }
    // The former coupon is cleared before the check, so a refusal leaves no discount and no id
    // behind.
    isApplied = false;
    isValidCoupon = false;
    couponUse = QStringLiteral("0.00");
    couponId = QStringLiteral("0");
    const QString code = coupon.code.value_or(QString());
    couponController = code;
    couponText = code;
    // Holds the card's own data for now; if the code is accepted, couponByCode replaces it with
    // the coupon the server sent.
    selectedCoupon = coupon;
    auto checking = checkCode();
    const bool valid = co_await checking;
    isValidCoupon = valid;
}

void CartController::removeCoupon() {
    couponController = QString();
    couponUse = QStringLiteral("0.00");
    // orderBody reads "0.00" as no coupon, just like "0". The remembered answer stays, so entering
    // the same code again needs no new request.
    couponId = QStringLiteral("0.00");
    isValidCoupon = false;
    isApplied = false;
    couponNotApplied = false;
    couponText = QString();
}

// Opening one panel closes the other, so at most one is open; toggling the open one leaves both
// closed.
void CartController::toggleCheckoutPanel(bool balance) {
    if (balance) {
        showBalance = !showBalance.value();
        showCoins = false;
    } else {
        showCoins = !showCoins.value();
        showBalance = false;
    }
}

// True when a code stands in the field without being applied; the raised couponNotApplied carries
// the warning. An empty field or an applied coupon gives false and leaves that flag alone.
bool CartController::warnOfUnappliedCode() {
    if (isApplied.value() || couponController.value().isEmpty())
        return false;
    // A typed code is applied, or cleared, before paying.
    couponNotApplied = true;
    return true;
}
