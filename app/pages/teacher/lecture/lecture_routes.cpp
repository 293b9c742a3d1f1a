/*
 * Supplies the route entry that opens the teacher's lecture page, reading the navigator's argument
 * only when the page is built.
 */
#include "pages/teacher/lecture/lecture_routes.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/manager_inner_element_lecture_controller.h"
#include "Controller/teacherController/upload_worker.h"
#include "binding/manager_inner_element_lecture_controller_binding.h"
#include "constants/route_names.h"
#include "pages/teacher/lecture/details_lecture.h"

std::vector<engine::RouteEntry> lectureRoutes() {
    return {
        {RouteName::detailsLecture,
         [] {
             const QVariant argument = engine::navigator().arguments();
             std::optional<qint64> id;
             bool isNumber = false;
             // QVariant also converts numeric text, so "42" gives 42 just as the number does; an
             // argument that fails to convert leaves id empty instead of passing on 0.
             const qint64 value = argument.toLongLong(&isNumber);
             if (argument.isValid() && isNumber)
                 id = value;
             return static_cast<QWidget*>(new DetailsLecture(id));
         },
         bindingOf<ManagerInnerElementLectureControllerBinding>()},
    };
}
