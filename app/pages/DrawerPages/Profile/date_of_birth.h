#pragma once

#include "pages/DrawerPages/Profile/profile_step_parts.h"

#include <QDate>

// "/DateOfBirth", step 3: the birthday, chosen among past days starting on the stored one, and
// the gender.
class DateOfBirth : public profile_parts::StepPage {
    Q_OBJECT
public:
    explicit DateOfBirth(QWidget* parent = nullptr);

    QAbstractButton* birthdayBox() const { return m_birthday; }
    QAbstractButton* genderBox() const { return m_gender; }
    // What the birthday box says for `birthday`.
    static QString birthdayLabel(const std::optional<QDate>& birthday);
    // The days the picker offers: a hundred years back to yesterday.
    static QDate earliestDay();
    static QDate latestDay();

private:
    void pickBirthday();

    QAbstractButton* m_birthday = nullptr;
    QAbstractButton* m_gender = nullptr;
};
