/*
 * Shows a TeX text as plain text first and swaps in a rendered alpha mask when the shared queue
 * delivers it. The queue may announce the picture's size beforehand; both steps ask for a new
 * layout only when the size hint changes. Painting colours the mask into a cached copy, which a
 * new colour or a new picture drops.
 */
#include "widgets/tex_label.h"

#include "widgets/tex_render_queue.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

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
    // Comes after the members are set, because the queue reads the text and pixel size from the
    // label. If it already keeps the picture it calls setPicture() before returning, so rendered()
    // can fire before a caller is able to connect; check isRendered() first.
    TexRenderQueue::instance().request(this);
}

TexLabel::~TexLabel() = default;

void TexLabel::setColour(const QColor& colour) {
    if (m_colour == colour)
        return;
    m_colour = colour;
    m_tinted = QImage();
    update();
}

QSize TexLabel::sizeHint() const {
    // The picture counts in device-independent pixels: a 200x60 mask at ratio 2 asks for 100x30.
    if (!m_picture.isNull())
        return m_picture.deviceIndependentSize().toSize().expandedTo({1, 1});
    if (!m_comingSize.isEmpty())
        return m_comingSize;
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_tex) + 2, metrics.height() + 2};
}

QSize TexLabel::minimumSizeHint() const {
    return sizeHint();
}

void TexLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_picture.isNull()) {
        // The stand-in until the picture comes, or where TeX cannot be drawn.
        painter.setPen(m_colour);
        painter.drawText(rect(), Qt::AlignCenter, m_tex);
        return;
    }
    if (m_tinted.isNull()) {
        // The mask keeps the ink's shape; the colour is the label's own, so one picture serves all.
        m_tinted = QImage(m_picture.size(), QImage::Format_ARGB32_Premultiplied);
        m_tinted.setDevicePixelRatio(m_picture.devicePixelRatio());
        m_tinted.fill(m_colour);
        QPainter tint(&m_tinted);
        // DestinationIn multiplies the solid fill by the mask's alpha, so full alpha keeps the
        // colour and zero alpha leaves nothing.
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawImage(QPoint(0, 0), m_picture);
    }
    const QSize size = m_tinted.deviceIndependentSize().toSize();
    const QRect place = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size, rect());
    painter.drawImage(place.topLeft(), m_tinted);
}

void TexLabel::setPicture(const QImage& alphaMask) {
    const QSize before = sizeHint();
    m_picture = alphaMask;
    m_comingSize = QSize();
    m_tinted = QImage();
    // Laid out already when its size was told before it came.
    if (sizeHint() != before)
        updateGeometry();
    update();
    emit rendered();
}

void TexLabel::setComingSize(QSize size) {
    // A size told after the picture is ignored. An empty size brings back the plain text's hint.
    if (!m_picture.isNull() || size == m_comingSize)
        return;
    const QSize before = sizeHint();
    m_comingSize = size;
    if (sizeHint() != before)
        updateGeometry();
}

bool TexLabel::isRendering() const {
    return !isRendered() && TexRenderQueue::instance().isWaiting(this);
}

int texRenderPasses() {
    return TexRenderQueue::instance().passes();
}
