#pragma once

#include <QWidget>

#include <memory>

class ProfileController;
class QAbstractButton;

// The gender sheet: "Male" and "Female", the profile's current one marked. A choice sets the
// profile controller's gender (1 or 2) and closes the sheet with it.
class SelectGender : public QWidget {
    Q_OBJECT
public:
    explicit SelectGender(QWidget* parent = nullptr);
    ~SelectGender() override;

    QAbstractButton* row(int gender) const;

private:
    std::shared_ptr<ProfileController> m_controller;
};
