/*
 * Pairs two route names with page factories and the course binding; the arguments are read when a
 * factory runs, not when the table is built.
 */
#include "pages/student/CourseDetails/course_routes.h"

#include "Controller/course_controller.h"
#include "binding/course_binding.h"
#include "constants/route_names.h"
#include "pages/student/CourseDetails/course_details.h"
#include "pages/student/CourseDetails/lecture_details.h"

std::vector<engine::RouteEntry> courseRoutes() {
    return {
        {RouteName::courseDetails,
         [] {
             CourseDetails::Options options;
             bool whole = false;
             const qint64 id = engine::navigator().arguments().toLongLong(&whole);
             // Only a whole number becomes the course id: 12 opens course 12, while "12a" leaves
             // courseId unset.
             if (whole)
                 options.courseId = id;
             return static_cast<QWidget*>(new CourseDetails(options));
         },
         bindingOf<CourseBinding>()},
        // The lecture of `currentLectureId`.
        {RouteName::lectureDetails, [] { return static_cast<QWidget*>(new LectureDetails()); },
         bindingOf<CourseBinding>()},
    };
}
