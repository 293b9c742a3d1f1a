/*
 * Builds what a page shows in place of its content while a load is running or has failed.
 * showLoadState picks the case from the load state and, for a failure, hands failureView a guarded
 * retry; failureView can also be used directly. Both return or add widgets that belong to the
 * given parent, so the caller has nothing to delete.
 */
#include "widgets/failure_view.h"

#include "engine/async/load_state.h"

#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

QWidget* failureView(const QString& message, const QString& prefix, std::function<void()> onRetry,
                     QWidget* parent, QWidget* back) {
    const double w = kitW();
    auto* view = new QWidget(parent);
    view->setObjectName(prefix + QStringLiteral("Failure"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(px(w / 20), px(w / 20), px(w / 20), px(w / 20));
    column->setSpacing(px(w / 30));
    if (back) {
        // The view takes over the button, which from here on is deleted with it. One part of
        // stretch above the text and two below put it nearer the top: 300 spare pixels split into
        // 100 and 200.
        back->setParent(view);
        column->addWidget(back, 0, Qt::AlignLeading | Qt::AlignTop);
        column->addStretch(1);
    }
    const QString shown = Translation::translate(message);
    auto* label = new QLabel(shown, view);
    label->setObjectName(prefix + QStringLiteral("Error"));
    label->setAccessibleName(shown);
    label->setFont(theme::font(w / 26, QFont::DemiBold));
    card_parts::setTextColour(label, theme::error);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    // Both ways out must add the lower stretch when there is a back button, otherwise the upper
    // one alone would push the text to the bottom.
    if (!onRetry) {
        if (back)
            column->addStretch(2);
        return view;
    }
    auto* retry = kitButton(Translation::translate(QStringLiteral("Retry")), theme::darkBlue, Qt::white, {},
                            w / 9, w / 26, 10, QFont::Medium, view);
    retry->setObjectName(prefix + QStringLiteral("Retry"));
    retry->setFixedWidth(px(w / 2.5));
    // The retry rebuilds the view that holds it: it runs a copy.
    QObject::connect(retry, &QAbstractButton::clicked, view, [onRetry] { card_parts::runHook(onRetry); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    if (back)
        column->addStretch(2);
    return view;
}

bool showLoadState(QBoxLayout* column, const engine::LoadState& state, const QString& prefix,
                   std::function<void()> retry, const std::function<QWidget*(QWidget* parent)>& placeholder,
                   Qt::Alignment placeholderAlignment) {
    QWidget* body = column->parentWidget();
    // Failure is tested before loaded, so a state that reports a failure shows it whatever
    // isLoaded says. A state that is neither counts as still running.
    if (state.isFailed()) {
        // The guard holds the page's widget through a QPointer, which turns null once that widget
        // is deleted, so a late retry then does nothing.
        auto again = [body = QPointer<QWidget>(body), retry = std::move(retry)] {
            if (body)
                retry();
        };
        column->addWidget(failureView(state.failure, prefix, std::move(again), body), 1);
        return true;
    }
    if (state.isLoaded())
        return false;
    column->addWidget(placeholder(body), 1, placeholderAlignment);
    return true;
}
