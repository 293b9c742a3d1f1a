/*
 * Builds the one-entry route list for the cart page: its name, a factory for the widget, and its
 * binding.
 */
#include "pages/student/Cart/cart_routes.h"

#include "Controller/cart_controller.h"
#include "Controller/course_controller.h"
#include "binding/cart_binding.h"
#include "constants/route_names.h"
#include "pages/student/Cart/cart.h"

std::vector<engine::RouteEntry> cartRoutes() {
    return {
        {RouteName::cart, [] { return static_cast<QWidget*>(new Cart()); }, bindingOf<CartPageBinding>()},
    };
}
