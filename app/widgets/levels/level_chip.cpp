/*
 * Draws a rounded box from a stored fill and border, and adds a ring in the palette's highlight
 * colour while the button holds the keyboard focus.
 */
#include "widgets/levels/level_chip.h"

#include <QPainter>

LevelChoice::LevelChoice(int radius, QWidget* parent)
    : QAbstractButton(parent)
    , m_radius(radius) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void LevelChoice::setLook(const QColor& fill, const QColor& border) {
    m_fill = fill;
    m_border = border;
    update();
}

void LevelChoice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_fill);
    // The half pixel inset centres the one pixel pen on whole pixels, which keeps the border sharp
    // and unclipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, m_radius);
    }
}
