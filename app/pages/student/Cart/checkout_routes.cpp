#include "pages/student/Cart/checkout_routes.h"

#include "Controller/cart_controller.h"
#include "binding/cart_binding.h"
#include "constants/route_names.h"
#include "pages/student/Cart/confirmation.h"
#include "pages/student/Cart/installment_pay.h"
#include "pages/student/Cart/installments_page.h"

std::vector<engine::RouteEntry> checkoutRoutes() {
    return {
        // No binding: the cart's controller is registered by the pages before it.
        {RouteName::installmentsPage, [] { return static_cast<QWidget*>(new InstallmentsPage()); }, {}},
        {RouteName::confirmation, [] { return static_cast<QWidget*>(new Confirmation()); }, {}},
        // The billing pages come here without the cart.
        {RouteName::installmentPay, [] { return static_cast<QWidget*>(new InstallmentPay()); },
         bindingOf<CartBinding>()},
    };
}
