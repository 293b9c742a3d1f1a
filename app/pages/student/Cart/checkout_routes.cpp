#include "pages/student/Cart/checkout_routes.h"

#include "constants/route_names.h"
#include "pages/student/Cart/installments_page.h"

std::vector<engine::RouteEntry> checkoutRoutes() {
    return {
        // No binding: the cart's controller is registered by the pages before it.
        {RouteName::installmentsPage, [] { return static_cast<QWidget*>(new InstallmentsPage()); }, {}},
    };
}
