/*
 * Maps the sub-course route to a page made without an id, which therefore loads
 * currentSubCourseId, and attaches CourseBinding to it.
 */
#include "pages/student/CourseDetails/sub_course_routes.h"

#include "Controller/course_controller.h"
#include "binding/course_binding.h"
#include "constants/route_names.h"
#include "pages/student/CourseDetails/sub_course_details.h"

std::vector<engine::RouteEntry> subCourseRoutes() {
    return {
        {RouteName::subCourseDetails, [] { return static_cast<QWidget*>(new SubCourseDetails); },
         bindingOf<CourseBinding>()},
    };
}
