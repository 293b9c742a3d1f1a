/*
 * Lists the routes of the profile page and its wizard steps, each with a function that builds its
 * page.
 */
#include "pages/DrawerPages/Profile/profile_routes.h"

#include "constants/route_names.h"
#include "pages/DrawerPages/Profile/alternate_data.h"
#include "pages/DrawerPages/Profile/basic_information.h"
#include "pages/DrawerPages/Profile/date_of_birth.h"
#include "pages/DrawerPages/Profile/interests.h"
#include "pages/DrawerPages/Profile/profile.h"

// A page is constructed only when its function is called, so building the list runs no page code.
// Each call makes a new page without a parent, which leaves ownership to the caller.
std::vector<engine::RouteEntry> profileRoutes() {
    // The drawer and profile controllers live for the process (the start-up registers them).
    return {
        {RouteName::profile, [] { return static_cast<QWidget*>(new Profile); }, {}},
        {RouteName::basicInformation, [] { return static_cast<QWidget*>(new BasicInformation); }, {}},
        {RouteName::alternateData, [] { return static_cast<QWidget*>(new AlternateData); }, {}},
        {RouteName::dateOfBirth, [] { return static_cast<QWidget*>(new DateOfBirth); }, {}},
        {RouteName::interests, [] { return static_cast<QWidget*>(new Interests); }, {}},
    };
}
