#pragma once

#include "engine/broadcast/backend/rtmp_sender.h"
#include "engine/broadcast/broadcast_backend.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

namespace engine {

class MicrophoneSound;
class PictureSource;

// The broadcaster of this platform: the camera (or the generated picture when the machine has
// none) and the default microphone, encoded and sent by RtmpSender.
class FfmpegBackend : public QObject, public BroadcastBackend {
    Q_OBJECT

public:
    FfmpegBackend(const BroadcastAudioConfig& audio, const BroadcastVideoConfig& video);
    ~FfmpegBackend() override;

    void initialize() override;
    void setCameraPosition(CameraPosition position) override;
    void startPreview() override;
    void stopPreview() override;
    void startStreaming(const QString& address, std::function<void(bool ok, QString error)> opened) override;
    void stopStreaming() override;
    void stop() override;
    void switchCamera() override;
    QWidget* createPreview(QWidget* parent) override;
    bool isStreaming() const override { return m_streaming; }
    bool usesTestPicture() const override { return m_testPicture; }

signals:
    void picture(const QImage& picture);

private:
    void opened(int run, bool ok, const QString& error);
    void lost(int run, const QString& error);
    void abandonStart();

    BroadcastAudioConfig m_audio;
    BroadcastVideoConfig m_video;
    RtmpSender m_sender;
    std::unique_ptr<PictureSource> m_pictures;
    std::unique_ptr<MicrophoneSound> m_sound;
    std::function<void(bool, QString)> m_opened; // the start still waiting for its answer
    int m_run = 0;
    bool m_streaming = false;
    bool m_testPicture = false;
    CameraPosition m_position = CameraPosition::Front;
};

} // namespace engine
