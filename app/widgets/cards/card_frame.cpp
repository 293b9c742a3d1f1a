#include "widgets/cards/card_frame.h"

#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace card_parts {

CardFrame::CardFrame(const QString& name, QWidget* parent)
    : TapFrame(parent) {
    setObjectName(name);
    connect(this, &TapFrame::tapped, this, &CardFrame::onTapped);
}

QVBoxLayout* CardFrame::layOut(double width) {
    setFixedWidth(px(width));
    // The border's pixel, inside which the column lies.
    setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout(this);
    const double w = kitW();
    const int inset = px(w / 90);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(px(w / 90));
    return column;
}

void CardFrame::paintEvent(QPaintEvent*) {
    // White, a one-pixel border and corners of 10 pixels, the border inside the card's rectangle.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::shimmerBase, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
}

} // namespace card_parts
