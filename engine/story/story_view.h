#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace engine {

// Play, pause and step of a story viewer. Item views that play media of their own follow its
// state (a video pauses with the viewer).
class StoryController : public QObject {
    Q_OBJECT

public:
    enum class PlaybackState { Play, Pause, Next, Previous };
    Q_ENUM(PlaybackState)

    using QObject::QObject;

    void play() { emit playbackChanged(m_state = PlaybackState::Play); }
    void pause() { emit playbackChanged(m_state = PlaybackState::Pause); }
    // Ends the current item at once; after the last one the viewer completes.
    void next() { emit playbackChanged(PlaybackState::Next); }
    void previous() { emit playbackChanged(PlaybackState::Previous); }
    // Play or Pause: the steps are momentary.
    PlaybackState state() const { return m_state; }

signals:
    void playbackChanged(engine::StoryController::PlaybackState state);

private:
    PlaybackState m_state = PlaybackState::Pause;
};

// One item of a story: the view it shows, built when the viewer reaches it, and how long it shows.
struct StoryItem {
    std::function<QWidget*(StoryController& controller)> view;
    std::chrono::milliseconds duration{0};
    bool shown = false;
};

enum class SwipeDirection { Up, Down };

// Plays a list of items one after another, each for its own duration, with one progress bar per
// item along the top; it does not repeat. Unless its gestures are ignored: holding pauses, a tap on
// the left third goes back, elsewhere moves on, and a vertical swipe is reported with its direction.
class StoryView : public QWidget {
    Q_OBJECT

public:
    explicit StoryView(StoryController* controller, QWidget* parent = nullptr);
    ~StoryView() override;

    // The names a screen reader reads for the viewer and its progress bars, in the caller's language.
    void setNames(const QString& story, const QString& progress);
    void setStoryItems(QList<StoryItem> items);
    const QList<StoryItem>& storyItems() const { return m_items; }
    void setOnComplete(std::function<void()> onComplete) { m_onComplete = std::move(onComplete); }
    void setOnVerticalSwipeComplete(std::function<void(SwipeDirection)> onSwipe) {
        m_onSwipe = std::move(onSwipe);
    }
    // Turns off the viewer's own touch handling (the item's view takes the input).
    void setIgnoreGestures(bool ignore) { m_ignoreGestures = ignore; }
    bool ignoresGestures() const { return m_ignoreGestures; }

    int currentIndex() const { return m_index; }
    QWidget* currentView() const { return m_view; }
    // The part of the current item shown, 0 to 1.
    double progress() const;
    bool isComplete() const { return m_complete; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onPlayback(StoryController::PlaybackState state);
    void show(int index);
    void finishCurrent();
    void tick();
    void setRunning(bool running);

    QPointer<StoryController> m_controller;
    QList<StoryItem> m_items;
    int m_index = -1;
    QPointer<QWidget> m_view;
    QWidget* m_bars;
    QTimer m_ticker;
    // Time shown of the current item, without the time it was paused.
    std::chrono::milliseconds m_shownBefore{0};
    qint64 m_runningSince = -1; // steady clock ms, -1 while paused
    bool m_complete = false;
    bool m_ignoreGestures = false;
    std::function<void()> m_onComplete;
    std::function<void(SwipeDirection)> m_onSwipe;
    QPoint m_pressAt;
    qint64 m_pressedSince = -1;
};

} // namespace engine
