/*
 * Stacks an optional text view over a "Done" button, with margins and gaps taken from kitW(). A
 * click starts the navigation home as a detached task.
 */
#include "widgets/joined_active_class_widget.h"

#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QVBoxLayout>

JoinedActiveClassWidget::JoinedActiveClassWidget(QWidget* text, QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(w / 8), px(w / 5), px(w / 8), px(w / 10));
    layout->setSpacing(0);
    if (text)
        layout->addWidget(text);
    layout->addSpacing(px(w / 10));
    // Not translated.
    m_done = kitButton(QStringLiteral("Done"), theme::darkBlue, Qt::white, {}, w / 8.2, w / 21, 20);
    layout->addWidget(m_done);
    // The lambda captures nothing, so the task it starts does not depend on this widget while the
    // page stack is cleared.
    connect(m_done, &QAbstractButton::clicked, this,
            [] { engine::detach(nullptr, engine::navigator().clearAndOpen(RouteName::home)); });
}
