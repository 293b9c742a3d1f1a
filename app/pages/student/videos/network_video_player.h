#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

// A video file played from its network address, made by VaskMedia (Qt Multimedia). It shows the
// picture only; the page around it draws the controls and takes the picture full screen.
class NetworkVideoPlayer : public QObject {
    Q_OBJECT

public:
    enum class Status { Loading, Ready, Failed };
    using QObject::QObject;

    // The picture, a child of the parent the player was made in.
    virtual QWidget* widget() const = 0;
    virtual Status status() const = 0;
    // What went wrong, once Failed.
    virtual QString errorText() const = 0;
    virtual bool isPlaying() const = 0;
    // Milliseconds.
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual void seek(qint64 milliseconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops and lets go of the stream; nothing plays afterwards.
    virtual void dispose() = 0;

signals:
    void statusChanged();
    void playingChanged(bool playing);
    void positionChanged(qint64 milliseconds);
    void durationChanged(qint64 milliseconds);
};

// Makes the player of `address`, inside `parent`, which plays at once from `startMs` (seeked to
// before its first frame is shown). Tests put their own in place; null when none can be made.
using NetworkVideoPlayerFactory =
    std::function<std::unique_ptr<NetworkVideoPlayer>(const QUrl& address, qint64 startMs, QWidget* parent)>;
NetworkVideoPlayerFactory& networkVideoPlayerFactory();
