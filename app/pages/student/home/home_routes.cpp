/*
 * Supplies a single table entry whose builder makes a new, parentless HomePage and which carries
 * the CourseBinding.
 */
#include "pages/student/home/home_routes.h"

#include "Controller/course_controller.h"
#include "binding/course_binding.h"
#include "constants/route_names.h"
#include "pages/student/home/home_page.h"

std::vector<engine::RouteEntry> homeRoutes() {
    return {
        {RouteName::home, [] { return static_cast<QWidget*>(new HomePage()); }, bindingOf<CourseBinding>()},
    };
}
