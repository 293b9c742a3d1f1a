/*
 * Builds the viewer items for pictures, video files and hosted-video pages, and runs the web view
 * behind the last kind. An item carries a function that makes its widget when the viewer asks for
 * it. The hosted-video widget starts the web view, loads the page, and then asks it once a second
 * whether the replay button is there, which ends the item. For a live broadcast that was not
 * bought, a separate timer may stop all this first. Answers from the web view can come late, so
 * the steps check that the widget, the poll or the free time still stands.
 */
#include "pages/student/stories/story_vimeo.h"

#include "media/media_face.h"
#include "pages/student/stories/story_media_library.h"
#include "utils/translation.h"
#include "widgets/app_image.h"

#include <QDebug>
#include <QProgressBar>
#include <QResizeEvent>
#include <QUrl>

#include <utility>

// Does nothing while the bar is not in the page yet, which is why it is run again on each tick.
// Both scripts rely on the exact class names of the player's page: with other names the bar stays
// and the replay button is not found.
const QString StoryVimeo::hideControlBarScript = QStringLiteral(
    "(() => { const bars = document.getElementsByClassName('ControlBar_module_controlBarWrapper__843f6260');"
    " if (bars.length > 0) bars[0].style.display = 'none'; })()");
const QString StoryVimeo::replayCheckScript =
    QStringLiteral("document.getElementsByClassName('PlayButton_module_replayIcon__fc6bec57').length > 0");

namespace {

void fillBlack(QWidget* widget) {
    // Without this a child widget does not paint its palette's window colour, and whatever lies
    // behind would show through.
    widget->setAutoFillBackground(true);
    QPalette black = widget->palette();
    black.setColor(QPalette::Window, Qt::black);
    widget->setPalette(black);
}

} // namespace

StoryVimeo::StoryVimeo(QString url, bool isPurchased, qint64 timeToShow, std::function<void()> onTimeUp,
                       bool isLive, std::function<void()> onComplete, QWidget* parent)
    : QWidget(parent)
    , m_url(std::move(url))
    , m_isPurchased(isPurchased)
    , m_timeToShow(timeToShow)
    , m_onTimeUp(std::move(onTimeUp))
    , m_isLive(isLive)
    , m_onComplete(std::move(onComplete))
    , m_webView(storyWebViewFactory()())
    , m_progress(new QProgressBar(this)) {
    setObjectName(QStringLiteral("storyVimeo"));
    setAccessibleName(Translation::translate(QStringLiteral("Story video")));
    fillBlack(this);
    m_progress->setObjectName(QStringLiteral("storyVimeoLoading"));
    m_progress->setAccessibleName(Translation::translate(QStringLiteral("Loading")));
    // An empty range makes a busy bar that shows no percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->hide();
    if (m_webView)
        connect(m_webView.get(), &StoryWebView::loadingChanged, this, &StoryVimeo::rebuild);

    // Right after the first frame.
    QTimer::singleShot(0, this, &StoryVimeo::startLoader);
    // The limit runs from the making of the widget, so loading time counts against it. Zero or a
    // negative number of seconds ends the free time on the next turn of the event loop.
    if (!m_isPurchased && m_isLive) {
        m_timeLimit = new QTimer(this);
        m_timeLimit->setSingleShot(true);
        connect(m_timeLimit, &QTimer::timeout, this, &StoryVimeo::timeUp);
        m_timeLimit->start(std::chrono::seconds(std::max<qint64>(0, m_timeToShow)));
    }
}

// The timers go first so that no tick can reach a released view. Releasing also keeps outstanding
// answers from arriving.
StoryVimeo::~StoryVimeo() {
    delete m_poll;
    delete m_timeLimit;
    if (m_webView)
        m_webView->release();
}

// isVisibleTo asks whether the view would show if this widget did, so the answer holds even while
// the page itself is hidden.
bool StoryVimeo::showsWebView() const {
    return !m_timeUp && m_webView && m_webView->isInitialized() && m_webView->widget() &&
           m_webView->widget()->isVisibleTo(this);
}

bool StoryVimeo::showsProgress() const {
    return m_progress->isVisibleTo(this);
}

// Runs as a chain in which each step starts from the answer of the one before: initialise, load,
// wait a second, hide the bar, poll. If the free time is already over, nothing is started.
void StoryVimeo::startLoader() {
    if (m_timeUp)
        return;
    // No web view (the media library is missing): the item ends rather than stay black.
    if (!m_webView) {
        if (m_onComplete) {
            // Called through a copy, because the callback may lead to this widget being destroyed,
            // and the member function object with it, while it is still running.
            const auto onComplete = m_onComplete;
            onComplete();
        }
        return;
    }
    QPointer<StoryVimeo> self(this);
    m_webView->initialize([self](const QString& error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            qWarning().noquote() << QStringLiteral("story video: ") + error;
            return;
        }
        self->m_webView->loadUrl(QUrl(self->m_url), [self](const QString& error) {
            if (!self)
                return;
            if (!error.isEmpty()) {
                qWarning().noquote() << QStringLiteral("story video: ") + error;
                self->rebuild();
                return;
            }
            self->rebuild();
            QTimer::singleShot(1000, self, [self] {
                // Checked again because the free time can run out during this second, and the view
                // has then been released.
                if (!self || self->m_timeUp || !self->m_webView)
                    return;
                self->m_webView->runScript(hideControlBarScript, [](const QVariant&) {});
                self->startPoll();
            });
        });
    });
}

// The first tick comes a full interval later, about two seconds after the page has loaded.
void StoryVimeo::startPoll() {
    if (m_poll)
        return;
    m_poll = new QTimer(this);
    m_poll->setInterval(1000);
    connect(m_poll, &QTimer::timeout, this, &StoryVimeo::tick);
    m_poll->start();
}

void StoryVimeo::tick() {
    if (!m_webView)
        return;
    m_webView->runScript(hideControlBarScript, [](const QVariant&) {});
    QPointer<StoryVimeo> self(this);
    // A script that failed answers null, which is not a bool. It is passed over and the next tick
    // asks again.
    m_webView->runScript(replayCheckScript, [self](const QVariant& value) {
        // A tick whose answer comes late finds the poll stopped.
        if (!self || !self->m_poll || value.typeId() != QMetaType::Bool || !value.toBool())
            return;
        // The answer may come at once, inside this timer's own timeout signal, so the timer must
        // not be deleted directly. Clearing the pointer lets any later answer return early, and
        // the item ends only once.
        self->m_poll->deleteLater();
        self->m_poll = nullptr;
        if (self->m_onComplete) {
            const auto onComplete = self->m_onComplete;
            onComplete();
        }
    });
}

// The flag is set first, so that rebuild() hides the view and loader steps still waiting give up.
// This runs inside the limit timer's own signal, hence deleteLater for that one; the poll timer
// can be deleted directly.
void StoryVimeo::timeUp() {
    m_timeUp = true;
    m_timeLimit->deleteLater();
    m_timeLimit = nullptr;
    // Black from now on: the player stops too, so the broadcast is neither heard nor can it end the
    // item under the subscribe dialog.
    delete m_poll;
    m_poll = nullptr;
    if (m_webView)
        m_webView->release();
    rebuild();
    if (m_onTimeUp) {
        const auto onTimeUp = m_onTimeUp;
        onTimeUp();
    }
}

// Brings the widgets in line with the current state, so it can be called at any time and
// repeatedly. The view's widget is null until initialised and is adopted the first time it is seen
// here. When it may not show, it is hidden and the black background remains.
void StoryVimeo::rebuild() {
    QWidget* view = m_webView ? m_webView->widget() : nullptr;
    const bool web = !m_timeUp && m_webView && m_webView->isInitialized() && view;
    if (view) {
        if (view->parentWidget() != this) {
            view->setParent(this);
            view->setGeometry(rect());
        }
        // Needed after adoption too, as setParent leaves a widget hidden.
        view->setVisible(web);
    }
    m_progress->setVisible(web && m_webView->isLoading());
    // The web view becomes a child later than the bar and would otherwise cover it.
    m_progress->raise();
}

void StoryVimeo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_webView && m_webView->widget())
        m_webView->widget()->setGeometry(rect());
    m_progress->setGeometry(0, 0, width(), 3);
}

namespace StoryItem {

namespace {

// Gives its one child the whole area.
class Filler : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* child = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (child) {
            // A fixed size overrides the limits the child set for itself, such as the 1 by 1 a
            // picture is created with.
            child->setFixedSize(size());
            child->move(0, 0);
        }
    }
};

} // namespace

engine::StoryItem pageImage(const QString& url, engine::StoryController*,
                            std::chrono::milliseconds duration) {
    engine::StoryItem item;
    item.duration = duration;
    // The address is captured by value because the widget is made later, when the viewer asks for
    // it.
    item.view = [url](engine::StoryController&) -> QWidget* {
        auto* box = new Filler;
        box->setObjectName(QStringLiteral("storyImage"));
        box->setAccessibleName(Translation::translate(QStringLiteral("Story picture")));
        fillBlack(box);
        box->child = new AppImage(url, 1, 1, std::nullopt, nullptr, box);
        return box;
    };
    return item;
}

QWidget* mediaPlayerView(const QString& url, engine::StoryController& controller) {
    auto* box = new Filler;
    box->setObjectName(QStringLiteral("storyVideo"));
    box->setAccessibleName(Translation::translate(QStringLiteral("Story video")));
    fillBlack(box);
    const StoryMediaFactories* media = storyMediaLibrary();
    if (!media) {
        // Without the media library the video is skipped; the box going first cancels that.
        QTimer::singleShot(0, box, [controller = QPointer<engine::StoryController>(&controller)] {
            if (controller)
                controller->next();
        });
        return box;
    }
    // The connection below holds a copy of this shared pointer, which keeps the player alive after
    // the function returns, until its widget or the controller is destroyed.
    std::shared_ptr<StoryVideoPlayer> player = media->videoPlayer(url, box);
    box->child = player->widget();
    // The video follows the viewer's play and pause; the player goes with its screen.
    QObject::connect(&controller, &engine::StoryController::playbackChanged, player->widget(),
                     [player](engine::StoryController::PlaybackState state) {
                         if (state == engine::StoryController::PlaybackState::Play)
                             player->play();
                         else if (state == engine::StoryController::PlaybackState::Pause)
                             player->pause();
                     });
    // The signal reports only changes, so a controller that is already playing would otherwise
    // leave the video standing still.
    if (controller.state() == engine::StoryController::PlaybackState::Play)
        player->play();
    return box;
}

// Returned by reference so that it can be assigned. The function-local static starts out as the
// media player view on first use.
VideoViewFactory& videoViewFactory() {
    static VideoViewFactory factory = mediaPlayerView;
    return factory;
}

engine::StoryItem pageVideo(const QString& url, engine::StoryController*,
                            std::chrono::milliseconds duration) {
    engine::StoryItem item;
    item.duration = duration;
    // The factory is looked up when the view is built, not when the item is made, so one put in
    // place in between is still used.
    item.view = [url](engine::StoryController& controller) { return videoViewFactory()(url, controller); };
    return item;
}

engine::StoryItem vimeoVideo(const QString& url, std::chrono::milliseconds duration,
                             std::function<void()> onComplete, bool isLive, bool isPurchased,
                             std::function<void()> onTimeUp, qint64 timeToShow) {
    engine::StoryItem item;
    item.duration = duration;
    item.shown = false;
    // Everything is captured by value, so the callbacks outlive this call. Each widget made gets
    // its own web view, and its time limit starts then, not when the item is created.
    item.view = [=](engine::StoryController&) -> QWidget* {
        return new StoryVimeo(url, isPurchased, timeToShow, onTimeUp, isLive, onComplete);
    };
    return item;
}

} // namespace StoryItem
