/*
 * Reduces mouse and keyboard input to one signal; strong focus lets the frame be reached by Tab
 * and by click.
 */
#include "widgets/tap_frame.h"

#include <QKeyEvent>
#include <QMouseEvent>

TapFrame::TapFrame(QWidget* parent)
    : QFrame(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TapFrame::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged out and released outside the frame is no tap.
    const bool tap = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    QFrame::mouseReleaseEvent(event);
    if (tap)
        emit tapped();
}

void TapFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}
