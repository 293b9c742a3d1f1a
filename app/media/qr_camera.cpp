/*
 * Shows the default camera in a preview and hands out still pictures of it through frameShown for
 * a reader of QR codes. The constructor wires camera, session and preview together, but frames
 * flow only after start(). With no camera found, m_camera and m_view stay null, hasCamera() is
 * false and the other calls do nothing.
 */
#include "media/media_face.h"

#include <QCamera>
#include <QElapsedTimer>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace {

class MediaQrCamera : public QrCamera {
public:
    explicit MediaQrCamera(QWidget* parent)
        : QrCamera(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return;
        m_camera = std::make_unique<QCamera>(device);
        m_view = new QVideoWidget(this);
        // Fills the whole preview and crops what sticks out; the pictures sent on are made from
        // the full frame.
        m_view->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
        layout->addWidget(m_view);
        m_session.setCamera(m_camera.get());
        m_session.setVideoOutput(m_view);
        // A frame is read a few times a second, not each one the camera sends.
        connect(m_view->videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // Checked before toImage(), so a skipped frame costs no conversion. At 30 frames a
            // second, those up to 297 ms after the last one are dropped and the one at 330 ms is
            // taken.
            if (m_last.isValid() && m_last.elapsed() < 300)
                return;
            m_last.restart();
            const QImage picture = frame.toImage();
            if (!picture.isNull())
                emit frameShown(picture);
        });
    }
    ~MediaQrCamera() override {
        if (m_camera)
            m_camera->stop();
    }

    bool hasCamera() const override { return m_camera != nullptr; }
    void start() override {
        if (m_camera)
            m_camera->start();
    }
    void stop() override {
        if (m_camera)
            m_camera->stop();
    }
    void setPreviewName(const QString& name) override {
        if (m_view)
            m_view->setAccessibleName(name);
    }

private:
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
    QVideoWidget* m_view = nullptr;
    QElapsedTimer m_last;
};

} // namespace

std::unique_ptr<QrCamera> makeQrCamera(QWidget* parent) {
    return std::make_unique<MediaQrCamera>(parent);
}
