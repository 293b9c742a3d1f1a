/*
 * Reads a Lottie animation once, steps through its frames with a timer and paints the current one.
 * The first show starts the timer unless showFrame() ran before it; each tick calls step(), which
 * moves m_frame on and asks for a repaint. paintEvent() renders into m_rendered and reuses that
 * image until the frame or the pixel size changes.
 */
#include "engine/lottie/lottie_view.h"

#include <QDebug>
#include <QFile>
#include <QPainter>

#include <rlottie.h>

namespace engine {

LottieView::LottieView(const QString& path, const QString& accessibleName, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(accessibleName);
    setAttribute(Qt::WA_TranslucentBackground);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray json = file.readAll();
        // No cache: the key would be shared across views of other files of the same name.
        m_animation = rlottie::Animation::loadFromData(json.toStdString(), path.toStdString(), {}, false);
    }
    if (!m_animation)
        qWarning().noquote() << "lottie: cannot read the animation" << path;
    m_timer.setTimerType(Qt::PreciseTimer);
    const double rate = m_animation ? m_animation->frameRate() : 0;
    // Cut to whole milliseconds: 60 frames a second give 16, 30 give 33, which is also the
    // fallback.
    m_timer.setInterval(rate > 0 ? int(1000 / rate) : 33);
    connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
}

// Defined here because the header only declares rlottie::Animation, and the unique_ptr needs the
// full type to delete it.
LottieView::~LottieView() = default;

int LottieView::frameCount() const {
    return m_animation ? int(m_animation->totalFrame()) : 0;
}

void LottieView::showFrame(int frame) {
    // Keeps a later first show from starting again at frame 0.
    m_started = true;
    m_timer.stop();
    m_frame = qBound(0, frame, qMax(0, frameCount() - 1));
    update();
}

QSize LottieView::sizeHint() const {
    size_t w = 0;
    size_t h = 0;
    if (m_animation)
        m_animation->size(w, h);
    return w && h ? QSize(int(w), int(h)) : QSize(100, 100);
}

void LottieView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started || !m_animation)
        return;
    m_started = true;
    m_frame = 0;
    m_timer.start();
}

void LottieView::step() {
    // With 60 frames the last index is 59: there 59 + 1 >= 60 stops the timer and m_frame stays.
    if (m_frame + 1 >= frameCount()) {
        m_timer.stop();
        return;
    }
    ++m_frame;
    update();
}

void LottieView::paintEvent(QPaintEvent*) {
    if (!m_animation || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // Compared in device pixels: 100 x 100 at ratio 1.5 renders 150 x 150, and the ratio set on
    // the image below makes it draw at 100 x 100 again.
    if (m_rendered.size() != pixels || m_renderedFrame != m_frame) {
        // rlottie draws premultiplied ARGB in native byte order, as this format holds it.
        m_rendered = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_rendered.fill(Qt::transparent);
        rlottie::Surface surface(reinterpret_cast<uint32_t*>(m_rendered.bits()), size_t(pixels.width()),
                                 size_t(pixels.height()), size_t(m_rendered.bytesPerLine()));
        m_animation->renderSync(size_t(m_frame), surface);
        m_rendered.setDevicePixelRatio(ratio);
        m_renderedFrame = m_frame;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_rendered);
}

} // namespace engine
