#pragma once

#include <QWidget>

#include <memory>

class MyDrawerController;
class ProfileController;
class QAbstractButton;

// "/Profile": the student's photo, a row per step of the wizard and, while the server does not
// count the profile complete, "Complete information". It reloads the full profile as it opens.
class Profile : public QWidget {
    Q_OBJECT
public:
    explicit Profile(QWidget* parent = nullptr);
    ~Profile() override;

    QAbstractButton* completeButton() const { return m_complete; }

private:
    std::shared_ptr<ProfileController> m_controller;
    std::shared_ptr<MyDrawerController> m_drawer;
    QAbstractButton* m_complete = nullptr;
};
