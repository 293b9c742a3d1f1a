#include "Controller/teacherController/new_course_controller.h"

#include "Controller/teacherController/home_teacher_controller.h"
#include "engine/registry/registry.h"

NewCourseController::NewCourseController() {
    if (engine::registry().isRegistered<HomeTeacherController>())
        homeTeacherController = engine::registry().find<HomeTeacherController>();
}

NewCourseController::~NewCourseController() = default;
