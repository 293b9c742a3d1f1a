#include "Controller/profile_controller.h"

ProfileController::ProfileController() = default;
ProfileController::~ProfileController() = default;

void ProfileController::onInit() {
    resetWizard();
}

void ProfileController::resetWizard() {
    QStringList empty;
    for (int i = 0; i < codeDigits; ++i)
        empty.append(QString());
    codeDigitFields = empty;
    uploadedImageUrl = QString();
    pickedImagePath = QString();
    email = QString();
}
