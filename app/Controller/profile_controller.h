#pragma once

#include "engine/registry/controller.h"

#include <QProperty>
#include <QString>
#include <QStringList>

// The four-step profile wizard.
class ProfileController : public engine::Controller {
    Q_OBJECT

public:
    ProfileController();
    ~ProfileController() override;

    static constexpr int codeDigits = 8;
    // The verification code, one digit per field.
    QProperty<QStringList> codeDigitFields;
    QProperty<QString> uploadedImageUrl;
    QProperty<QString> pickedImagePath;
    QProperty<QString> email;

    // Empties every field of the wizard (at its start and after the account was deleted).
    void resetWizard();

protected:
    void onInit() override;
};
