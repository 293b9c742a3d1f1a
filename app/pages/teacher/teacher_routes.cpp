#include "pages/teacher/teacher_routes.h"

#include "Controller/teacherController/home_teacher_controller.h"
#include "binding/home_teacher_controller_binding.h"
#include "constants/route_names.h"
#include "pages/teacher/home_page_teacher.h"
#include "pages/teacher/see_all_teacher.h"

std::vector<engine::RouteEntry> teacherRoutes() {
    return {
        {RouteName::homePageTeacher, [] { return static_cast<QWidget*>(new HomePageTeacher()); },
         bindingOf<HomeTeacherControllerBinding>()},
        // The breadcrumbs return to an open list by this name; one opened anew keeps the last title and mode.
        {RouteName::seeAllTeacher,
         [] { return static_cast<QWidget*>(new SeeAllTeacher(std::nullopt, std::nullopt)); },
         bindingOf<HomeTeacherControllerBinding>()},
    };
}
