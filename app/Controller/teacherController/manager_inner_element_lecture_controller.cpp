#include "Controller/teacherController/manager_inner_element_lecture_controller.h"

ManagerInnerElementLectureController::ManagerInnerElementLectureController() = default;

ManagerInnerElementLectureController::~ManagerInnerElementLectureController() = default;

void ManagerInnerElementLectureController::onInit() {
    nameController = QString();
    arabicNameController = QString();
    fileName = QString();
    filePath = QString();
    attach = false;
    isChecked = false;
}

void ManagerInnerElementLectureController::onClose() {
    // Nothing typed on one lecture page reaches the next one.
    nameController = QString();
    arabicNameController = QString();
    fileName = QString();
    filePath = QString();
    isChecked = false;
}
