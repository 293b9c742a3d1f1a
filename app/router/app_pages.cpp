#include "router/app_pages.h"

#include "Controller/sign_in_controller.h"
#include "binding/sign_in_binding.h"
#include "pages/Auth/auth_routes.h"
#include "pages/Initial/startup_routes.h"
#include "pages/student/search/search_routes.h"

namespace {

std::vector<engine::RouteEntry> build() {
    std::vector<engine::RouteEntry> routes;
    for (engine::RouteEntry& route : authRoutes(bindingOf<SignInBinding>()))
        routes.push_back(std::move(route));
    for (engine::RouteEntry& route : startupRoutes())
        routes.push_back(std::move(route));
    for (engine::RouteEntry& route : searchRoutes())
        routes.push_back(std::move(route));
    return routes;
}

} // namespace

const std::vector<engine::RouteEntry>& AppPages::routes() {
    static const std::vector<engine::RouteEntry> table = build();
    return table;
}

engine::Binding AppPages::initialBinding() {
    return bindingOf<SignInBinding>();
}
