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
             // The profile passes the step to start at (0, 1 or 2), alone or as "step" of a map
             // with "fromProfile", which returns to the profile's step once the choice is stored.
             const QVariant argument = engine::navigator().arguments();
             const QVariantMap map = argument.toMap();
             const QVariant stepArgument = map.isEmpty() ? argument : map.value(QStringLiteral("step"));
             const int step = stepArgument.typeId() == QMetaType::Int ? stepArgument.toInt() : -1;
             const bool fromProfile = map.value(QStringLiteral("fromProfile")).toBool();
             return static_cast<QWidget*>(new InitialSettings(fromProfile, step));
         },
         {}},
        {RouteName::splash, [] { return static_cast<QWidget*>(new Splash()); }, bindingOf<StartupBinding>()},
        {RouteName::versioning, [] { return static_cast<QWidget*>(new Versioning()); }, {}},
    };
}
