/*
 * Shows one story full page and moves on by putting a fresh page in its place. The page asks its
 * cursor for the record to show, turns it into a single viewer item, and starts playing. A tap, a
 * drag, the back button, the item's end or a closed subscribe dialog leads to move() or close().
 * The cursor steps the home's own current story and hands back a function that opens the next
 * page, and an empty one sends the user back. Both ways out run on a later turn of the event loop,
 * and m_leaving lets just the first one through.
 */
#include "pages/student/stories/story_page.h"

#include "Controller/home_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/power/wake_lock.h"
#include "engine/registry/registry.h"
#include "pages/student/stories/story_vimeo.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"
#include "widgets/view_helpers.h"

#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// A missing flag counts as no, and so does a number other than 1.
bool yes(const std::optional<qint64>& flag) {
    return flag.value_or(0) == 1;
}

// Both fields are compared as they stand, so two stories that lack the same field still match on
// it.
bool sameStory(const models::home::Storys& a, const models::home::Storys& b) {
    return a.id == b.id && a.url == b.url;
}

// The arguments are taken by value because the coroutine outlives the call that started it: they
// have to last across the wait for the dialog.
[[nodiscard]] QCoro::Task<> subscribe(qint64 classId, qint64 courseId, std::function<void()> onClose,
                                      qint64 storyId, qint64 subCourseId) {
    // A report that did not go through shows no dialog: the story stays black until the user moves on.
    auto dialog = showSubscribeDialog(classId, courseId, std::move(onClose), storyId, subCourseId);
    co_await dialog;
}

QPixmap tintedIcon(const QString& path, int side, const QColor& colour) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter p(&pixmap);
    renderer.render(&p);
    // SourceIn keeps the drawn icon's alpha and takes the colour from the fill. The two alphas
    // multiply: a solid icon pixel filled with alpha 70 ends at 70, and an empty one stays empty.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixmap.rect(), colour);
    return pixmap;
}

// White over a soft dark shadow, so that it shows on a light picture too. Drawn into the pixmap:
// a graphics effect on the button would not be drawn where the button is rendered alone.
QPixmap shadowedWhiteIcon(const QString& path, int side) {
    // Three copies side by side, two pixels down, make the soft edge. Where all three overlap,
    // alpha 70 builds up to about 158 of 255; at the outer edges a single copy leaves 70.
    const QPixmap shadow = tintedIcon(path, side, QColor(0, 0, 0, 70));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    for (const int dx : {-1, 0, 1})
        p.drawPixmap(dx, 2, shadow);
    // The white icon goes on last, or the shadow would darken it.
    p.drawPixmap(0, 0, tintedIcon(path, side, Qt::white));
    return pixmap;
}

// Taps on its halves step through the stories; a vertical drag closes the page.
class TapLayer : public QWidget {
public:
    TapLayer(StoryPage* page, bool backWhereReadingStarts, QWidget* parent)
        : QWidget(parent)
        , m_page(page)
        , m_backWhereReadingStarts(backWhereReadingStarts) {
        setObjectName(QStringLiteral("storyTapLayer"));
        setAccessibleName(Translation::translate(QStringLiteral("Next or previous story")));
    }

protected:
    // The event is not passed to QWidget, which would ignore it and let it travel on to the
    // parent. Kept here, the press also brings the matching release to this layer.
    void mousePressEvent(QMouseEvent* event) override { m_pressAt = event->position().toPoint(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const QPoint moved = event->position().toPoint() - m_pressAt;
        // A drag must go more than 20 pixels and be steeper than it is wide, upwards or downwards.
        // A move of (10, -30) closes the page, while (40, 30) still counts as a tap.
        if (std::abs(moved.y()) > 20 && std::abs(moved.y()) > std::abs(moved.x())) {
            m_page->close();
            return;
        }
        // The half is taken from where the press began, so a finger that slides over the middle
        // does not change the direction.
        const bool right = m_pressAt.x() >= width() / 2;
        const bool mirrored = m_backWhereReadingStarts && kitDirection() == Qt::RightToLeft;
        // Unmirrored, the right half goes forward. Mirrored, right equals mirrored and goes back,
        // while the left half differs from it and goes forward.
        if (right != mirrored)
            m_page->nextStory();
        else
            m_page->previousStory();
    }

private:
    StoryPage* m_page;
    bool m_backWhereReadingStarts;
    QPoint m_pressAt;
};

// The student home's stories, stepped by identity through the list the home held on entry.
class HomeCursor : public StoryCursor {
public:
    explicit HomeCursor(qsizetype position)
        : m_home(engine::registry().find<HomeController>())
        , m_position(position) {}

    models::home::Storys enter(const models::home::Storys& story) override {
        // The page shows the home's own record, which a time-up changes for later openings.
        m_stories = m_home->homeData.value().stories;
        // The caller's position is used only if the story there is the same one; otherwise the
        // first match in the list is taken. A correct position therefore tells apart two entries
        // with equal id and url, which the search cannot. With no match m_position stays -1.
        const qsizetype given = m_position;
        m_position = -1;
        if (given >= 0 && given < m_stories.size() && sameStory(m_stories.at(given), story))
            m_position = given;
        else
            for (qsizetype i = 0; i < m_stories.size() && m_position < 0; ++i)
                if (sameStory(m_stories.at(i), story))
                    m_position = i;
        // A story that is not in the list still becomes the current one, as the caller gave it, so
        // the page has a record to show.
        m_home->currentStory = m_position >= 0 ? m_stories.at(m_position) : story;
        return m_home->currentStory;
    }

    std::function<void()> step(const models::home::Storys& shown, bool forward) override {
        // The home steps by identity: hand it the element of its own list this page stands for.
        const models::home::Storys& current = m_position >= 0 ? m_stories.at(m_position) : shown;
        // An answer without a value is treated like false: there is nowhere to go and the page
        // closes.
        const std::optional<bool> moved =
            forward ? m_home->getNextStory(current) : m_home->getPrevStory(current);
        if (!moved.value_or(false))
            return {};
        const models::home::Storys next = m_home->currentStory;
        // The next page gets the neighbouring index as a hint, 5 after 4 when going forward, and
        // enter() checks it again. An unknown position stays -1, which makes that page search.
        const qsizetype position = m_position < 0 ? -1 : m_position + (forward ? 1 : -1);
        // Copies are captured instead of this cursor, which belongs to the page about to be
        // replaced.
        return [next, position] {
            engine::detach(nullptr, engine::navigator().replace<StoryPage>(
                                        [next, position] { return new StoryPage(next, position); }));
        };
    }

    // The story shows no more free time until the home is loaded again.
    void timeToShowCleared() override {
        // The current story is a separate record from the list's element, so its free time is
        // cleared on its own.
        m_home->currentStory.timeToShow = 0;
        // Comparing addresses works because copies of a QList share their elements until one is
        // changed. A reloaded home holds other elements, even if the stories in it look the same.
        const QList<models::home::Storys>& held = m_home->homeData.value().stories;
        // Only while the home holds the very list this page was opened on.
        if (m_position < 0 || m_position >= held.size() || &held.at(m_position) != &m_stories.at(m_position))
            return;
        // Writing to the copy detaches its list, so the elements move to new addresses. The
        // cursor's list has to be taken again afterwards, or later steps would hand the home
        // elements it no longer holds.
        models::home::Home home = m_home->homeData.value();
        home.stories[m_position].timeToShow = 0;
        m_home->homeData = home;
        m_stories = m_home->homeData.value().stories;
    }

private:
    std::shared_ptr<HomeController> m_home;
    // The home's story list as it was on entry: its elements are the home's own, by identity, for as
    // long as the home is not loaded again.
    QList<models::home::Storys> m_stories;
    // Index into m_stories, or -1 when the shown story was not found there.
    qsizetype m_position;
};

} // namespace

// Reads from the right, so "90" is 90 seconds and "1:02:03.5" is 3,723,500,000 microseconds. The
// parts have no upper limit: "1:75" gives 135 seconds. An empty text still splits into one empty
// part, which fails as a number.
std::optional<std::chrono::microseconds> StoryPage::parseDuration(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok = false;
    const double seconds = parts.last().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    qint64 minutes = 0;
    qint64 hours = 0;
    if (parts.size() >= 2) {
        minutes = parts[parts.size() - 2].trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (parts.size() >= 3) {
        hours = parts[parts.size() - 3].trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return std::chrono::microseconds(hours * 3'600'000'000LL + minutes * 60'000'000LL +
                                     std::llround(seconds * 1'000'000.0));
}

StoryPage::StoryPage(models::home::Storys story, qsizetype position, QWidget* parent)
    : StoryPage(std::move(story), std::make_unique<HomeCursor>(position),
                Form{.headerTop = 20,
                     .thumbDivisor = 10,
                     .liveMark = true,
                     .backWhereReadingStarts = false,
                     .unmarkedIsVideo = false},
                parent) {}

// The order of the members matters: the cursor must be in place before enter() is called on it,
// and the controller before the viewer that takes it. The page keeps the record enter() returns,
// which may differ from the one passed in.
StoryPage::StoryPage(models::home::Storys story, std::unique_ptr<StoryCursor> cursor, Form form,
                     QWidget* parent)
    : QWidget(parent)
    , m_cursor(std::move(cursor))
    , m_story(m_cursor->enter(story))
    , m_form(form)
    , m_controller(new engine::StoryController(this))
    , m_viewer(new engine::StoryView(m_controller, this))
    , m_tapLayer(nullptr)
    , m_header(new QWidget(this))
    , m_wakeLock(new engine::WakeLock(this)) {
    setObjectName(QStringLiteral("StoryPage"));
    setAccessibleName(Translation::translate(QStringLiteral("Story")));
    setLayoutDirection(kitDirection());
    m_viewer->setNames(Translation::translate(QStringLiteral("Story")),
                       Translation::translate(QStringLiteral("Story progress")));

    // In the upper part of the page the tap layer lies over the viewer and takes the mouse first,
    // so this setting counts for the area below it.
    m_viewer->setIgnoreGestures(yes(m_story.isLive) || yes(m_story.isVimeo));
    m_viewer->setOnComplete([this] { nextStory(); });
    m_viewer->setOnVerticalSwipeComplete([this](engine::SwipeDirection direction) {
        if (direction == engine::SwipeDirection::Down)
            close();
    });
    m_tapLayer = new TapLayer(this, m_form.backWhereReadingStarts, this);
    buildHeader();

    // The viewer holds just this one item, so its completion means moving to another page. The
    // callbacks are set before play() so that an early end is not missed.
    m_viewer->setStoryItems({buildItem()});
    m_controller->play();
    m_wakeLock->acquire(QStringLiteral("A story is playing"));
}

StoryPage::~StoryPage() = default;

bool StoryPage::keepsScreenAwake() const {
    return m_wakeLock->isHeld();
}

engine::StoryItem StoryPage::buildItem() {
    const QString url = m_story.url.value_or(QString());
    // Checked before the video flag: a live or hosted story goes to the web view whatever isVideo
    // says. Its 24 hours are only an outer bound, as the replay check or the time limit normally
    // ends it sooner.
    if (yes(m_story.isLive) || yes(m_story.isVimeo)) {
        QPointer<StoryPage> self(this);
        return StoryItem::vimeoVideo(
            url, std::chrono::hours(24),
            [self] {
                if (self)
                    self->m_controller->next();
            },
            yes(m_story.isLive), yes(m_story.isPurchased),
            [self] {
                if (self)
                    self->timeUp();
            },
            m_story.timeToShow.value_or(0));
    }
    // Only 0 means a picture here. A missing flag follows the form, and other values play as
    // video.
    if (m_story.isVideo.value_or(m_form.unmarkedIsVideo ? 1 : 0) == 0)
        return StoryItem::pageImage(url, m_controller, imageDuration);
    const auto duration = parseDuration(m_story.duration.value_or(QString()));
    using std::chrono::milliseconds;
    // A duration of zero or less, such as "0:00", falls back to the default just like an
    // unreadable one. Fractions below a millisecond are dropped.
    return StoryItem::pageVideo(url, m_controller,
                                duration && duration->count() > 0
                                    ? std::chrono::duration_cast<milliseconds>(*duration)
                                    : milliseconds(defaultVideoDuration));
}

void StoryPage::timeUp() {
    QPointer<StoryPage> self(this);
    // The closing callback may come long after this call, hence the guarded pointer. It clears the
    // page's own free time before the cursor's, as StoryCursor expects, and moves on last because
    // that starts the page's departure.
    engine::detach(this, subscribe(
                             m_story.classId.value_or(0), m_story.courseId.value_or(0),
                             [self] {
                                 if (!self)
                                     return;
                                 self->m_story.timeToShow = 0;
                                 self->m_cursor->timeToShowCleared();
                                 self->m_controller->next();
                             },
                             m_story.id.value_or(0), m_story.subCourseId.value_or(0)));
}

void StoryPage::nextStory() {
    move(true);
}

void StoryPage::previousStory() {
    move(false);
}

// A tap and the end of the item can both ask to move. The first request sets m_leaving and later
// ones are dropped, so two pages are never opened from one.
void StoryPage::move(bool forward) {
    if (m_leaving)
        return;
    // The pause reaches the player through the controller's playbackChanged signal, so the video
    // stops before the page is replaced.
    if (m_story.isVideo.value_or(0) == 1)
        m_controller->pause();
    // This already changes the home's current story, although the new page opens only on a later
    // turn.
    std::function<void()> open = m_cursor->step(m_story, forward);
    if (!open) {
        leave();
        return;
    }
    // Set before the timer starts, as more taps can arrive until it fires. The timer is tied to
    // the page and does not fire once the page is gone.
    m_leaving = true;
    // Later, so that no callback of this page's viewer is still running when it goes.
    QTimer::singleShot(0, this, std::move(open));
}

void StoryPage::close() {
    if (!m_leaving)
        leave();
}

// Callers check m_leaving first. The wake lock is given up here at once, while going back waits
// for the next turn so that the calling handler can finish.
void StoryPage::leave() {
    m_leaving = true;
    m_wakeLock->release();
    QTimer::singleShot(0, this, [] { engine::navigator().back(); });
}

void StoryPage::buildHeader() {
    // A width that is not yet known, zero or less, is replaced by 400. With a divisor of 10 that
    // makes a thumbnail of 40 pixels, and its radius of 20 makes it round.
    const double w = NumberParsing::w() > 0 ? NumberParsing::w() : 400;
    m_header->setObjectName(QStringLiteral("storyHeader"));
    m_header->setLayoutDirection(kitDirection());
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(8, m_form.headerTop, 8, 4);
    row->setSpacing(8);

    auto* back = new QToolButton(m_header);
    back->setObjectName(QStringLiteral("storyBack"));
    engine::markBackControl(back);
    back->setAccessibleName(Translation::translate(QStringLiteral("Back")));
    back->setAutoRaise(true);
    // Drawn at 48 pixels and shown at 24, which keeps it sharp on dense screens. The shadow's drop
    // of two pixels shows as one.
    back->setIcon(
        QIcon(respectRtLWidget(shadowedWhiteIcon(QStringLiteral(":/assets/images/arrow-left.svg"), 48))));
    back->setIconSize(QSize(24, 24));
    back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(back, &QToolButton::clicked, this, &StoryPage::close);
    row->addWidget(back);

    const double side = w / m_form.thumbDivisor;
    auto* thumb = new AppImage(m_story.thumb.value_or(QString()), side, side, side / 2, nullptr, m_header);
    thumb->setObjectName(QStringLiteral("storyThumb"));
    thumb->setAccessibleName(Translation::translate(QStringLiteral("Story picture")));
    row->addWidget(thumb);

    auto* name = new QLabel(m_story.name.value_or(QString()), m_header);
    name->setObjectName(QStringLiteral("storyName"));
    name->setAccessibleName(name->text());
    name->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    auto* shadow = new QGraphicsDropShadowEffect(name);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 160));
    name->setGraphicsEffect(shadow);
    // The stretch gives the name all the spare width, which pushes the live icon to the far end of
    // the row.
    row->addWidget(name, 1);

    if (m_form.liveMark && yes(m_story.isLive)) {
        auto* live = new QLabel(m_header);
        live->setObjectName(QStringLiteral("storyLive"));
        live->setAccessibleName(QStringLiteral("Live"));
        live->setPixmap(QIcon(QStringLiteral(":/assets/images/live_ic.svg")).pixmap(24, 24));
        row->addWidget(live);
    }
}

void StoryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_viewer->setGeometry(rect());
    // Covers the upper three quarters, 600 of 800 pixels, and leaves the bottom quarter to the
    // viewer and what it shows.
    m_tapLayer->setGeometry(0, 0, width(), height() - height() / 4);
    m_header->setGeometry(0, 0, width(), m_header->sizeHint().height());
    // The order counts: the tap layer goes over the viewer, then the header over the tap layer, or
    // the back button would get no clicks.
    m_tapLayer->raise();
    m_header->raise();
}
