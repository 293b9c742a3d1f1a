/*
 * Builds the page for a four-digit one-time code and drives its count-down. The digits live in the
 * shared controller, each box being bound to one of its properties, and boxEdited() turns typing
 * or pasting into single digits and moves the focus. A digit typed in the last box starts the
 * check by itself; the button and the Return key there go through verify(). Whether the sign-in or
 * the registration call is used depends on m_isSignIn, fixed during construction. When the
 * count-down ends, tick() swaps it for a link that leads to resend().
 */
#include "pages/Auth/verification.h"

#include "Controller/sign_in_controller.h"
#include "app_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantMap>

#include <QCoro/QCoroTask>

namespace {

// Keeps every character that Unicode classes as a decimal digit, not just 0 to 9, and drops the
// rest: "1a 2" becomes "12".
QString digitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

// True for English of the United States alone; British English gives false. Without a registered
// AppController the answer is true.
bool englishLocale() {
    if (!engine::registry().isRegistered<AppController>())
        return true;
    const QLocale locale = engine::registry().find<AppController>()->lang();
    return locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates;
}

// Pads to two places with a zero, so 7 becomes "07"; longer numbers are not cut.
QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Milliseconds are cut, not rounded: 999 gives the empty text. 75400 ms is 75 seconds, shown as
// "01: 15" in English and as "15 : 01", seconds first, otherwise.
QString Verification::countdownText(qint64 remainingMs, bool english) {
    const qint64 seconds = remainingMs / 1000;
    if (seconds < 1)
        return {};
    const QString secs = twoDigits(seconds % 60);
    const QString mins = twoDigits((seconds / 60) % 60);
    const QString time = english ? mins + QStringLiteral(": ") + secs : secs + QStringLiteral(" : ") + mins;
    return Translation::translate(QStringLiteral("Re-Send Code in")) + u' ' + time;
}

Verification::Verification(QWidget* parent)
    : AuthPage(parent)
    , m_controller(engine::registry().find<SignInController>()) {
    setAccessibleName(Translation::translate(QStringLiteral("Verification")));
    setObjectName(QStringLiteral("Verification"));
    const QVariantMap arguments = engine::navigator().arguments().toMap();
    const QVariant signIn = arguments.value(QStringLiteral("isSignIn"));
    // The type is tested as well as the value, so a missing entry or the string "false" still
    // means sign-in.
    m_isSignIn = !(signIn.typeId() == QMetaType::Bool && !signIn.toBool());
    // A fixed point in time rather than a counter, so late timer ticks do not stretch the wait.
    // Missing seconds convert to 0 and the deadline is already reached.
    m_deadline =
        QDateTime::currentMSecsSinceEpoch() + arguments.value(QStringLiteral("seconds")).toLongLong() * 1000;
    auto controller = m_controller;

    column()->addWidget(auth::topBar([] { engine::navigator().back(); }, this));
    column()->addWidget(auth::logo(this));
    column()->addWidget(auth::heading(QStringLiteral("Welcome To VASK"), this));
    auto* prompt =
        new QLabel(Translation::translate(QStringLiteral("Enter the code you received SMS")), this);
    prompt->setAccessibleName(prompt->text());
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);
    prompt->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    column()->addWidget(prompt);

    auto* row = new QWidget(this);
    // Keeps the first digit on the left in a right-to-left interface too.
    row->setLayoutDirection(Qt::LeftToRight);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(row);
        box->setObjectName(QStringLiteral("otpBox%1").arg(i + 1));
        box->setAccessibleName(Translation::translate(QStringLiteral("Digit %1 of the code")).arg(i + 1));
        box->setAlignment(Qt::AlignCenter);
        box->setFont(theme::font(kitW() / 16, QFont::Bold));
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        auth::bindText(box, controller->otpControllers[size_t(i)]);
        // textEdited comes from the user's edits and not from setText(), so digits written by the
        // program do not call boxEdited() again.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) { boxEdited(i, text); });
        connect(box, &QLineEdit::returnPressed, this, [this, i] {
            if (i < 3)
                m_boxes[i + 1]->setFocus();
            else
                verify();
        });
        rowLayout->addWidget(box);
        m_boxes.append(box);
    }
    column()->addWidget(row);

    auto* next = kitButton(Translation::translate(QStringLiteral("Next")), theme::darkBlue, Qt::white,
                           theme::darkBlue, kitH() / 16, kitW() / 24, px(kitW() / 40), QFont::Bold, this);
    next->setObjectName(QStringLiteral("nextButton"));
    next->setAccessibleName(next->text());
    connect(next, &QAbstractButton::clicked, this, [this] { verify(); });
    // An incomplete code is nothing to check: a click meant for the page before this one cannot send it.
    engine::watch(next, [next, controller] {
        // Each digit is read before complete is tested, so an empty box does not stop the later
        // properties from being read by the watch.
        bool complete = true;
        for (const auto& digit : controller->otpControllers)
            complete = !digit.value().isEmpty() && complete;
        next->setEnabled(complete);
    });
    column()->addWidget(next);

    auto* countdownRow = new QWidget(this);
    countdownRow->setLayoutDirection(Qt::LeftToRight);
    auto* countdownLayout = new QHBoxLayout(countdownRow);
    countdownLayout->setContentsMargins(0, 0, 0, 0);
    m_countdown = new QLabel(countdownRow);
    m_countdown->setObjectName(QStringLiteral("countdownLabel"));
    m_countdown->setAlignment(Qt::AlignCenter);
    countdownLayout->addWidget(m_countdown, 1);
    const QString resendText = Translation::translate(QStringLiteral("Re-Send Code"));
    m_resend = new TapLabel(QStringLiteral("<u>%1</u>").arg(resendText), countdownRow);
    m_resend->setObjectName(QStringLiteral("resendLink"));
    m_resend->setAccessibleName(resendText);
    m_resend->setAlignment(Qt::AlignCenter);
    m_resend->setStyleSheet(QStringLiteral("color: blue;"));
    connect(m_resend, &TapLabel::clicked, this, [this] { resend(); });
    countdownLayout->addWidget(m_resend, 1);
    column()->addWidget(countdownRow);
    column()->addStretch();

    // The timer must exist before the first tick(), which may stop it. That first call also fills
    // the label, whose text then tells whether there is anything to count.
    m_ticker = new QTimer(this);
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, [this] { tick(); });
    tick();
    if (!m_countdown->text().isEmpty())
        m_ticker->start();

    bindBusy([controller] { return controller->isVerifying.value(); });
}

// The count-down and the link exclude each other: an empty text hides the one, shows the other and
// ends the ticking.
void Verification::tick() {
    const QString text = countdownText(m_deadline - QDateTime::currentMSecsSinceEpoch(), englishLocale());
    m_countdown->setText(text);
    m_countdown->setAccessibleName(text);
    m_countdown->setVisible(!text.isEmpty());
    m_resend->setVisible(text.isEmpty());
    if (text.isEmpty())
        m_ticker->stop();
}

// Writes to the controller's properties, not to the boxes. "123456" fills the boxes with 1, 2, 3
// and 4; "12" leaves the third and fourth as they were.
void Verification::spread(const QString& digits) {
    // A short paste fills only the boxes it has digits for.
    for (qsizetype i = 0; i < std::min<qsizetype>(4, digits.size()); ++i) {
        m_controller->otpControllers[size_t(i)] = QString(digits.at(i));
        m_controller->otpFilled[size_t(i)] = true;
    }
}

void Verification::boxEdited(int box, const QString& typed) {
    auto& field = m_controller->otpControllers[size_t(box)];
    const QString digits = digitsOnly(typed);
    if (box == 0) {
        // One key adds one character, so growth by two or more counts as a paste. With an empty
        // box "12" is spread over two boxes; with one digit there already, "12" is overtyping and
        // leaves "2".
        const bool pasted = digits.size() >= m_firstBoxLength + 2;
        if (pasted)
            spread(digits);
        else
            field = digits.isEmpty() ? QString() : QString(digits.back());
        m_firstBoxLength = field.value().size();
    } else if (box < 3 || digits.isEmpty()) {
        field = digits.isEmpty() ? QString() : QString(digits.back());
    }
    if (box < 3) {
        m_controller->otpFilled[size_t(box)] = !field.value().isEmpty();
        if (!field.value().isEmpty())
            m_boxes[box + 1]->setFocus();
        return;
    }
    if (digits.isEmpty()) {
        m_controller->otpFilled[3] = false;
        return;
    }
    // While a check runs, the last box gets back the digit being checked. The text is also set
    // directly, because a property assigned the value it already holds notifies nobody.
    if (m_controller->isAutoVerifying.value()) {
        field = m_controller->lastOtpDigit.value();
        m_boxes[3]->setText(field.value());
        return;
    }
    // The digit, its copy and the flag are set before the check starts, so an edit made meanwhile
    // finds the digit to restore.
    field = QString(digits.back());
    m_controller->lastOtpDigit = field.value();
    m_controller->isAutoVerifying = true;
    QPointer<Verification> self = this;
    auto controller = m_controller;
    const bool signIn = m_isSignIn;
    engine::detach(
        nullptr,
        [](QPointer<Verification> page, std::shared_ptr<SignInController> c, bool isSignIn) -> QCoro::Task<> {
            // The lambda captures nothing and takes its values as parameters: those are copied
            // into the coroutine's frame, whereas captures would die with the temporary lambda at
            // the first suspension.
            auto checking = isSignIn ? c->loginOtpVerify() : c->registerOtpVerify();
            co_await checking;
            c->isAutoVerifying = false;
            c->otpFilled[3] = true;
            Q_UNUSED(page);
        }(self, controller, signIn)); // the busy layer covers the page meanwhile
}

void Verification::verify() {
    // not awaited: the busy layer covers the page until it ends
    if (m_isSignIn)
        engine::detach(this, m_controller->loginOtpVerify());
    else
        engine::detach(this, m_controller->registerOtpVerify());
}

void Verification::resend() {
    auto controller = m_controller;
    const bool signIn = m_isSignIn;
    // Must come before the route is tested, since currentRoute() is meant to name the page beneath
    // this one.
    engine::navigator().back();
    // Beneath lies the phone-number page, or a page where the controller still holds the number;
    // without a number the phone-number page asks for it first.
    if (engine::navigator().currentRoute() != RouteName::signup &&
        controller->phoneController.value().isEmpty()) {
        // Passed as strings because NewAccount compares its argument with "false" to choose
        // registration.
        engine::detach(this,
                       engine::navigator().pushNamed(RouteName::signup, signIn ? QStringLiteral("true")
                                                                               : QStringLiteral("false")));
        return;
    }
    // not awaited: the phone-number page shows its busy layer
    if (signIn)
        engine::detach(this, controller->loginOtpSend());
    else
        engine::detach(this, controller->registerOtpSend());
}
