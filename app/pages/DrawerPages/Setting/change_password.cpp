/*
 * Lays out three password fields, each with a show button and an error line, and passes their
 * texts to the controller on save. save() is a coroutine: it waits for the controller's
 * PasswordChange, then writes the message for each field and the general failure, provided the
 * sheet still exists. The Field enum, the label and name tables and the message array share the
 * order old, new, confirm, so one index means the same field throughout. A new field has to be
 * added to all of them at the same place.
 */
#include "pages/DrawerPages/Setting/change_password.h"

#include "Controller/my_drawer_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "pages/Auth/auth_widgets.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

ChangePassword::ChangePassword(QWidget* parent)
    : QWidget(parent)
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("ChangePassword"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    QVBoxLayout* column =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Change Password")), w / 20, w / 30);
    QWidget* sheet = column->parentWidget();
    const char* labels[3] = {"Old Password", "New Password", "Repeat new Password"};
    const char* names[3] = {"oldPassword", "newPassword", "confirmPassword"};
    for (int i = 0; i < 3; ++i) {
        const QString label = Translation::translate(QLatin1String(labels[i]));
        auto* row = new QHBoxLayout;
        auto* edit = new QLineEdit(sheet);
        edit->setObjectName(QLatin1String(names[i]));
        edit->setPlaceholderText(label);
        edit->setAccessibleName(label);
        edit->setEchoMode(QLineEdit::Password);
        // A password reads left to right in both languages.
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setFont(theme::font(w / 28));
        edit->setMinimumHeight(px(w / 9));
        row->addWidget(edit, 1);
        auto* eye = new auth::EyeButton(sheet);
        eye->setObjectName(QLatin1String(names[i]) + QStringLiteral("Eye"));
        // The echo mode is the only record of whether the text is shown. The new state is worked
        // out from it first and then given to both the field and the eye, so the two stay in step.
        connect(eye, &QAbstractButton::clicked, edit, [edit, eye] {
            const bool show = edit->echoMode() == QLineEdit::Password;
            edit->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
            eye->setPasswordShown(show);
        });
        row->addWidget(eye);
        column->addLayout(row);
        auto* error = new QLabel(sheet);
        error->setObjectName(QLatin1String(names[i]) + QStringLiteral("Error"));
        error->setWordWrap(true);
        error->setFont(theme::font(w / 32));
        error->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
        error->hide();
        column->addWidget(error);
        column->addSpacing(px(w / 40));
        m_fields[i] = edit;
        m_errors[i] = error;
        m_eyes[i] = eye;
    }
    m_failure = new QLabel(sheet);
    m_failure->setObjectName(QStringLiteral("passwordFailure"));
    m_failure->setWordWrap(true);
    m_failure->setFont(theme::font(w / 30));
    m_failure->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
    m_failure->hide();
    column->addWidget(m_failure);
    m_save = kitButton(Translation::translate(QStringLiteral("Save")), theme::darkBlue, Qt::white, {}, w / 8,
                       w / 24, 10, QFont::Bold, sheet);
    m_save->setObjectName(QStringLiteral("savePassword"));
    column->addWidget(m_save);
    connect(m_save, &QAbstractButton::clicked, this, [this] { engine::detach(this, save()); });
    // No second change while one is on its way.
    engine::watch(m_save, [this] { m_save->setEnabled(!m_drawer->passwordChangeRunning().value()); });
    // click() does nothing on a disabled button, so Return cannot start a second change while one
    // is running.
    connect(m_fields[Confirm], &QLineEdit::returnPressed, m_save, &QAbstractButton::click);
}

// Deletes the children while the members still exist. QWidget's own destructor would do it after
// m_drawer is gone, and the watch on m_save reads m_drawer.
ChangePassword::~ChangePassword() {
    engine::deleteChildren(this);
}

QCoro::Task<> ChangePassword::save() {
    // self turns null if the sheet is destroyed during the wait. It and the controller copy live
    // in the coroutine frame, so neither depends on the sheet's members after that point.
    QPointer<ChangePassword> self(this);
    const std::shared_ptr<MyDrawerController> drawer = m_drawer;
    // The texts are read before the wait, so typing while the change is running does not alter
    // what was handed over.
    auto changing =
        drawer->changePassword(m_fields[Old]->text(), m_fields[New]->text(), m_fields[Confirm]->text());
    const MyDrawerController::PasswordChange result = co_await changing;
    // A change the server took has closed the sheet.
    if (!self)
        co_return;
    const QString messages[3] = {result.oldError, result.newError, result.confirmError};
    for (int i = 0; i < 3; ++i) {
        // Every label is rewritten after each attempt. An empty message hides its label, which
        // clears an error left by the attempt before.
        m_errors[i]->setText(messages[i]);
        m_errors[i]->setAccessibleName(messages[i]);
        m_errors[i]->setVisible(!messages[i].isEmpty());
    }
    // A refusal the REST client has shown already; a lost connection is said here.
    const bool lost = result.sent && !result.changed && result.failure != u"Something went wrong";
    // If nothing was sent, lost is false and just the field messages can show. If the change was
    // sent and refused with "Something went wrong", the line is emptied and hidden; any other
    // failure text is translated and shown.
    m_failure->setText(lost ? Translation::translate(result.failure) : QString());
    m_failure->setAccessibleName(m_failure->text());
    m_failure->setVisible(lost);
}
