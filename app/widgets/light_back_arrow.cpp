/*
 * A button that registers itself as a back control and paints its arrow from lines, scaled to the
 * widget's smaller side.
 */
#include "widgets/light_back_arrow.h"

#include "engine/navigation/back_keys.h"

#include <QPainter>
#include <QPainterPath>

LightBackArrow::LightBackArrow(const QString& accessibleName, QWidget* parent, QColor colour)
    : QAbstractButton(parent)
    , m_colour(colour) {
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    engine::markBackControl(this);
}

QSize LightBackArrow::sizeHint() const {
    return {40, 40};
}

void LightBackArrow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height()) * 0.5;
    painter.translate(width() / 2.0, height() / 2.0);
    // The origin is now the widget's centre, so negating x mirrors the arrow in place.
    if (layoutDirection() == Qt::RightToLeft)
        painter.scale(-1, 1);
    QPen pen(m_colour, qMax<qreal>(2.0, side / 8));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath arrow;
    // At 40 by 40, side is 20: the shaft runs from 10 to -10, and the head's arms end at x -2, 8
    // above and below it.
    arrow.moveTo(side / 2, 0);
    arrow.lineTo(-side / 2, 0);
    arrow.moveTo(-side / 2 + side * 0.4, -side * 0.4);
    arrow.lineTo(-side / 2, 0);
    arrow.lineTo(-side / 2 + side * 0.4, side * 0.4);
    painter.drawPath(arrow);
}
