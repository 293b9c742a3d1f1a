#pragma once

#include "engine/broadcast/broadcast_backend.h"

#include <QByteArray>
#include <QImage>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// The encoder and the connection of one stream, on a thread of its own: H.264 (libx264, veryfast,
// zerolatency) and AAC muxed as FLV to an RTMP address. The newest picture handed over is sent at
// the configured frame rate (repeated when none came since); sound is 16-bit interleaved samples,
// and silence fills what did not come.
class RtmpSender {
public:
    // Called on the sender's thread: `opened` once (false with why), then `lost` at most once when a
    // write fails after that. The texts never hold the address.
    struct Reports {
        std::function<void(bool ok, QString error)> opened;
        std::function<void(QString error)> lost;
    };

    RtmpSender(const BroadcastAudioConfig& audio, const BroadcastVideoConfig& video);
    ~RtmpSender();
    RtmpSender(const RtmpSender&) = delete;
    RtmpSender& operator=(const RtmpSender&) = delete;

    void start(const QString& address, Reports reports);
    // Ends the thread, cutting a connection that is still opening or a write that waits.
    void stop();

    void pushPicture(const QImage& picture);
    void pushSound(const QByteArray& samples);

private:
    void run(std::string address, Reports reports);

    BroadcastAudioConfig m_audio;
    BroadcastVideoConfig m_video;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QImage m_picture;   // under m_mutex
    QByteArray m_sound; // under m_mutex
};

} // namespace engine
