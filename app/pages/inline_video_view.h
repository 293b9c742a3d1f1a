#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// A hosted video's page in a web view embedded in a page of ours, made by VaskMedia. It runs
// isolated as the hosted-video window does, plays without a gesture, and stays on the hosted-video
// host; a link elsewhere goes to `openOutside` (or nowhere). The player's full-screen request shows
// the view full screen until the player leaves it or Escape is pressed.
class InlineVideoView : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Scheme, host and port of the hosted-video service; its subdomains serve the player's assets.
        QUrl hostedOrigin;
        // Where the view keeps its web data (cache, local storage), shared with the window.
        QString dataFolder;
        // A web address the student followed off the host, already checked to be http or https.
        std::function<void(const QUrl&)> openOutside;
    };
    // The script's value as text; none when it failed or gave nothing.
    using Answer = std::function<void(std::optional<QString> value)>;
    using QObject::QObject;

    // The view, a child of the parent it was made in.
    virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& address) = 0;
    // Answers on a later turn; never after the view is gone, and not at all when it failed.
    virtual void runScript(const QString& script, Answer answer) = 0;
    virtual bool isFullScreen() const = 0;

signals:
    // Each time a page has finished loading.
    void loadFinished(bool ok);
};

// Makes the inline view inside `parent`; tests put their own in place. Null when none can be made.
using InlineVideoViewFactory =
    std::function<std::unique_ptr<InlineVideoView>(const InlineVideoView::Options& options, QWidget* parent)>;
InlineVideoViewFactory& inlineVideoViewFactory();
