#pragma once

#include "pages/Auth/auth_widgets.h"

#include <memory>

class QLineEdit;
class SignInController;

// "/SignUpForm": the names and the password of a new account, after its number was verified.
class SignUpForm : public auth::AuthPage {
    Q_OBJECT
public:
    explicit SignUpForm(QWidget* parent = nullptr);
    ~SignUpForm() override;

private:
    bool validateForm();

    std::shared_ptr<SignInController> m_controller;
    struct Field {
        QString labelKey;
        QLineEdit* edit;
        auth::FieldError* error;
    };
    QList<Field> m_names;
    QLineEdit* m_password;
    auth::FieldError* m_passwordError;
};
