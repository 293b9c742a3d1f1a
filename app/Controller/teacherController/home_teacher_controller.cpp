#include "Controller/teacherController/home_teacher_controller.h"

HomeTeacherController::HomeTeacherController() = default;
HomeTeacherController::~HomeTeacherController() = default;
