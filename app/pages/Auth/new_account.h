#pragma once

#include "pages/Auth/auth_widgets.h"

#include <memory>

class QLineEdit;
class SignInController;

// "/Signup": the phone number that a one-time code is sent to. The route argument "false" asks for
// a registration code; anything else, or none, for a sign-in code.
class NewAccount : public auth::AuthPage {
    Q_OBJECT
public:
    explicit NewAccount(QWidget* parent = nullptr);
    ~NewAccount() override;

    bool isRegistration() const { return m_registration; }

private:
    bool validateForm();

    std::shared_ptr<SignInController> m_controller;
    bool m_registration;
    QLineEdit* m_phone;
    auth::FieldError* m_phoneError;
};
