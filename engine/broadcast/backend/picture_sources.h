#pragma once

#include "engine/broadcast/broadcast_backend.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <memory>

class QAudioSource;
class QCamera;
class QIODevice;
class QMediaCaptureSession;
class QVideoSink;

namespace engine {

// Where the broadcast's pictures come from; every picture is handed over on the UI thread.
class PictureSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void setPosition(CameraPosition position) = 0;
    virtual void switchCamera() = 0;

signals:
    void picture(const QImage& picture);
};

// A picture of our own for machines without a camera: moving colour bars, the time and the
// frame count, drawn at the configured rate.
class TestPicture : public PictureSource {
    Q_OBJECT

public:
    explicit TestPicture(const BroadcastVideoConfig& video, QObject* parent = nullptr);
    void start() override;
    void stop() override;
    void setPosition(CameraPosition position) override { m_position = position; }
    void switchCamera() override;
    // One picture of the moment `elapsedMs`.
    QImage draw(qint64 elapsedMs) const;

private:
    BroadcastVideoConfig m_video;
    CameraPosition m_position = CameraPosition::Front;
    QTimer m_timer;
    QElapsedTimer m_clock;
    mutable qint64 m_frames = 0;
};

// The machine's camera through Qt Multimedia.
class CameraPicture : public PictureSource {
    Q_OBJECT

public:
    explicit CameraPicture(QObject* parent = nullptr);
    ~CameraPicture() override;
    void start() override;
    void stop() override;
    void setPosition(CameraPosition position) override;
    void switchCamera() override;

private:
    void useDevice(int index);

    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
    int m_device = 0;
    bool m_running = false;
};

// The default microphone as 16-bit interleaved samples at the configured rate and channels; it
// gives nothing on a machine without one (the stream then carries silence). Qt's audio input has no
// echo cancellation or noise suppression switch: the system's own processing is what applies.
class MicrophoneSound : public QObject {
    Q_OBJECT

public:
    explicit MicrophoneSound(const BroadcastAudioConfig& audio, QObject* parent = nullptr);
    ~MicrophoneSound() override;
    void start();
    void stop();

signals:
    void sound(const QByteArray& samples);

private:
    BroadcastAudioConfig m_audio;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_device = nullptr;
};

} // namespace engine
