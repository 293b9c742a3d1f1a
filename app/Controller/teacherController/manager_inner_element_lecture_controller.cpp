#include "Controller/teacherController/manager_inner_element_lecture_controller.h"

ManagerInnerElementLectureController::ManagerInnerElementLectureController() = default;

ManagerInnerElementLectureController::~ManagerInnerElementLectureController() = default;

void ManagerInnerElementLectureController::onInit() {
    elementNameEnController = QString();
    elementNameArController = QString();
    fileName = QString();
    filePath = QString();
    attach = false;
    isChecked = false;
}

void ManagerInnerElementLectureController::onClose() {
    // Nothing typed on one lecture page reaches the next one.
    elementNameEnController = QString();
    elementNameArController = QString();
    fileName = QString();
    filePath = QString();
    isChecked = false;
}
