#pragma once

#include "pages/DrawerPages/Profile/profile_step_parts.h"

// "/BasicInformation", step 1: the photo, the names, the phone with its dial code, the e-mail and,
// unless the home's redirect is done, the three category levels.
class BasicInformation : public profile_parts::StepPage {
    Q_OBJECT
public:
    explicit BasicInformation(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillLevels();

    QWidget* m_levels = nullptr;
};
