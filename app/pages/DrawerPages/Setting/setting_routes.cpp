#include "pages/DrawerPages/Setting/setting_routes.h"

#include "constants/route_names.h"
#include "pages/DrawerPages/Setting/setting.h"

std::vector<engine::RouteEntry> settingRoutes() {
    // MyDrawerController lives for the process (the start-up registers it): no binding.
    return {
        {RouteName::setting, [] { return static_cast<QWidget*>(new Setting(false)); }, {}},
    };
}
