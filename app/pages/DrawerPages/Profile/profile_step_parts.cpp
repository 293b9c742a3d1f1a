/*
 * Provides the frame and the building blocks from which the wizard's step pages are put together.
 * StepPage looks up the two controllers and lays out the app bar, the scrolling column and "Next";
 * a derived constructor then fills the column through the add functions and calls fieldsDone()
 * last. The labels, the bar and the button's enabled state follow the controllers through watches,
 * so the step pages do not refresh them by hand.
 */
#include "pages/DrawerPages/Profile/profile_step_parts.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "pages/Auth/auth_widgets.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace profile_parts {

StepPage::StepPage(const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , m_controller(engine::registry().find<ProfileController>())
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(objectName);
    setLayoutDirection(kitDirection());
    setAccessibleName(Translation::translate(QStringLiteral("Profile")));
    card_parts::fill(this, theme::background);
    const double w = kitW();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CusAppbar(QStringLiteral("Profile"), {}, this));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    m_body = body;
    m_column = new QVBoxLayout(body);
    const int side = px(w / 20);
    m_column->setContentsMargins(side, px(w / 30), side, px(w / 20));
    m_column->setSpacing(px(w / 40));
    // The body gets its layout before it is handed over, as QScrollArea requires; a layout added
    // later would leave the body without a proper size.
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    // Belongs to the page and not to the scrolled body, so it stays in view however long the step
    // is.
    m_next = kitButton(Translation::translate(QStringLiteral("Next")), theme::darkBlue, Qt::white,
                       theme::darkBlue, kitH() / 16, w / 24, px(w / 40), QFont::Bold, this);
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_next->setAccessibleName(m_next->text());
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(side, px(w / 40), side, px(w / 30));
    bottom->addWidget(m_next);
    outer->addLayout(bottom);
    // Turning the button off while a save runs keeps a second click from starting another one.
    engine::watch(m_next, [next = m_next, controller = m_controller] {
        next->setEnabled(!controller->saving().value());
    });
}

StepPage::~StepPage() {
    // Run from the destructor's body, so the child widgets go before the page gives up its own
    // hold on the two controllers.
    engine::deleteChildren(this);
}

// "Next" is created in the base constructor, before any field of the step, so by default Tab would
// reach it first. Fields are made with the page as parent, but adding them to the column moves
// them into m_body in that same order, which is why the last match here is the lowest field.
// Fields added after this call are not considered.
void StepPage::fieldsDone() {
    QWidget* last = nullptr;
    for (QWidget* child : m_body->findChildren<QWidget*>())
        if (child->focusPolicy() & Qt::TabFocus)
            last = child;
    if (last)
        setTabOrder(last, m_next);
}

// Gets the presses that the widget under the pointer did not accept, such as those on a plain
// label or on the empty background. A field that handles the press itself therefore keeps its
// focus.
void StepPage::mousePressEvent(QMouseEvent* event) {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void addCompletion(StepPage* page, bool earnMore) {
    const double w = kitW();
    auto* band = new QLabel(page);
    band->setObjectName(QStringLiteral("completionBand"));
    band->setWordWrap(true);
    band->setFont(theme::font(w / 28, QFont::Medium));
    auto* bar = new QProgressBar(page);
    bar->setObjectName(QStringLiteral("completionBar"));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setFixedHeight(px(10));
    // The two colours fill %1 and %2 in one call; the radius then replaces both places marked %3,
    // so the groove and the filled part stay equally rounded.
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: %3px; }"
                                      "QProgressBar::chunk { background: %2; border-radius: %3px; }")
                           .arg(theme::css(theme::lightGrey), theme::css(theme::primary))
                           .arg(px(5)));
    // One watch serves both widgets, so the words and the bar always come from the same reading of
    // the summary.
    engine::watch(band, [band, bar, drawer = page->drawer()] {
        // Before the summary loads the band says nothing and the bar stays empty.
        const std::optional<qint64> percentage = drawer->shortprofile.value().profileCompletedPercentage;
        const QString text = percentage
                                 ? Translation::translate(QStringLiteral("You have completed")) + u' ' +
                                       QString::number(*percentage) +
                                       Translation::translate(QStringLiteral("% of your profile information"))
                                 : QString();
        band->setText(text);
        // An empty text would leave the widgets without an accessible name, so the page's title
        // takes its place until there is a percentage.
        band->setAccessibleName(text.isEmpty() ? Translation::translate(QStringLiteral("Profile")) : text);
        // QProgressBar ignores a value outside its range, so the number is clamped first: 130
        // fills the bar, where passing it on unchanged would leave the bar as it was. The text
        // still shows the number as received.
        bar->setValue(int(std::clamp<qint64>(percentage.value_or(0), 0, 100)));
        bar->setAccessibleName(text.isEmpty() ? Translation::translate(QStringLiteral("Profile")) : text);
    });
    page->column()->addWidget(band);
    page->column()->addWidget(bar);
    if (earnMore) {
        const QString invite =
            Translation::translate(QStringLiteral("Complete your information to earn more points"));
        auto* label = new QLabel(invite, page);
        label->setObjectName(QStringLiteral("earnMore"));
        label->setAccessibleName(invite);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
        page->column()->addWidget(label);
    }
}

// The number comes from a callable and not as a plain value, so it is read afresh inside the watch
// each time that runs. The returned label already sits in the column.
QLabel* addCoinsLabel(StepPage* page, std::function<std::optional<qint64>()> coins, const QString& more) {
    auto* label = new QLabel(page);
    label->setObjectName(QStringLiteral("coinsLabel"));
    label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setFont(theme::font(kitW() / 30, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::primary)));
    engine::watch(label, [label, coins = std::move(coins), more] {
        const std::optional<qint64> value = coins();
        // A missing number and 0 both hide the label, and a hidden widget takes no room in the
        // column. With 20 and the suffix used by the Interests page, the untranslated text is "+20
        // coins for more than 240 characters".
        const bool shown = value && *value != 0;
        QString text;
        if (shown) {
            text = u'+' + QString::number(*value) + Translation::translate(QStringLiteral(" coins"));
            if (!more.isEmpty())
                text += u' ' + Translation::translate(more);
        }
        label->setText(text);
        label->setAccessibleName(text);
        label->setVisible(shown);
    });
    page->column()->addWidget(label);
    return label;
}

// The property is taken by reference and bound, not copied, so it must outlive the line edit. The
// translated label serves three times: as title, accessible name and placeholder.
QLineEdit* addField(StepPage* page, const QString& labelKey, QProperty<QString>& field,
                    const QString& objectName) {
    const QString label = Translation::translate(labelKey);
    auto* title = new QLabel(label, page);
    title->setAccessibleName(label);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    page->column()->addWidget(title);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(objectName);
    edit->setAccessibleName(label);
    edit->setPlaceholderText(label);
    edit->setMinimumHeight(px(kitH() / 20));
    auth::bindText(edit, field);
    page->column()->addWidget(edit);
    return edit;
}

// Shows nothing until the controller reports a failure. Pages add it after their fields, so the
// message appears below them and disappears again once the translated text is empty.
void addFailure(StepPage* page) {
    auto* failure = new QLabel(page);
    failure->setObjectName(QStringLiteral("saveFailure"));
    failure->setWordWrap(true);
    failure->setAlignment(Qt::AlignCenter);
    failure->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::deleteRed)));
    engine::watch(failure, [failure, controller = page->controller()] {
        const QString why = Translation::translate(controller->saveFailure.value());
        failure->setText(why);
        failure->setAccessibleName(why);
        failure->setVisible(!why.isEmpty());
    });
    page->column()->addWidget(failure);
}

} // namespace profile_parts
