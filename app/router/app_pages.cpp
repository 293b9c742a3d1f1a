/*
 * Joins the route lists of the app's areas into one table, and gives the binding that registers
 * the start-up controllers. Sign-in routes come first, then the areas in their listed order, which
 * the table keeps. Entries are moved in at the first call of routes(), and later calls share the
 * same vector.
 */
#include "router/app_pages.h"

#include "Controller/sign_in_controller.h"
#include "binding/sign_in_binding.h"
#include "binding/startup_binding.h"
#include "pages/Auth/auth_routes.h"
#include "pages/DrawerPages/Profile/profile_routes.h"
#include "pages/DrawerPages/Setting/setting_routes.h"
#include "pages/DrawerPages/help_routes.h"
#include "pages/Initial/startup_routes.h"
#include "pages/student/Cart/cart_routes.h"
#include "pages/student/Cart/checkout_routes.h"
#include "pages/student/CourseDetails/course_routes.h"
#include "pages/student/CourseDetails/sub_course_routes.h"
#include "pages/student/Quizze/quiz_routes.h"
#include "pages/student/home/home_routes.h"
#include "pages/student/notifications/discovery_routes.h"
#include "pages/student/search/search_routes.h"
#include "pages/student/see_all/see_all_routes.h"
#include "pages/teacher/lecture/lecture_routes.h"
#include "pages/teacher/quiz/quiz_editor_routes.h"
#include "pages/teacher/teacher_routes.h"

namespace {

std::vector<engine::RouteEntry> build() {
    std::vector<engine::RouteEntry> routes;
    // Called apart from the loop below because it takes a binding, while the functions listed
    // there share one type without parameters.
    for (engine::RouteEntry& route : authRoutes(bindingOf<SignInBinding>()))
        routes.push_back(std::move(route));
    // Each area's routes, one function an area.
    for (auto area : {startupRoutes, discoveryRoutes, seeAllRoutes, homeRoutes, searchRoutes, courseRoutes,
                      subCourseRoutes, quizRoutes, cartRoutes, checkoutRoutes, teacherRoutes, lectureRoutes,
                      quizEditorRoutes, settingRoutes, helpRoutes, profileRoutes})
        for (engine::RouteEntry& route : area())
            routes.push_back(std::move(route));
    return routes;
}

} // namespace

const std::vector<engine::RouteEntry>& AppPages::routes() {
    // A function's static is initialised once, even with several threads calling, so the returned
    // reference stays valid.
    static const std::vector<engine::RouteEntry> table = build();
    return table;
}

engine::Binding AppPages::initialBinding() {
    return [] {
        SignInBinding().dependencies();
        StartupBinding().dependencies();
    };
}
