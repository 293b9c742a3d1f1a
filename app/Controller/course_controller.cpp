/*
 * Starts the course page on its first tab at initialisation.
 */
#include "Controller/course_controller.h"

CourseController::CourseController() = default;
CourseController::~CourseController() = default;

void CourseController::onInit() {
    tabIndex = 0;
}
