// What the cart controller reads again once a payment page has closed.
#include "Controller/cart_controller.h"

#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"

#include <QDebug>

#include <exception>

namespace {

// One load's failure is logged and does not keep the next from running.
template <class Load> [[nodiscard]] QCoro::Task<> logged(const char* what, Load load) {
    try {
        auto running = load();
        co_await running;
    } catch (const std::exception& error) {
        qInfo().noquote() << "after the payment:" << what << error.what();
    }
}

} // namespace

QCoro::Task<> CartController::reloadAfterPayment() {
    auto self = shared_from_this();
    // The home's cart count and bought marks, the cart itself, then the wallet.
    const std::shared_ptr<HomeController> home = registerOrKeep<HomeController>();
    auto homeLoad = logged("home", [home] { return home->getHome(true); });
    co_await homeLoad;
    if (isClosed())
        co_return;
    auto cartLoad = logged("cart", [this] { return getCart(true); });
    co_await cartLoad;
    if (isClosed())
        co_return;
    unmarkWhatLeftTheCart(); // the course pages held under this one
    auto balanceLoad = logged("balance", [this] { return getMyBalance(); });
    co_await balanceLoad;
}
