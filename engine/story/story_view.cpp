/*
 * Plays story items in order, timing each on a steady clock and drawing the progress bars from the
 * same figures. Commands arrive as controller signals in onPlayback, and mouse gestures go through
 * the controller too, so item views hear of them as well. Time shown is m_shownBefore plus the
 * time since m_runningSince; setRunning moves the second into the first on a pause. The ticker
 * only repaints and checks for the end, after which finishCurrent shows the next item or
 * completes.
 */
#include "engine/story/story_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// A steady clock, so a change of the system time cannot make the progress jump.
qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr int barHeight = 3;
constexpr int barGap = 4;
constexpr int barMargin = 8;
// A press held longer than this pauses instead of tapping.
constexpr qint64 holdMs = 300;

// The white bars along the top: full for the items done, partly for the one showing.
class ProgressBars : public QWidget {
public:
    explicit ProgressBars(StoryView* view)
        : QWidget(view)
        , m_view(view) {
        setObjectName(QStringLiteral("storyProgress"));
        // Presses on the strip reach whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const qsizetype count = m_view->storyItems().size();
        if (count == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The width left after both margins and the gaps, shared equally: 400 pixels and 4 items
        // give (400 - 16 - 12) / 4 = 93, with bars starting at 8, 105, 202 and 299 and the last
        // ending at 392.
        const double each = (width() - 2.0 * barMargin - barGap * (count - 1)) / double(count);
        for (qsizetype i = 0; i < count; ++i) {
            const QRectF bar(barMargin + i * (each + barGap), barMargin, each, barHeight);
            p.fillRect(bar, QColor(255, 255, 255, 100));
            double part = 0;
            if (i < m_view->currentIndex() || (m_view->isComplete() && i == m_view->currentIndex()))
                part = 1;
            else if (i == m_view->currentIndex())
                part = m_view->progress();
            if (part > 0)
                p.fillRect(QRectF(bar.left(), bar.top(), bar.width() * part, bar.height()), Qt::white);
        }
    }

private:
    StoryView* m_view;
};

} // namespace

StoryView::StoryView(StoryController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_bars(new ProgressBars(this)) {
    setObjectName(QStringLiteral("storyView"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    m_ticker.setInterval(50);
    connect(&m_ticker, &QTimer::timeout, this, &StoryView::tick);
    if (m_controller)
        connect(m_controller, &StoryController::playbackChanged, this, &StoryView::onPlayback);
}

StoryView::~StoryView() = default;

void StoryView::setNames(const QString& story, const QString& progress) {
    setAccessibleName(story);
    m_bars->setAccessibleName(progress);
}

void StoryView::setStoryItems(QList<StoryItem> items) {
    m_items = std::move(items);
    m_complete = false;
    if (m_items.isEmpty()) {
        if (m_view)
            m_view->deleteLater();
        m_index = -1;
        setRunning(false);
        return;
    }
    // Starts at the first item not yet shown, or from the beginning when all were.
    const auto first =
        std::find_if(m_items.begin(), m_items.end(), [](const StoryItem& i) { return !i.shown; });
    show(first == m_items.end() ? 0 : int(first - m_items.begin()));
}

double StoryView::progress() const {
    if (m_index < 0)
        return 0;
    if (m_complete)
        return 1;
    // With 1200 ms banked, 800 ms running and a duration of 4000 ms the result is 0.5. A duration
    // of zero or less counts as fully shown, so such an item ends at the first tick.
    qint64 shown = m_shownBefore.count();
    if (m_runningSince >= 0)
        shown += nowMs() - m_runningSince;
    const qint64 total = m_items[m_index].duration.count();
    return total <= 0 ? 1 : std::clamp(double(shown) / double(total), 0.0, 1.0);
}

// Starts the item at `index`, which must lie within m_items, from zero; passing the current index
// restarts it. The clock runs only if the controller is in Play, so a step taken while paused
// stays paused.
void StoryView::show(int index) {
    if (m_view) {
        // The old view may be the one whose callback got us here.
        m_view->hide();
        m_view->deleteLater();
    }
    m_index = index;
    m_shownBefore = {};
    const bool running = m_controller && m_controller->state() == StoryController::PlaybackState::Play;
    m_runningSince = running ? nowMs() : -1;
    m_ticker.stop();
    if (running)
        m_ticker.start();
    if (m_items[index].view && m_controller) {
        m_view = m_items[index].view(*m_controller);
        if (m_view) {
            m_view->setParent(this);
            m_view->setGeometry(rect());
            m_view->show();
        }
    }
    m_bars->setGeometry(0, 0, width(), barMargin * 2 + barHeight);
    // A newly shown item view is stacked above its siblings and would cover the bars.
    m_bars->raise();
    m_bars->update();
}

void StoryView::setRunning(bool running) {
    // A finished or empty viewer stays stopped even when the controller says Play.
    if (m_complete || m_index < 0)
        running = false;
    // A repeated Play must not reset m_runningSince, or the time since the first one would be
    // lost.
    if (running == (m_runningSince >= 0))
        return;
    if (running) {
        m_runningSince = nowMs();
        m_ticker.start();
    } else {
        m_shownBefore += std::chrono::milliseconds(nowMs() - m_runningSince);
        m_runningSince = -1;
        m_ticker.stop();
    }
    m_bars->update();
}

void StoryView::tick() {
    m_bars->update();
    if (progress() >= 1)
        finishCurrent();
}

void StoryView::finishCurrent() {
    // Keeps a Next after the end from running the completion callback again.
    if (m_complete || m_index < 0)
        return;
    m_items[m_index].shown = true;
    if (m_index + 1 < m_items.size()) {
        show(m_index + 1);
        return;
    }
    setRunning(false);
    m_complete = true;
    m_bars->update();
    // Last: the callback may close the page that holds this view.
    if (m_onComplete) {
        // The copy stays alive even if the callback replaces m_onComplete or destroys this view;
        // no member may be touched after the call.
        const auto onComplete = m_onComplete;
        onComplete();
    }
}

void StoryView::onPlayback(StoryController::PlaybackState state) {
    switch (state) {
    case StoryController::PlaybackState::Play:
        setRunning(true);
        break;
    case StoryController::PlaybackState::Pause:
        setRunning(false);
        break;
    case StoryController::PlaybackState::Next:
        finishCurrent();
        break;
    case StoryController::PlaybackState::Previous:
        // Going back does nothing once the story is complete.
        if (m_complete || m_index < 0)
            break;
        if (m_index > 0) {
            m_items[m_index - 1].shown = false;
            show(m_index - 1);
        } else {
            // There is nothing before the first item, so it starts over.
            show(0);
        }
        break;
    }
}

void StoryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
    m_bars->setGeometry(0, 0, width(), barMargin * 2 + barHeight);
}

void StoryView::mousePressEvent(QMouseEvent* event) {
    if (m_ignoreGestures || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressAt = event->position().toPoint();
    m_pressedSince = nowMs();
    // A press cannot yet be told apart as tap, hold or swipe, so playback stops at once and the
    // release resumes it.
    if (m_controller)
        m_controller->pause();
}

void StoryView::mouseReleaseEvent(QMouseEvent* event) {
    // A negative m_pressedSince means that no press was recorded for this release.
    if (m_ignoreGestures || event->button() != Qt::LeftButton || m_pressedSince < 0 || !m_controller) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint moved = event->position().toPoint() - m_pressAt;
    const bool held = nowMs() - m_pressedSince > holdMs;
    m_pressedSince = -1;
    // A swipe must cover over a tenth of the height and be more vertical than horizontal. At a
    // height of 800, a move of (30, -120) is a swipe up, while (150, 120) is treated as a tap or
    // hold.
    if (std::abs(moved.y()) > height() / 10 && std::abs(moved.y()) > std::abs(moved.x())) {
        m_controller->play();
        if (m_onSwipe) {
            // Copied for the same reason as the completion callback, and called last.
            const auto onSwipe = m_onSwipe;
            onSwipe(moved.y() > 0 ? SwipeDirection::Down : SwipeDirection::Up);
        }
        return;
    }
    // Comes before the step, because show() reads the controller's state: still paused, the next
    // item would appear with its clock stopped.
    m_controller->play();
    if (held)
        return;
    // The place of the press decides, not that of the release: at a width of 390, x = 129 goes
    // back and x = 130 moves on.
    if (m_pressAt.x() < width() / 3)
        m_controller->previous();
    else
        m_controller->next();
}

} // namespace engine
