#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

// The inline web view a hosted-video story plays in. Each step answers through its callback, on a
// later turn of the event loop or at once; an empty error text means it worked. A view released
// (or destroyed) before it answers never answers.
class StoryWebView : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(QString error)>;
    using Answer = std::function<void(QVariant value)>;
    using QObject::QObject;

    virtual void initialize(Done done) = 0;
    virtual bool isInitialized() const = 0;
    virtual void loadUrl(const QUrl& url, Done done) = 0;
    // The script's value; null when the script failed.
    virtual void runScript(const QString& script, Answer answer) = 0;
    virtual bool isLoading() const = 0;
    // Null until initialised; the item puts it into its own layout.
    virtual QWidget* widget() = 0;
    virtual void release() = 0;

signals:
    void loadingChanged(bool loading);
};

// Makes the web view of each new hosted-video item; tests put their own in place.
using StoryWebViewFactory = std::function<std::unique_ptr<StoryWebView>()>;
StoryWebViewFactory& storyWebViewFactory();

// The Qt WebEngine view: the server's page runs isolated, in a fresh off-the-record profile, with no
// channel to the application, no windows of its own, and no navigation away from the page given.
// Null (with a console line) where WebEngine would refuse to start: as root with its sandbox on.
std::unique_ptr<StoryWebView> makeIsolatedStoryWebView();
