#pragma once

#include "engine/broadcast/broadcast_backend.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QWidget;

namespace engine {

// A broadcaster's call that could not be done (a refused address, a connection that did not open).
// Its text never holds the stream key or the whole address.
class BroadcastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The address the stream goes to: `link` (rtmp:// or rtmps://, with a host) followed by the key as
// one more path segment. None for any other scheme, a link with a query or fragment, or a key that
// is empty or would change the address's shape (a "/", "?", "#", "\", a space or a control).
std::optional<QString> ingestAddress(const QString& link, const QString& key);
// "rtmp://host:port" of an address, for log lines: no path, no key.
QString ingestHostForLog(const QString& address);

// A camera (or a generated picture) with its preview, encoded and sent live to an RTMP ingest. All
// calls are made on the UI thread and return at once; the sending runs on a thread of the
// broadcaster's own.
class Broadcaster : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual QCoro::Task<> initialize() = 0;
    virtual void setCameraPosition(CameraPosition position) = 0;
    virtual void startPreview() = 0;
    virtual void stopPreview() = 0;
    // Connects to `link` with `key` and starts sending; completes once the connection is open.
    // Throws BroadcastError for a refused address or a connection that did not open (or was
    // stopped while opening).
    [[nodiscard]] virtual QCoro::Task<> startStreaming(QString link, QString key) = 0;
    virtual void stopStreaming() = 0;
    // Stops the stream, the preview and the camera.
    virtual void stop() = 0;
    virtual void switchCamera() = 0;
    // A view of the preview, owned by `parent`.
    virtual QWidget* createPreview(QWidget* parent) = 0;
    virtual bool isStreaming() const = 0;

signals:
    // The stream was lost after it started (a write failed, the ingest closed the connection).
    void disconnected();
};

using BroadcasterFactory = std::function<std::unique_ptr<Broadcaster>(
    const BroadcastAudioConfig&, const BroadcastVideoConfig&, std::function<void()> onDisconnected)>;

// A new broadcaster whose disconnection calls `onDisconnected` on the UI thread: the FFmpeg one,
// unless a test set a factory of its own.
std::unique_ptr<Broadcaster> createBroadcaster(const BroadcastAudioConfig& audio,
                                               const BroadcastVideoConfig& video,
                                               std::function<void()> onDisconnected);
// Tests substitute a broadcaster of their own; an empty factory brings back the real one.
void setBroadcasterFactory(BroadcasterFactory factory);

} // namespace engine
