#include "router/app_pages.h"

#include "pages/Initial/splash.h"

namespace {

std::vector<engine::RouteEntry> build() {
    std::vector<engine::RouteEntry> routes;
    routes.push_back({QStringLiteral("/Splash"), [] { return new Splash(); }, {}});
    return routes;
}

} // namespace

const std::vector<engine::RouteEntry>& AppPages::routes() {
    static const std::vector<engine::RouteEntry> table = build();
    return table;
}

engine::Binding AppPages::initialBinding() {
    // The sign-in binding, once the sign-in controller is part of the client.
    return {};
}
