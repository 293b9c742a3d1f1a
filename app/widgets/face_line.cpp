/*
 * Turns a text into positioned glyphs once, in the constructor, and afterwards only draws that
 * finished run in the middle of the widget. Text, face and colour are fixed from then on, so
 * resizing needs no new layout.
 */
#include "widgets/face_line.h"

#include <QPainter>
#include <QRawFont>

#include <cmath>

FaceLine::FaceLine(const QString& text, const QRawFont& face, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_colour(colour) {
    setAccessibleName(text);
    const QList<quint32> glyphs = face.glyphIndexesForString(text);
    const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    // Glyph positions lie on the baseline, so the pen starts one ascent down and the run's top
    // falls at zero. Advances of 8 and 6 give positions 0 and 8 and a text width of 14.
    QPointF pen(0, face.ascent());
    for (const QPointF& advance : advances) {
        positions << pen;
        pen += advance;
    }
    m_run.setRawFont(face);
    m_run.setGlyphIndexes(glyphs);
    m_run.setPositions(positions);
    m_textSize = QSizeF(pen.x(), face.ascent() + face.descent());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FaceLine::sizeHint() const {
    // Rounded up, so that a fractional width or height is not cut off at the edge.
    return QSize(int(std::ceil(m_textSize.width())), int(std::ceil(m_textSize.height())));
}

QSize FaceLine::minimumSizeHint() const {
    return sizeHint();
}

void FaceLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.drawGlyphRun(QPointF((width() - m_textSize.width()) / 2, (height() - m_textSize.height()) / 2),
                         m_run);
}
