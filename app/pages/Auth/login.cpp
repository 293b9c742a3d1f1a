/*
 * Lays out the sign-in form and ties it to the SignInController from the registry, which holds the
 * number, password, save choice and loading state. Fields write to the controller and follow it,
 * so nothing is copied over before signing in; the page itself keeps the switch of the
 * remembered-numbers panel. The constructor registers validateForm as the check of loginFormKey,
 * and the destructor takes it back. The Login button and Enter in the password field both start
 * the controller's login().
 */
#include "pages/Auth/login.h"

#include "Controller/sign_in_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "utils/validator.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The number of a remembered entry: what follows its first blank, or the whole entry.
QString numberOf(const QString& entry) {
    // For "+965 50001234" the blank is at 4, so the text from 5 on is taken: "50001234". An entry
    // with no blank gives -1 and is returned whole.
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? entry : entry.mid(blank + 1);
}

} // namespace

Login::Login(QWidget* parent)
    : AuthPage(parent)
    , m_controller(engine::registry().find<SignInController>()) {
    setAccessibleName(Translation::translate(QStringLiteral("Login")));
    setObjectName(QStringLiteral("Login"));
    // Without arguments the variant is not equal to true, so the arrow stays.
    const bool hideBack = engine::navigator().arguments() == QVariant(true);
    auto controller = m_controller;
    auth::addWelcomeTop(
        this, hideBack ? std::function<void()>() : [] { engine::navigator().back(); });

    // Phone: the country picker, the number and the remembered-numbers button, left to right always.
    QWidget* phoneRow = auth::phoneRow(*controller, &m_phone, nullptr, this);
    // The cast is unchecked and relies on auth::phoneRow using a QHBoxLayout; another layout there
    // would make this undefined behaviour. The button lands after the number field, which takes
    // the spare width.
    auto* phoneLayout = static_cast<QHBoxLayout*>(phoneRow->layout());
    auto* numbersButton = new QPushButton(QStringLiteral("▾"), phoneRow);
    numbersButton->setObjectName(QStringLiteral("rememberedNumbersButton"));
    numbersButton->setAccessibleName(Translation::translate(QStringLiteral("Remembered numbers")));
    numbersButton->setFlat(true);
    connect(numbersButton, &QPushButton::clicked, this, [this] { showNumbers = !showNumbers.value(); });
    phoneLayout->addWidget(numbersButton);
    column()->addWidget(phoneRow);
    m_phoneError = new auth::FieldError(QStringLiteral("phoneError"), this);
    column()->addWidget(m_phoneError);
    auth::onPress(m_phone, [this] { scrollToLater(300, 250); });

    // Remembered numbers, built from the history each time the panel opens.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("rememberedNumbers"));
    column()->addWidget(panel);
    QPointer<Login> self = this;
    // showNumbers is read inside the builder so that the panel follows it; a closed panel comes
    // from returning before any button is added.
    engine::rebuild(panel, [self, controller](QWidget* container) {
        if (!self || !self->showNumbers.value())
            return;
        const QStringList entries = deviceNumberHistory().phoneNumbers;
        for (const QString& entry : entries) {
            auto* button = new QPushButton(entry, container);
            button->setAccessibleName(entry);
            button->setFlat(true);
            QObject::connect(button, &QPushButton::clicked, container, [self, controller, entry] {
                if (self)
                    self->showNumbers = false;
                // Only the number is written, and the binding of the phone field displays it; the
                // dial code stays as picked.
                controller->phoneController = numberOf(entry);
            });
            container->layout()->addWidget(button);
        }
    });

    column()->addWidget(auth::passwordRow(*controller, QStringLiteral("passworD"), &m_password, this));
    m_passwordError = new auth::FieldError(QStringLiteral("passwordError"), this);
    column()->addWidget(m_passwordError);

    auto* save = new QCheckBox(Translation::translate(QStringLiteral("Save Password")), this);
    save->setObjectName(QStringLiteral("savePasswordBox"));
    save->setAccessibleName(save->text());
    // `clicked`, not `toggled`: setChecked in the watch below also emits `toggled`, which would
    // flip the value again. The box is then set from the controller, so both agree after a click
    // or a change made elsewhere.
    connect(save, &QCheckBox::clicked, this,
            [controller] { controller->savePassword = !controller->savePassword.value(); });
    QPointer<QCheckBox> saveBox = save;
    engine::watch(save, [saveBox, controller] {
        if (saveBox)
            saveBox->setChecked(controller->savePassword.value());
    });
    column()->addWidget(save);

    auto* otp = new TapLabel(
        QStringLiteral("<u>%1</u>").arg(Translation::translate(QStringLiteral("Or Login with OTP"))), this);
    otp->setObjectName(QStringLiteral("loginWithOtpLink"));
    otp->setAccessibleName(Translation::translate(QStringLiteral("Or Login with OTP")));
    otp->setAlignment(Qt::AlignCenter);
    otp->setFocusPolicy(Qt::StrongFocus); // a link the keyboard reaches too
    connect(otp, &TapLabel::clicked, this, [] {
        // The link and the Register button open the same route; the argument tells them apart,
        // "true" here and "false" there.
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::signup, QStringLiteral("true")));
    });
    column()->addWidget(otp);

    auto* login = kitButton(Translation::translate(QStringLiteral("Login")), theme::darkBlue, Qt::white,
                            theme::darkBlue, kitH() / 16, kitW() / 24, px(kitW() / 40), QFont::Bold, this);
    login->setObjectName(QStringLiteral("loginButton"));
    login->setAccessibleName(login->text());
    connect(login, &QAbstractButton::clicked, this,
            [controller] { engine::detach(nullptr, controller->login()); });
    column()->addWidget(login);
    // Enter in the number goes on to the password; in the password it signs in.
    connect(m_phone, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    // Goes through the button, so Enter and a click take the same path.
    connect(m_password, &QLineEdit::returnPressed, login, &QAbstractButton::click);

    auto* reg = kitButton(Translation::translate(QStringLiteral("Register")), Qt::white, theme::darkBlue,
                          theme::darkBlue, kitH() / 16, kitW() / 24, px(kitW() / 40), QFont::Bold, this);
    reg->setObjectName(QStringLiteral("registerButton"));
    reg->setAccessibleName(reg->text());
    connect(reg, &QAbstractButton::clicked, this, [this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        engine::detach(this, engine::navigator().pushNamed(RouteName::signup, QStringLiteral("false")));
    });
    column()->addWidget(reg);
    column()->addStretch();

    // Called after construction, so it guards against a page already gone, for which it passes. It
    // reads the fields as they are at that moment.
    controller->loginFormKey.setCheck([self] { return self ? self->validateForm() : true; });
    connect(this, &AuthPage::backgroundTapped, this, [this] {
        // AuthPage has already cleared the focus when this runs; the panel closes and any running
        // scroll stops at the top.
        showNumbers = false;
        jumpToTop();
    });
    bindBusy([controller] { return controller->isLoading.value(); });
}

Login::~Login() {
    // The controller may live on after the page, so the check that refers to this page is replaced
    // by an empty one.
    m_controller->loginFormKey.setCheck({});
}

// Shows or clears the message under each field and gives true only if neither has one.
bool Login::validateForm() {
    const bool phoneOk = m_phoneError->show(
        Validator::validatePhone(m_phone->text(), m_controller->phoneCodeController.value()));
    // Evaluated on its own line, not inside the `&&`: with a bad phone number the second call
    // would be skipped, and the password's message would stay as the last attempt left it.
    const bool passwordOk =
        m_passwordError->show(Validator::validateLoginPassword(m_password->text(), false));
    return phoneOk && passwordOk;
}
