#include "Controller/teacherController/course_teacher_controller.h"

CourseTeacherController::CourseTeacherController() = default;

CourseTeacherController::~CourseTeacherController() = default;
