/*
 * Keeps a widget stretched over its parent by filtering the parent's resize events; a dimmed
 * variant paints a translucent layer and turns a press outside its content into the dismiss
 * callback.
 */
#include "engine/overlay/cover_widget.h"

#include "engine/host/host.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace engine {

CoverWidget::CoverWidget(QWidget* over)
    : QWidget(over) {
    if (over) {
        setGeometry(over->rect());
        over->installEventFilter(this);
    }
    raise();
}

bool CoverWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

DimmedCover::DimmedCover(QWidget* over, std::function<void()> dismiss, bool dismissible)
    : CoverWidget(over)
    , m_dismissible(dismissible)
    , m_dismiss(std::move(dismiss)) {}

void DimmedCover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

// The press is accepted either way, so it does not travel on to the parent. With no content set,
// or once the content is deleted, a press dismisses nothing.
void DimmedCover::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (m_dismissible && m_content && !m_content->geometry().contains(event->position().toPoint()))
        m_dismiss();
}

QWidget* overlayParent() {
    auto* h = host();
    return h ? h->window() : nullptr;
}

} // namespace engine
