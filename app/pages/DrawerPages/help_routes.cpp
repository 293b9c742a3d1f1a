#include "pages/DrawerPages/help_routes.h"

#include "constants/route_names.h"
#include "pages/DrawerPages/contact_us.h"
#include "pages/DrawerPages/favorites.h"
#include "pages/DrawerPages/help_center.h"

std::vector<engine::RouteEntry> helpRoutes() {
    return {
        {RouteName::favorites, [] { return static_cast<QWidget*>(new Favorites); }, {}},
        {RouteName::helpCenter, [] { return static_cast<QWidget*>(new HelpCenter); }, {}},
        {RouteName::contactUs, [] { return static_cast<QWidget*>(new ContactUs(false)); }, {}},
    };
}
