#pragma once

#include "Controller/form_key.h"
#include "engine/async/in_flight.h"
#include "engine/registry/controller.h"
#include "models/number_history.h"

#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>
#include <functional>
#include <memory>

class AuthService;
class LocalStorageService;

// The state of the password sign-in page, the phone-number page, the code verification page and the
// registration form, which all work on the one registered instance, and the requests they start.
// Everything that follows a reply (session, navigation, server messages) happens in AuthService and
// the REST client; no exception leaves this controller.
class SignInController : public engine::Controller {
    Q_OBJECT

public:
    // `prefillSavedPassword` false: the password field stays empty at the start, whatever is saved
    // (the instance behind the registration form).
    explicit SignInController(bool prefillSavedPassword = true);
    ~SignInController() override;

    // The request operations; each ends its busy flag when its request has ended, and a call while
    // the same kind of request runs sends nothing.
    [[nodiscard]] QCoro::Task<> login();
    [[nodiscard]] QCoro::Task<> loginOtpSend();
    [[nodiscard]] QCoro::Task<> registerOtpSend();
    [[nodiscard]] QCoro::Task<> loginOtpVerify();
    [[nodiscard]] QCoro::Task<> registerOtpVerify();
    [[nodiscard]] QCoro::Task<> registerWithCode();
    void togglePasswordView();

    // The country code the code requests send: the chosen one, "+965" when none is chosen.
    QString countryCodeOrDefault() const;
    // The four digit fields, first to fourth, joined.
    QString enteredCode() const;

    std::shared_ptr<AuthService> authService;
    std::shared_ptr<LocalStorageService> localStorageService;

    // Text fields the pages bind to.
    QProperty<QString> phoneController;
    QProperty<QString> passwordController;
    QProperty<QString> phoneCodeController;
    QProperty<QString> firstNameController;
    QProperty<QString> fatherNameController;
    QProperty<QString> lastNameController;
    FormKey loginFormKey;
    FormKey otpFormKey;
    FormKey signUpFormKey;
    std::array<QProperty<QString>, 4> otpControllers;
    std::array<QProperty<bool>, 4> otpFilled{};

    QProperty<bool> isVerifying{false};
    QProperty<bool> isPasswordHidden{true};
    QProperty<bool> isLoading{false};
    QProperty<bool> isAutoVerifying{false};
    QProperty<QString> lastOtpDigit;
    QProperty<bool> savePassword{false};
    // The password field holds the saved password that onInit put there; the eye never shows it.
    QProperty<bool> passwordIsSaved{false};

protected:
    void onInit() override;
    void onClose() override;

private:
    void clearDigits();
    [[nodiscard]] QCoro::Task<> sendCode(bool isSignIn);
    [[nodiscard]] QCoro::Task<> verifyCode(bool isSignIn);

    bool m_prefillSavedPassword;
    engine::InFlight m_login;
    // Two: a sign-in code refused with 443 asks for the registration code while it still runs.
    engine::InFlight m_signInCode;
    engine::InFlight m_registrationCode;
    engine::InFlight m_verify;
    engine::InFlight m_register;
    QPropertyNotifier m_passwordEmptied;
};

// The phone numbers used on this device and whether a password was saved on it, as the start-up
// loaded them (MainController's number history); empty while no MainController is registered.
models::NumberHistory deviceNumberHistory();
