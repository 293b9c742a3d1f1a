#pragma once

#include "engine/story/story_view.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QProgressBar;
class StoryWebView;

// A page of the hosted-video service as a story item: the player page in an inline web view on
// black, its own control bar hidden, the item ended when the player shows its replay button. A live
// broadcast not bought turns black after `timeToShow` seconds and hands over to `onTimeUp`.
class StoryVimeo : public QWidget {
    Q_OBJECT

public:
    StoryVimeo(QString url, bool isPurchased, qint64 timeToShow, std::function<void()> onTimeUp, bool isLive,
               std::function<void()> onComplete, QWidget* parent = nullptr);
    ~StoryVimeo() override;

    bool isTimeUp() const { return m_timeUp; }
    bool isPolling() const { return m_poll != nullptr; }
    bool hasTimeLimit() const { return m_timeLimit != nullptr; }
    // The web view shows (else black).
    bool showsWebView() const;
    bool showsProgress() const;
    StoryWebView* webView() const { return m_webView.get(); }

    static const QString hideControlBarScript;
    static const QString replayCheckScript;

private:
    void startLoader();
    void startPoll();
    void tick();
    void timeUp();
    void rebuild();

    QString m_url;
    bool m_isPurchased;
    qint64 m_timeToShow;
    std::function<void()> m_onTimeUp;
    bool m_isLive;
    std::function<void()> m_onComplete;

    bool m_timeUp = false;
    std::unique_ptr<StoryWebView> m_webView;
    QTimer* m_poll = nullptr;
    QTimer* m_timeLimit = nullptr;
    QProgressBar* m_progress;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The items of a story viewer, by kind.
namespace StoryItem {
// Builds the view that plays a video file with the viewer; tests put their own in place.
using VideoViewFactory = std::function<QWidget*(const QString& url, engine::StoryController& controller)>;
VideoViewFactory& videoViewFactory();
QWidget* mediaPlayerView(const QString& url, engine::StoryController& controller);

engine::StoryItem pageImage(const QString& url, engine::StoryController* controller,
                            std::chrono::milliseconds duration);
engine::StoryItem pageVideo(const QString& url, engine::StoryController* controller,
                            std::chrono::milliseconds duration);
engine::StoryItem vimeoVideo(const QString& url, std::chrono::milliseconds duration,
                             std::function<void()> onComplete, bool isLive, bool isPurchased,
                             std::function<void()> onTimeUp, qint64 timeToShow);
} // namespace StoryItem
