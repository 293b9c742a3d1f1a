#include "Controller/course_controller.h"

// Placeholder bodies until the cart and favourite flags land.
QCoro::Task<> CourseController::getCourseDetails(qint64) {
    co_return;
}

void CourseController::updateCourseCart(qint64) {}
void CourseController::updateCourseDet() {}
void CourseController::updateCourseAfterRemove() {}
void CourseController::updateSubCourseCart(qint64, int) {}
void CourseController::updateSubDetCart() {}
void CourseController::updatsubAtt(int) {}
void CourseController::updateLecture(qint64, int, bool, int) {}
void CourseController::updateLectureDet(int) {}
void CourseController::updateFav(const QString&, int) {}
