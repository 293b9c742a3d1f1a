#include "widgets/cards/card_frame.h"

#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace card_parts {

CardFrame::CardFrame(const QString& name, QWidget* parent)
    : QFrame(parent)
    , m_name(name) {
    setObjectName(name);
}

QVBoxLayout* CardFrame::layOut(double width) {
    setFixedWidth(px(width));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("%1 { background: white; border: 1px solid %2; border-radius: 10px; }")
                      .arg(m_name, theme::css(theme::shimmerBase)));
    auto* column = new QVBoxLayout(this);
    const double w = kitW();
    const int inset = px(w / 90);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(px(w / 90));
    return column;
}

void CardFrame::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tapped();
}

void CardFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace card_parts
