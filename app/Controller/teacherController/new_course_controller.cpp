#include "Controller/teacherController/new_course_controller.h"

NewCourseController::NewCourseController() = default;

NewCourseController::~NewCourseController() = default;
