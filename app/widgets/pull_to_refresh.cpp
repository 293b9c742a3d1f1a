/*
 * Turns wheel steps at the edge of a scrolling list, and the Refresh key, into calls of the
 * owner's callbacks. The filter just listens: the wheel events it counts still go on to the list.
 */
#include "widgets/pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QScrollBar>
#include <QWheelEvent>

ListPull::ListPull(QAbstractScrollArea* list, Edge edge, std::function<void()> pulled)
    : QObject(list)
    , m_list(list)
    , m_edge(edge)
    , m_pulled(std::move(pulled)) {
    list->viewport()->installEventFilter(this);
}

bool ListPull::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_list->viewport() || event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    const QScrollBar* bar = m_list->verticalScrollBar();
    if (m_edge == Edge::End) {
        if (delta < 0 && bar->value() >= bar->maximum())
            m_pulled();
    } else if (delta > 0 && bar->value() == bar->minimum()) {
        // Two notches of 120 make 240 and refresh once, then the sum restarts from 0. A step down,
        // a sideways one or one taken away from the top drops what was gathered, so separate pulls
        // do not add up.
        m_pull += delta;
        if (m_pull >= threshold) {
            m_pull = 0;
            m_pulled();
        }
    } else {
        m_pull = 0;
    }
    return QObject::eventFilter(watched, event);
}

QAction* addRefreshAction(QWidget* page, std::function<void()> refresh) {
    auto* action = new QAction(page);
    action->setObjectName(QStringLiteral("refreshAction"));
    action->setText(QStringLiteral("Refresh"));
    action->setShortcut(QKeySequence::Refresh);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    page->addAction(action);
    QObject::connect(action, &QAction::triggered, page, std::move(refresh));
    return action;
}
