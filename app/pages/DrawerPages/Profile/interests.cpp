/*
 * Builds the wizard step for the "About Me" text, with a live character count under it. The editor
 * and the controller's text are bound by hand in both directions: a watch writes the controller's
 * text into the editor, and textChanged writes it back. Unlike DateOfBirth, this constructor does
 * not load the stored text; the row on the Profile page calls initBio() before it opens this
 * route.
 */
#include "pages/DrawerPages/Profile/interests.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPlainTextEdit>

Interests::Interests(QWidget* parent)
    : StepPage(QStringLiteral("Interests"), parent) {
    const auto profile = controller();
    const auto summary = drawer();
    profile_parts::addCompletion(this, true);
    profile_parts::addCoinsLabel(
        this, [summary] { return summary->fieldCoins.value().bio; },
        QStringLiteral("for more than 240 characters"));
    const QString label = Translation::translate(QStringLiteral("About Me"));
    auto* title = new QLabel(label, this);
    title->setAccessibleName(label);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    column()->addWidget(title);
    m_bio = new QPlainTextEdit(this);
    m_bio->setObjectName(QStringLiteral("aboutMe"));
    m_bio->setAccessibleName(label);
    m_bio->setPlaceholderText(label);
    // Tab leaves the editor instead of typing a tab character, so the keyboard can reach "Next".
    m_bio->setTabChangesFocus(true);
    m_bio->setFixedHeight(m_bio->fontMetrics().lineSpacing() * 8 + px(16));
    column()->addWidget(m_bio);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("bioCounter"));
    m_counter->setAlignment(Qt::AlignTrailing);
    column()->addWidget(m_counter);
    // The text and the field stay equal both ways; the counter follows the text.
    QPointer<QPlainTextEdit> bio = m_bio;
    // The comparison matters because setPlainText() resets the cursor and the undo history. After
    // typing "a", textChanged stores "a", the watch finds both texts equal, and only the counter
    // is renewed.
    engine::watch(m_bio, [bio, profile, counter = m_counter] {
        const QString text = profile->bioController.value();
        if (bio->toPlainText() != text)
            bio->setPlainText(text);
        // size() counts UTF-16 units, so an emoji often adds 2. The 240 is shown and not enforced
        // here: a longer text is still stored.
        const QString count = QString::number(text.size()) + QStringLiteral(" / 240 ");
        counter->setText(count);
        counter->setAccessibleName(count);
    });
    connect(m_bio, &QPlainTextEdit::textChanged, this,
            [bio, profile] { profile->bioController = bio->toPlainText(); });
    profile_parts::addFailure(this);
    column()->addStretch(1);
    fieldsDone();
    connect(nextButton(), &QAbstractButton::clicked, this,
            [profile] { engine::detach(profile.get(), profile->updateBio()); });
}
