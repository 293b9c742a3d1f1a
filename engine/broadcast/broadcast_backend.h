#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace engine {

// What the broadcast sends: fixed for every live lecture.
struct BroadcastAudioConfig {
    int bitrate = 128000;
    int channels = 2;
    int sampleRate = 44100;
    // Asked of the microphone; the generated source has nothing to cancel or suppress.
    bool echoCancellation = true;
    bool noiseSuppression = true;
};

struct BroadcastVideoConfig {
    int width = 1280;
    int height = 720;
    int fps = 30;
    int bitrate = 2000000;
};

enum class CameraPosition { Front, Back };

// The broadcaster's working part, in VaskBroadcast (the only code that links Qt Multimedia's camera
// and FFmpeg), loaded on the first broadcast so that neither is loaded at start. A plain interface:
// no QObject of App's crosses the boundary. Every call and every report is on the UI thread.
class BroadcastBackend {
public:
    virtual ~BroadcastBackend() = default;

    virtual void initialize() = 0;
    virtual void setCameraPosition(CameraPosition position) = 0;
    virtual void startPreview() = 0;
    virtual void stopPreview() = 0;
    // Connects to `address` (already checked) and starts sending. `opened` comes once, on a later
    // turn: true once on air, else false with why (never with the address); a stop before that
    // reports false.
    virtual void startStreaming(const QString& address,
                                std::function<void(bool ok, QString error)> opened) = 0;
    virtual void stopStreaming() = 0;
    virtual void stop() = 0;
    virtual void switchCamera() = 0;
    virtual QWidget* createPreview(QWidget* parent) = 0;
    virtual bool isStreaming() const = 0;
    // True when the pictures are the generated ones (no camera here).
    virtual bool usesTestPicture() const = 0;

    // Set by the caller: the stream was lost after it started.
    std::function<void(QString error)> onLost;
};

} // namespace engine

// VaskBroadcast's one exported entry point.
using VaskBroadcastBackendFn = engine::BroadcastBackend* (*)(const engine::BroadcastAudioConfig&,
                                                             const engine::BroadcastVideoConfig&);
inline constexpr char VaskBroadcastSymbol[] = "vaskBroadcastBackend";
