#pragma once

#include "pages/DrawerPages/Profile/profile_step_parts.h"

class QLabel;
class QPlainTextEdit;

// "/Interests", step 4: the "About Me" text with its length, saved whole.
class Interests : public profile_parts::StepPage {
    Q_OBJECT
public:
    explicit Interests(QWidget* parent = nullptr);

    QPlainTextEdit* bioField() const { return m_bio; }
    QLabel* counter() const { return m_counter; }

private:
    QPlainTextEdit* m_bio = nullptr;
    QLabel* m_counter = nullptr;
};
