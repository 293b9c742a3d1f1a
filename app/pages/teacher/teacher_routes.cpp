#include "pages/teacher/teacher_routes.h"

#include "Controller/teacherController/active_class_controller.h"
#include "Controller/teacherController/billing_teacher_controller.h"
#include "Controller/teacherController/chat_teacher_controller.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "Controller/teacherController/manager_inner_element_lecture_controller.h"
#include "Controller/teacherController/new_course_controller.h"
#include "Controller/teacherController/notification_teacher_controller.h"
#include "binding/active_class_controller_binding.h"
#include "binding/billing_teacher_controller_binding.h"
#include "binding/chat_teacher_binding.h"
#include "binding/home_teacher_controller_binding.h"
#include "binding/new_course_binding.h"
#include "binding/notification_controller_binding.h"
#include "constants/route_names.h"
#include "pages/teacher/activeCourse/active_class_details.h"
#include "pages/teacher/activeCourse/active_class_members.h"
#include "pages/teacher/activeCourse/new_active_course.h"
#include "pages/teacher/billing/billing_teacher.h"
#include "pages/teacher/chat/chat_page.h"
#include "pages/teacher/course/details_course.h"
#include "pages/teacher/course/new_course.h"
#include "pages/teacher/home_page_teacher.h"
#include "pages/teacher/notification_center.h"
#include "pages/teacher/see_all_teacher.h"
#include "pages/teacher/subCourse/details_sub_course.h"

std::vector<engine::RouteEntry> teacherRoutes() {
    return {
        {RouteName::homePageTeacher, [] { return static_cast<QWidget*>(new HomePageTeacher()); },
         bindingOf<HomeTeacherControllerBinding>()},
        // The breadcrumbs return to an open list by this name; one opened anew keeps the last title and mode.
        {RouteName::seeAllTeacher,
         [] { return static_cast<QWidget*>(new SeeAllTeacher(std::nullopt, std::nullopt)); },
         bindingOf<HomeTeacherControllerBinding>()},
        // Without an argument: the teacher's current course and term (teacherCourseId, teacherSubCourseId).
        {RouteName::detailsCourse, [] { return static_cast<QWidget*>(new DetailsCourse()); },
         bindingOf<HomeTeacherControllerBinding>()},
        {RouteName::detailsSubCourse, [] { return static_cast<QWidget*>(new DetailsSubCourse()); },
         bindingOf<HomeTeacherControllerBinding>()},
        // [true]: a new course; [false, course]: an edit of that Courses record (without one, a new course).
        {RouteName::newCourse,
         [] {
             const QVariantList arguments = engine::navigator().arguments().toList();
             const QVariant record = arguments.value(1);
             const bool edit = !arguments.value(0).toBool() && record.canConvert<models::courses::Courses>();
             return static_cast<QWidget*>(new NewCourse(!edit, edit ? record.value<models::courses::Courses>()
                                                                    : models::courses::Courses()));
         },
         bindingOf<NewCourseBinding>()},
        // The paid classes. [true]: a new class; [false, id]: an edit of the class with that id.
        {RouteName::newActiveCourse,
         [] {
             const QVariantList arguments = engine::navigator().arguments().toList();
             const bool edit = !arguments.value(0).toBool() && arguments.value(1).isValid();
             return static_cast<QWidget*>(
                 new NewActiveCourse(edit ? std::optional(arguments.value(1).toLongLong()) : std::nullopt));
         },
         bindingOf<ActiveClassControllerBinding>()},
        // [class id, opened from the full list of classes].
        {RouteName::activeClassDetails,
         [] {
             const QVariantList arguments = engine::navigator().arguments().toList();
             return static_cast<QWidget*>(
                 new ActiveClassDetails(arguments.value(0).toLongLong(), arguments.value(1).toBool()));
         },
         bindingOf<ActiveClassControllerBinding>()},
        // [0] the whole class, [1, place] one session; over the details page, whose controller it reads.
        {RouteName::activeClassMembers,
         [] { return ActiveClassMembers::fromArguments(engine::navigator().arguments()); },
         {}},
        {RouteName::notificationCenter, [] { return static_cast<QWidget*>(new NotificationCenter()); },
         bindingOf<NotificationControllerBinding>()},
        {RouteName::chatPage, [] { return static_cast<QWidget*>(new ChatPage()); },
         bindingOf<ChatTeacherBinding>()},
        // [tab]: the tab shown once the lists are in (0 paid classes, 1 courses, 2 pay links).
        {RouteName::billingTeacher,
         [] {
             return static_cast<QWidget*>(
                 new BillingTeacher(engine::navigator().arguments().toList().value(0).toInt()));
         },
         bindingOf<BillingTeacherControllerBinding>()},
    };
}
