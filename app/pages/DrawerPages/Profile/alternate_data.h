#pragma once

#include "pages/DrawerPages/Profile/profile_step_parts.h"

class QComboBox;

// "/AlternateData", step 2: an alternate phone with its dial code (optional, checked only when
// typed), the country and the address.
class AlternateData : public profile_parts::StepPage {
    Q_OBJECT
public:
    explicit AlternateData(QWidget* parent = nullptr);

    QComboBox* countryBox() const { return m_countries; }

private:
    QComboBox* m_countries = nullptr;
};
