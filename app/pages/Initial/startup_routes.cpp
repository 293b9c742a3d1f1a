#include "pages/Initial/startup_routes.h"

#include "binding/lazy_binding.h"
#include "binding/startup_binding.h"
#include "constants/route_names.h"
#include "pages/Initial/initial_settings.h"
#include "pages/Initial/splash.h"
#include "pages/Initial/versioning.h"

std::vector<engine::RouteEntry> startupRoutes() {
    return {
        {RouteName::initialSettings,
         [] {
             // The profile passes the step to start at (0, 1 or 2).
             const QVariant argument = engine::navigator().arguments();
             const int step = argument.typeId() == QMetaType::Int ? argument.toInt() : -1;
             return static_cast<QWidget*>(new InitialSettings(false, step));
         },
         {}},
        {RouteName::splash, [] { return static_cast<QWidget*>(new Splash()); }, bindingOf<StartupBinding>()},
        {RouteName::versioning, [] { return static_cast<QWidget*>(new Versioning()); }, {}},
    };
}
