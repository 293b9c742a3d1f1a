#include "engine/overlay/cover_widget.h"

#include "engine/host/host.h"

#include <QEvent>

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

QWidget* overlayParent() {
    auto* h = host();
    return h ? h->window() : nullptr;
}

} // namespace engine
