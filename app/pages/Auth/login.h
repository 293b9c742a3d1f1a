#pragma once

#include "pages/Auth/auth_widgets.h"

#include <QProperty>

#include <memory>

class QCheckBox;
class QLineEdit;
class SignInController;

// "/Login": sign-in with phone number and password, and the way to the two one-time-code flows.
// The route argument true hides the back arrow.
class Login : public auth::AuthPage {
    Q_OBJECT
public:
    explicit Login(QWidget* parent = nullptr);
    ~Login() override;

    QProperty<bool> showNumbers{false};

private:
    bool validateForm();

    std::shared_ptr<SignInController> m_controller;
    QLineEdit* m_phone;
    QLineEdit* m_password;
    auth::FieldError* m_phoneError;
    auth::FieldError* m_passwordError;
};
