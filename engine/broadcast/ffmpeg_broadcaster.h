#pragma once

#include "engine/broadcast/broadcaster.h"
#include "engine/broadcast/rtmp_sender.h"

#include <QImage>
#include <QPointer>

#include <memory>

namespace engine {

class MicrophoneSound;
class PictureSource;
class StartWaiter;

// The broadcaster of this platform: the camera (or the generated picture when the machine has
// none) and the default microphone, encoded and sent by RtmpSender.
class FfmpegBroadcaster : public Broadcaster {
    Q_OBJECT

public:
    FfmpegBroadcaster(const BroadcastAudioConfig& audio, const BroadcastVideoConfig& video,
                      QObject* parent = nullptr);
    ~FfmpegBroadcaster() override;

    [[nodiscard]] QCoro::Task<> initialize() override;
    void setCameraPosition(CameraPosition position) override;
    void startPreview() override;
    void stopPreview() override;
    [[nodiscard]] QCoro::Task<> startStreaming(QString link, QString key) override;
    void stopStreaming() override;
    void stop() override;
    void switchCamera() override;
    QWidget* createPreview(QWidget* parent) override;
    bool isStreaming() const override { return m_streaming; }

    // True once initialised on the generated picture.
    bool usesTestPicture() const { return m_testPicture; }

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
    QPointer<StartWaiter> m_pending;
    QString m_host; // for log lines
    int m_run = 0;
    bool m_streaming = false;
    bool m_testPicture = false;
    CameraPosition m_position = CameraPosition::Front;
};

} // namespace engine
