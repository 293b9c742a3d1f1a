/*
 * Builds the registration form: three name fields and a password, each with its own error line,
 * bound to properties of the shared sign-in controller. The name fields are also kept in m_names,
 * which validateForm() walks to check them. The constructor hands that check to the controller's
 * form key and the destructor withdraws it, while the button starts the controller's registration.
 */
#include "pages/Auth/sign_up_form.h"

#include "Controller/sign_in_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "utils/validator.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

SignUpForm::SignUpForm(QWidget* parent)
    : AuthPage(parent)
    , m_controller(engine::registry().find<SignInController>()) {
    setAccessibleName(Translation::translate(QStringLiteral("Registration")));
    setObjectName(QStringLiteral("SignUpForm"));
    auto controller = m_controller;
    // Back leaves the registration for the password sign-in, which cannot return here.
    column()->addWidget(auth::topBar(
        [] { engine::detach(nullptr, engine::navigator().clearAndOpen(RouteName::login, true)); }, this));
    column()->addWidget(auth::logo(this));
    column()->addWidget(auth::heading(QStringLiteral("Welcome To VASK"), this));

    // Pointers into the controller: they are used while the fields are being bound, and
    // m_controller keeps their target alive.
    const std::pair<const char*, QProperty<QString>*> names[] = {
        {"First Name", &controller->firstNameController},
        {"Father Name", &controller->fatherNameController},
        {"Last Name", &controller->lastNameController}};
    // Runs parallel to names, so both need the same order and length; the error line's name is
    // derived from it, as in "firstNameFieldError".
    const char* objectNames[] = {"firstNameField", "fatherNameField", "lastNameField"};
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(names[i].first);
        auto* label = new QLabel(Translation::translate(key), this);
        label->setAccessibleName(label->text());
        column()->addWidget(label);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(objectNames[i]));
        edit->setAccessibleName(label->text());
        label->setBuddy(edit);
        auth::bindText(edit, *names[i].second);
        column()->addWidget(edit);
        auto* error =
            new auth::FieldError(QString::fromLatin1(objectNames[i]) + QStringLiteral("Error"), this);
        column()->addWidget(error);
        // The untranslated key is stored, so validateForm() translates the label when it checks.
        m_names.append({key, edit, error});
    }
    auth::onPress(m_names.first().edit, [this] { scrollToLater(200, 250); });

    column()->addWidget(auth::passwordRow(*controller, QStringLiteral("Password"), &m_password, this));
    m_passwordError = new auth::FieldError(QStringLiteral("passwordError"), this);
    column()->addWidget(m_passwordError);

    auto* submit =
        kitButton(Translation::translate(QStringLiteral("Register Now")), theme::darkBlue, Qt::white,
                  theme::darkBlue, kitH() / 16, kitW() / 24, px(kitW() / 40), QFont::Bold, this);
    submit->setObjectName(QStringLiteral("registerNowButton"));
    submit->setAccessibleName(submit->text());
    connect(submit, &QAbstractButton::clicked, this,
            [controller] { engine::detach(nullptr, controller->registerWithCode()); });
    column()->addWidget(submit);
    column()->addStretch();

    QPointer<SignUpForm> self = this;
    // The guarded pointer lets the check pass if the controller calls it after the page is gone.
    controller->signUpFormKey.setCheck([self] { return self ? self->validateForm() : true; });
    connect(this, &AuthPage::backgroundTapped, this, [this] { jumpToTop(); });
    bindBusy([controller] { return controller->isLoading.value(); });
}

SignUpForm::~SignUpForm() {
    m_controller->signUpFormKey.setCheck({});
}

// Each show() stands to the left of its &&, so it runs even after an earlier field has failed and
// all messages appear at once. With the operands swapped, an empty first name would keep the later
// fields from being checked. The password comes last for the same reason: its show() runs before
// valid is looked at.
bool SignUpForm::validateForm() {
    bool valid = true;
    for (const Field& field : m_names)
        valid = field.error->show(Validator::validateValueSignUpForm(Translation::translate(field.labelKey),
                                                                     field.edit->text())) &&
                valid;
    return m_passwordError->show(Validator::validateLoginPassword(m_password->text(), true)) && valid;
}
