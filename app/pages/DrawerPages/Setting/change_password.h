#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

namespace auth {
class EyeButton;
}
class MyDrawerController;
class QAbstractButton;
class QLabel;
class QLineEdit;

// The sheet behind "Change password": the old password and the new one twice, each hidden until its
// eye is pressed. The texts live here and go with the sheet; "Save" hands them to the drawer
// controller, which checks them and sends the change. Messages come under the fields.
class ChangePassword : public QWidget {
    Q_OBJECT
public:
    explicit ChangePassword(QWidget* parent = nullptr);
    ~ChangePassword() override;

    enum Field { Old, New, Confirm };
    QLineEdit* field(Field which) const { return m_fields[which]; }
    QLabel* error(Field which) const { return m_errors[which]; }
    auth::EyeButton* eye(Field which) const { return m_eyes[which]; }
    QAbstractButton* saveButton() const { return m_save; }
    // Why the last change did not go through (a lost connection); hidden otherwise.
    QLabel* failure() const { return m_failure; }

private:
    [[nodiscard]] QCoro::Task<> save();

    std::shared_ptr<MyDrawerController> m_drawer;
    QLineEdit* m_fields[3];
    QLabel* m_errors[3];
    auth::EyeButton* m_eyes[3];
    QAbstractButton* m_save;
    QLabel* m_failure;
};
