// What the cart controller reads again once a payment page has closed.
#include "Controller/cart_controller.h"

#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "utils/balance_panel_amounts.h"

#include <QDebug>

#include <algorithm>
#include <exception>

using checkout_amounts::Amount;

namespace {

constexpr qint64 micros = 1000000;
constexpr qint64 hundredth = micros / 100;

// One load's failure is logged and does not keep the next from running.
template <class Load> [[nodiscard]] QCoro::Task<> logged(const char* what, Load load) {
    try {
        auto running = load();
        co_await running;
    } catch (const std::exception& error) {
        qInfo().noquote() << "after the payment:" << what << error.what();
    }
}

// The amounts as the balance panel stores them: the balance as its shortest decimal and its slider
// in KD, the coins as a whole number; "0.00" for nothing.
QString balanceText(Amount a) {
    return a == Amount() ? QStringLiteral("0.00") : a.shortest();
}
double balancePosition(Amount a) {
    return double(a.rounded2().micros() / hundredth) / 100.0;
}
QString coinsText(qint64 coins) {
    return coins == 0 ? QStringLiteral("0.00") : QString::number(coins);
}

} // namespace

void CartController::paymentPageLeft(bool paid) {
    paymentNotTaken = !paid;
    engine::detach(this, reloadAfterPayment());
}

QCoro::Task<> CartController::reloadAfterPayment() {
    auto self = shared_from_this();
    // The checkout takes no payment on figures that are being read again.
    balanceLoading = true;
    coinsLoading = true;
    const auto ending = engine::finalStep([this] {
        settleFiguresAfterPayment();
        balanceLoading = false;
        coinsLoading = false;
    });
    // The home's cart count and bought marks, the cart and its plans, then the wallet and the coins.
    const std::shared_ptr<HomeController> home = registerOrKeep<HomeController>();
    auto homeLoad = logged("home", [home] { return home->getHome(true); });
    co_await homeLoad;
    if (isClosed())
        co_return;
    auto cartReload = logged("cart", [this] { return getCart(true); });
    co_await cartReload;
    if (isClosed())
        co_return;
    unmarkWhatLeftTheCart(); // the course pages held under this one
    auto plansReload =
        logged("plans", [this] { return getInstallments(installmentOptionId.value(), false); });
    co_await plansReload;
    if (isClosed())
        co_return;
    auto balanceLoad = logged("balance", [this] { return getMyBalance(); });
    co_await balanceLoad;
    if (isClosed())
        co_return;
    auto coinsLoad = logged("coins", [this] { return getMyCoins(); });
    co_await coinsLoad;
}

void CartController::settleFiguresAfterPayment() {
    if (m_paidCartOrder) {
        const QList<models::Installment>& list = installments.value().installments;
        const models::Installment first = list.isEmpty() ? models::Installment() : list.first();
        const QString amount = first.total.value_or(QStringLiteral("0"));
        if (Amount::read(amount) != Amount::read(amountToPay.value())) {
            // A percentage was taken of the amount before: the coupon is applied again or not at all.
            couponId = QStringLiteral("0");
            couponUse = QStringLiteral("0.00");
            couponController = QString();
            couponText = QString();
            isValidCoupon = false;
            isApplied = false;
            couponNotApplied = false;
        }
        amountToPay = amount;
        totalNoDebts = first.totalNoDebts.value_or(QStringLiteral("0"));
        totalDebts = first.totalDebts.value_or(QStringLiteral("0"));
    }
    balance_panel::Figures in;
    in.amountToPay = amountToPay.value();
    in.debtsTotal = totalDebts.value();
    in.totalNoDebts = totalNoDebts.value();
    in.couponValue = couponUse.value();
    in.walletBalance = walletBalance.value();
    const models::Mycoins held = myCoins.value();
    in.coinToDinar = held.coinToDinar.value_or(QStringLiteral("0"));
    in.coins = held.coins.value_or(0);
    // First what the wallet and the coins hold, then the caps of the payment on those.
    const Amount wallet = std::max(Amount::read(walletBalance.value()), Amount());
    Amount balance = std::min(Amount::read(balanceUse.value()), wallet);
    qint64 coins = std::min(Amount::read(coinsUse.value()).micros() / micros, std::max<qint64>(in.coins, 0));
    in.usedCoins = coinsText(coins);
    balance = std::clamp(balance, Amount(), std::max(balance_panel::balanceMax(in), Amount()));
    in.usedBalance = balanceText(balance);
    coins = std::clamp<qint64>(coins, 0, std::max<qint64>(balance_panel::coinsMax(in), 0));
    if (balance < Amount::read(balanceUse.value()) || balancePosition(balance) < balanceSliderValue.value()) {
        balanceUse = balanceText(balance);
        balanceSliderValue = balancePosition(balance);
    }
    if (Amount::fromMicros(coins * micros) < Amount::read(coinsUse.value()) ||
        double(coins) < coinsSliderValue.value()) {
        coinsUse = coinsText(coins);
        coinsSliderValue = double(coins);
    }
}
