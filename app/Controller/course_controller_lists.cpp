#include "Controller/course_controller.h"

// Placeholder bodies until the catalogue lists land.
QCoro::Task<> CourseController::getCourses(int, bool) {
    co_return;
}

QCoro::Task<> CourseController::getPackages(int) {
    co_return;
}
