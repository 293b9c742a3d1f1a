/*
 * Builds the page that takes a phone number and asks for a one-time code to be sent to it. The
 * route argument, read once during construction, decides whether the button starts the
 * registration send or the sign-in send. The page lends its phone check to the shared controller's
 * form key and takes it back in the destructor.
 */
#include "pages/Auth/new_account.h"

#include "Controller/sign_in_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "utils/validator.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

NewAccount::NewAccount(QWidget* parent)
    : AuthPage(parent)
    , m_controller(engine::registry().find<SignInController>())
    , m_registration(engine::navigator().arguments().toString() == QStringLiteral("false")) {
    setAccessibleName(Translation::translate(QStringLiteral("Phone number")));
    setObjectName(QStringLiteral("NewAccount"));
    auto controller = m_controller;
    auth::addWelcomeTop(this, [] { engine::navigator().back(); });

    auth::CountryCodePicker* picker = nullptr;
    QWidget* phoneRow = auth::phoneRow(*controller, &m_phone, &picker, this);
    QPointer<QLineEdit> phone = m_phone;
    connect(picker, &auth::CountryCodePicker::chosen, this, [phone] {
        if (phone)
            phone->setFocus();
    });
    column()->addWidget(phoneRow);
    m_phoneError = new auth::FieldError(QStringLiteral("phoneError"), this);
    column()->addWidget(m_phoneError);

    auto* send = kitButton(Translation::translate(QStringLiteral("Send OTP")), theme::darkBlue, Qt::white,
                           theme::darkBlue, kitH() / 16, kitW() / 24, px(kitW() / 40), QFont::Bold, this);
    send->setObjectName(QStringLiteral("sendOtpButton"));
    send->setAccessibleName(send->text());
    // Copied by value, like the controller, so the click handler reads nothing from the page.
    const bool registration = m_registration;
    connect(send, &QAbstractButton::clicked, this, [controller, registration] {
        // not awaited: the busy layer covers the page until it ends
        if (registration)
            engine::detach(nullptr, controller->registerOtpSend());
        else
            engine::detach(nullptr, controller->loginOtpSend());
    });
    column()->addWidget(send);
    column()->addStretch();

    QPointer<NewAccount> self = this;
    // The controller is shared and can outlive the page, so the check holds a guarded pointer and
    // passes once the page is gone.
    controller->otpFormKey.setCheck([self] { return self ? self->validateForm() : true; });
    bindBusy([controller] { return controller->isLoading.value(); });
}

NewAccount::~NewAccount() {
    m_controller->otpFormKey.setCheck({});
}

// Validates the number together with its dial code; show() displays the message, if there is one,
// and its result is true when there is none.
bool NewAccount::validateForm() {
    return m_phoneError->show(
        Validator::validatePhone(m_phone->text(), m_controller->countryCodeOrDefault()));
}
