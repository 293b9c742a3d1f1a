/*
 * Maps four route names to functions that make their pages. Each call returns a new page without a
 * parent, so the receiver must take ownership, and no page state carries over between openings.
 */
#include "pages/DrawerPages/help_routes.h"

#include "constants/route_names.h"
#include "pages/DrawerPages/contact_us.h"
#include "pages/DrawerPages/favorites.h"
#include "pages/DrawerPages/help_center.h"
#include "pages/DrawerPages/qr_scan.h"

std::vector<engine::RouteEntry> helpRoutes() {
    return {
        {RouteName::favorites, [] { return static_cast<QWidget*>(new Favorites); }, {}},
        {RouteName::helpCenter, [] { return static_cast<QWidget*>(new HelpCenter); }, {}},
        {RouteName::qrScan, [] { return static_cast<QWidget*>(new QRScan); }, {}},
        {RouteName::contactUs, [] { return static_cast<QWidget*>(new ContactUs(false)); }, {}},
    };
}
