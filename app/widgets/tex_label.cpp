#include "widgets/tex_label.h"

#include <QFontMetrics>
#include <QPainter>

// Stand-in until the KaTeX renderer lands: the TeX as plain text.
TexLabel::TexLabel(QString tex, QColor colour, double pixelSize, QWidget* parent)
    : QWidget(parent)
    , m_tex(std::move(tex))
    , m_colour(std::move(colour))
    , m_pixelSize(pixelSize) {
    setAccessibleName(m_tex);
    QFont face = font();
    face.setPixelSize(qMax(1, qRound(m_pixelSize)));
    setFont(face);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TexLabel::~TexLabel() = default;

void TexLabel::setColour(const QColor& colour) {
    if (m_colour == colour)
        return;
    m_colour = colour;
    update();
}

QSize TexLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_tex) + 2, metrics.height() + 2};
}

QSize TexLabel::minimumSizeHint() const { return sizeHint(); }

void TexLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.drawText(rect(), Qt::AlignCenter, m_tex);
}

void TexLabel::setPicture(const QImage& alphaMask) {
    m_picture = alphaMask;
    updateGeometry();
    update();
    emit rendered();
}

int texRenderPasses() { return 0; }
