/*
 * Drives password sign-in, code sending, code checking and registration on one set of form fields.
 * Each request takes the same path: enter its in-flight guard, raise a busy flag, await the auth
 * service, lower the flag, then show a failure as a snack bar. Sending and checking a code both
 * read the phone fields, whereas the final registration takes the code and number from local
 * storage, so they must have been stored there before it runs.
 */
#include "Controller/sign_in_controller.h"

#include "Controller/main_controller.h"
#include "constants/app_state.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "services/auth_service.h"
#include "services/local_storage_service.h"
#include "services/network_service/api_exception.h"
#include "services/service_locator.h"
#include "utils/validator.h"

namespace {

const QString defaultCountryCode = QStringLiteral("+965");

// The text of a failure as the user sees it.
QString failureText(std::exception_ptr failure) {
    // Rethrowing the stored exception lets the handlers below pick the text by its type.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& error) {
        return error.toString();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Something went wrong");
    }
}

void showFailure(std::exception_ptr failure) {
    // Shown only: a server's text may quote what was sent.
    engine::showSnackBar(failureText(failure), true);
}

// A value that is missing or not a string comes back empty, which lets registerWithCode test all
// three of its stored values with isEmpty alone.
QString storedText(const LocalStorageService& storage, const QString& key) {
    const QVariant value = storage.getFromDisk(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

models::NumberHistory deviceNumberHistory() {
    engine::Registry& registry = engine::registry();
    if (!registry.isRegistered<MainController>())
        return {};
    return registry.find<MainController>()->numberHistory.value();
}

SignInController::SignInController(bool prefillSavedPassword)
    : authService(locator.get<AuthService>())
    , localStorageService(locator.get<LocalStorageService>())
    , m_prefillSavedPassword(prefillSavedPassword) {
    // The notifier object is kept in a member because the subscription ends when it is destroyed.
    // It ties the flag to the text: once the field is emptied, whatever is typed next no longer
    // counts as the saved password.
    m_passwordEmptied = passwordController.addNotifier([this] {
        if (passwordController.value().isEmpty())
            passwordIsSaved = false;
    });
}

SignInController::~SignInController() = default;

// Starts from blank fields with the default country code, then fills in the saved password only if
// this instance allows it, one is held and the device history says so.
void SignInController::onInit() {
    phoneCodeController = defaultCountryCode;
    clearDigits();
    fatherNameController = QString();
    lastNameController = QString();
    passwordController = QString();
    phoneController = QString();
    firstNameController = QString();
    if (!m_prefillSavedPassword || savedPassword.value().isEmpty())
        return;
    // Without a MainController the history is empty; its absent flag then reads as an empty text,
    // not "1", and the password field stays blank.
    const models::NumberHistory history = deviceNumberHistory();
    if (history.savedPassword.value_or(QString()) != QStringLiteral("1"))
        return;
    savePassword = true;
    passwordController = savedPassword.value();
    // Set after the fields were blanked above, because emptying a filled password field resets
    // this flag through the notifier.
    passwordIsSaved = true;
}

void SignInController::onClose() {
    clearDigits();
    fatherNameController = QString();
    lastNameController = QString();
    phoneCodeController = QString();
    passwordController = QString();
    phoneController = QString();
    firstNameController = QString();
}

void SignInController::clearDigits() {
    for (auto& digit : otpControllers)
        digit = QString();
}

// Only the code requests use this fallback; login sends the chosen country code as it stands.
QString SignInController::countryCodeOrDefault() const {
    const QString code = phoneCodeController.value();
    return code.isEmpty() ? defaultCountryCode : code;
}

// An empty field adds nothing and leaves no gap: the digits 1, 2, 3 and an empty last field give
// "123".
QString SignInController::enteredCode() const {
    QString code;
    for (const auto& digit : otpControllers)
        code += digit.value();
    return code;
}

void SignInController::togglePasswordView() {
    // The saved password is never shown: showing starts from an empty field.
    if (passwordIsSaved.value() && isPasswordHidden.value())
        passwordController = QString();
    // Emptying the field above has also cleared passwordIsSaved, so text typed afterwards survives
    // further toggles.
    isPasswordHidden = !isPasswordHidden.value();
}

QCoro::Task<> SignInController::login() {
    auto self = shared_from_this();
    // Held in a local until the coroutine ends, which keeps a second login out for the whole
    // request, failure included.
    auto flight = m_login.enter();
    if (!flight || !loginFormKey.validate())
        co_return;
    isLoading = true;
    // The inputs are copied before the await, so edits made while the request runs do not alter
    // what is sent.
    const QString phone = phoneController.value();
    const QString code = phoneCodeController.value();
    const QString typed = passwordController.value();
    const QString password = typed.isEmpty() ? QStringLiteral("-") : typed;
    // The exception is stored and not handled in the catch block, so that success and failure both
    // lower the busy flag first and the message comes after it.
    std::exception_ptr failure;
    try {
        auto signingIn = authService->loginWithPhoneNumber(password, phone, code, savePassword.value());
        co_await signingIn;
    } catch (...) {
        failure = std::current_exception();
    }
    isLoading = false;
    if (failure)
        showFailure(failure);
}

QCoro::Task<> SignInController::loginOtpSend() {
    return sendCode(true);
}

QCoro::Task<> SignInController::registerOtpSend() {
    return sendCode(false);
}

QCoro::Task<> SignInController::sendCode(bool isSignIn) {
    auto self = shared_from_this();
    // Each kind of code request has its own guard, so one kind can start while the other is still
    // running.
    auto flight = (isSignIn ? m_signInCode : m_registrationCode).enter();
    if (!flight)
        co_return;
    // Digits of an earlier code are dropped even when the number turns out invalid and nothing is
    // sent.
    clearDigits();
    const QString phone = phoneController.value();
    const QString code = countryCodeOrDefault();
    // The page's form shows its messages; without the page the number is still checked, so that no
    // request ever goes out without one.
    if (otpFormKey.validate() && !Validator::validatePhone(phone, code)) {
        isLoading = true;
        std::exception_ptr failure;
        try {
            auto sending =
                isSignIn ? authService->loginOtpSend(phone, code) : authService->registerOtpSend(phone, code);
            co_await sending;
        } catch (...) {
            failure = std::current_exception();
        }
        isLoading = false;
        if (failure)
            showFailure(failure);
    }
}

QCoro::Task<> SignInController::loginOtpVerify() {
    return verifyCode(true);
}

QCoro::Task<> SignInController::registerOtpVerify() {
    return verifyCode(false);
}

QCoro::Task<> SignInController::verifyCode(bool isSignIn) {
    auto self = shared_from_this();
    // One guard serves both kinds of check, so a registration check cannot start while a sign-in
    // check runs.
    auto flight = m_verify.enter();
    if (!flight)
        co_return;
    isVerifying = true;
    const QString code = enteredCode();
    const QString phone = phoneController.value();
    const QString countryCode = countryCodeOrDefault();
    std::exception_ptr failure;
    try {
        auto checking = isSignIn ? authService->loginOtpVerify(code, phone, countryCode)
                                 : authService->registerOtpVerify(code, phone, countryCode);
        co_await checking;
    } catch (...) {
        failure = std::current_exception();
    }
    isVerifying = false;
    if (failure)
        showFailure(failure);
}

QCoro::Task<> SignInController::registerWithCode() {
    auto self = shared_from_this();
    auto flight = m_register.enter();
    if (!flight || !signUpFormKey.validate())
        co_return;
    isLoading = true;
    std::exception_ptr failure;
    try {
        // Read from storage and not from the phone fields, so later edits of those fields cannot
        // change the number being registered.
        const QString code = storedText(*localStorageService, QStringLiteral("code"));
        const QString phone = storedText(*localStorageService, QStringLiteral("phone"));
        const QString countryCode = storedText(*localStorageService, QStringLiteral("phone_code"));
        // Thrown inside the try block, so a missing value takes the same way out as a refused
        // request: the busy flag falls and this text is shown.
        if (code.isEmpty() || phone.isEmpty() || countryCode.isEmpty())
            throw std::runtime_error("The verified phone number is missing, please verify it again");
        // The father's name goes before the first name. All these arguments are strings, so a
        // swapped pair would still compile.
        auto registering = authService->registerWithCode(
            code, fatherNameController.value(), firstNameController.value(), lastNameController.value(),
            passwordController.value(), phone, countryCode);
        co_await registering;
    } catch (...) {
        failure = std::current_exception();
    }
    isLoading = false;
    if (failure)
        showFailure(failure);
}
