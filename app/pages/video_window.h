#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The separate top-level window a hosted video plays in (1280 × 720), made by VaskMedia. The page
// inside runs isolated: no channel to the application, no windows of its own, and no navigation
// off the hosted-video host; a link elsewhere goes to `openOutside` (or nowhere).
class VideoWindow : public QObject {
    Q_OBJECT

public:
    struct Options {
        QUrl address;
        QString title;
        // Scheme, host and port of the hosted-video service; its subdomains serve the player's
        // assets and may be framed.
        QUrl hostedOrigin;
        // Where the window keeps its web data (cache, local storage).
        QString dataFolder;
        // A web address the student followed off the host, already checked to be http or https.
        std::function<void(const QUrl&)> openOutside;
    };
    // The script's value as text; none when it failed or gave nothing.
    using Answer = std::function<void(std::optional<QString> value)>;
    using QObject::QObject;

    virtual void open(const Options& options) = 0;
    // Answers on a later turn; never after the window has closed.
    virtual void runScript(const QString& script, Answer answer) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The window itself, for tests and the window manager; null once closed.
    virtual QWidget* widget() const = 0;

signals:
    // Once, however the window closed (the student, or close()).
    void closed();
};

// Whether `url` is on the hosted-video service at `origin` (the same scheme and port, the host or
// one of its subdomains).
// Inline: VaskMedia's window asks it too, and links nothing of App.
inline bool onHostedVideoHost(const QUrl& url, const QUrl& origin) {
    if (!url.isValid() || !origin.isValid() || origin.host().isEmpty())
        return false;
    const int defaultPort = origin.scheme() == u"https" ? 443 : 80;
    if (url.scheme() != origin.scheme() || url.port(defaultPort) != origin.port(defaultPort))
        return false;
    const QString host = url.host();
    const QString home = origin.host();
    return host == home || host.endsWith(u'.' + home);
}

// Makes the window of each hosted video; tests put their own in place. Null when none can be made.
using VideoWindowFactory = std::function<std::unique_ptr<VideoWindow>()>;
VideoWindowFactory& videoWindowFactory();
