/*
 * Shows one lecture as a full page, with the media header, track bar, description, comments, tabs
 * and bottom bar each rebuilt from the properties it reads. start() loads the record into the
 * shared CourseController and then the comments; the page's own HeaderMedia says which video or
 * note the header shows. Choosing a video sets that media and starts a one-second probe, which
 * asks the player whether the video has ended and moves on to the next. Opening a note stops the
 * probe and replaces the video in the header.
 */
#include "pages/student/CourseDetails/lecture_details.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "media/media_face.h"
#include "pages/student/CourseDetails/embedded_pdf_screen.h"
#include "pages/student/CourseDetails/lecture_details_loading.h"
#include "pages/student/CourseDetails/page_failure.h"
#include "pages/student/CourseDetails/video_web_view_widget.h"
#include "pages/video_probe.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cart/bottom_floating_widget.h"
#include "widgets/failure_view.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/comments_widget.h"
#include "widgets/lecture/lecture_description.h"
#include "widgets/lecture/lecture_tabs.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using models::lecture_details::LectureDetailsModel;

// Only a price that parses as a number equal to zero is free: "0" and "0.00" are, while a missing
// price or plain text is not.
bool isFree(const std::optional<QString>& price) {
    bool number = false;
    const double value = price.value_or(QString()).toDouble(&number);
    return number && value == 0.0;
}

// The dark round chat button.
class ChatButton : public QAbstractButton {
public:
    ChatButton(int side, QWidget* parent)
        : QAbstractButton(parent) {
        setFixedSize(side, side);
        setObjectName(QStringLiteral("lectureChat"));
        setAccessibleName(Translation::translate(QStringLiteral("Chat with instructor")));
        setToolTip(accessibleName());
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::darkBlue);
        painter.drawEllipse(rect());
        // A quarter of the width is left on each side, so a button 56 wide draws its icon 28 by
        // 28. The device pixel ratio is passed along to keep the icon sharp on dense screens.
        const int inset = width() / 4;
        const QRect icon = rect().adjusted(inset, inset, -inset, -inset);
        painter.drawPixmap(icon, assetPixmap(QStringLiteral("assets/images/chatIcon.svg"), icon.size(), false,
                                             devicePixelRatioF()));
    }
};

// The header's ground: the element at its fixed aspect ratio.
class HeaderBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x1B, 0x1B, 0x1B));
    }
};

// The inline view of the lecture page made last, which other pages pause.
QPointer<InlineVideoView>& playing() {
    // The guarded pointer turns null when the view is deleted, so pausePlaying() then does
    // nothing.
    static QPointer<InlineVideoView> view;
    return view;
}

} // namespace

void LectureDetails::pausePlaying() {
    if (InlineVideoView* view = playing())
        view->runScript(QString::fromLatin1(pauseVimeoScript), [](std::optional<QString>) {});
}

LectureDetails::LectureDetails(std::optional<qint64> lectureId, QWidget* parent)
    : QWidget(parent)
    , m_lectureId(lectureId)
    , m_course(engine::registry().find<CourseController>())
    , m_media(std::make_shared<HeaderMedia>())
    , m_noteTicket(lecture_tabs::newNoteTicket()) {
    setObjectName(QStringLiteral("LectureDetails"));
    setAccessibleName(Translation::translate(QStringLiteral("Lecture")));
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF6, 0xF8));
    setPalette(palette);

    // The controller comes from the registry and is not this page's own. It is reset before the
    // sections are set up and the load starts, so the reset cannot wipe what the load brings.
    m_course->resetData();
    m_probe = new QTimer(this);
    // Only prepared here; checkIfVideoFinished() starts it once a video is chosen.
    m_probe->setInterval(1000);
    connect(m_probe, &QTimer::timeout, this, [this] { probeTick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("lectureBody"));
    layout->addWidget(body, 1);
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("lectureBottom"));
    layout->addWidget(bottom);
    // What the header shows follows the current video and note; the inline view, once made, stays
    // and is given the next video's address instead.
    engine::watch(this, [this] {
        // A video wins over a note, so a note shows only after currentVideo is cleared. Going from
        // one Vimeo video to another yields Inline both times; the kind does not change, and the
        // header is not rebuilt.
        const auto& video = m_media->currentVideo.value();
        const bool note = m_media->currentNote.value().has_value();
        m_headerKind = video ? (video->vimeoUri ? Inline : NotVimeo) : (note ? NoteShown : Nothing);
    });
    engine::rebuildLater(body, [this](QWidget* container) { buildBody(container); });
    engine::rebuildLater(bottom, [this](QWidget* container) { buildBottom(container); });
    // The back keys close this page only.
    engine::setBackHandler(this, [self = QPointer<LectureDetails>(this)] {
        if (self)
            self->close();
    });
    // Waits for the event loop, so the page is fully constructed before the load begins; deleting
    // the page first cancels the call.
    QTimer::singleShot(0, this, [this] {
        engine::detach(this, start()); // the body follows the page's state
    });
}

// The probe is stopped and the children are deleted while the members still exist, because the
// section builders and button handlers reach back into this page.
LectureDetails::~LectureDetails() {
    m_probe->stop();
    engine::deleteChildren(this);
}

InlineVideoView* LectureDetails::inlineView() const {
    return m_view.data();
}

bool LectureDetails::isProbing() const {
    return m_probe->isActive();
}

// Goes back only while this page is the current one; otherwise back() would leave whichever page
// lies on top of it.
void LectureDetails::close() {
    engine::Navigator& navigator = engine::navigator();
    if (navigator.currentPage() == this)
        navigator.back();
}

// Loads the lecture and then its comments, and also serves as the retry of the failure view. A
// second call during the lecture load returns at once. After each wait `self` tells whether the
// page still exists; if it does not, no member may be touched.
QCoro::Task<> LectureDetails::start() {
    if (m_starting)
        co_return;
    QPointer<LectureDetails> self(this);
    const std::shared_ptr<CourseController> course = m_course;
    const qint64 id = m_lectureId.value_or(qint64(currentLectureId));
    m_starting = true;
    m_load = engine::LoadState::loading();
    auto loading = lecture_tabs::loadLecture(course, id, true);
    const QString failure = co_await loading;
    if (!self)
        co_return;
    m_starting = false;
    if (!failure.isEmpty()) {
        m_load = engine::LoadState::failedWith(failure);
        co_return;
    }
    const auto& lecture = course->lectureData.value().lecture;
    // Both flags are set before the state turns to loaded, because buildBottom() builds the bar on
    // that change and hands them to it.
    isInCart = lecture.inCart == 1;
    isFavorite = lecture.isFavorite.value_or(0) != 0;
    // The page appears from here on; the comments come later and redraw only their own section.
    m_load = engine::LoadState::loaded();
    auto comments = course->getCommentsByLecture(id);
    std::optional<CourseController::CommentThreads> threads = co_await comments;
    // Comments that did not come leave those held.
    if (!self || !threads)
        co_return;
    course->comments = std::move(*threads);
    // Raising the counter is what makes buildAbout() run again with the new threads.
    m_commentsRevision = m_commentsRevision.value() + 1;
}

// Picks one of three views from the load state: the failure with retry and back, the placeholder,
// or the scrolled page. A new load goes through the placeholder, so the sections are then made
// afresh.
void LectureDetails::buildBody(QWidget* body) {
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    const engine::LoadState state = m_load.value();
    if (state.isFailed()) {
        layout->addWidget(failureView(
                              state.failure, QStringLiteral("lecture"),
                              [this] {
                                  engine::detach(this, start()); // the body follows the page's state
                              },
                              body,
                              pageBackButton(
                                  QStringLiteral("lectureBack"), [this] { close(); }, nullptr)),
                          1);
        return;
    }
    // The controller's own loading flag holds the placeholder too, even when this page's load has
    // come through.
    if (!state.isLoaded() || m_course->courseDetailsLoading.value()) {
        layout->addWidget(new LectureDetailsLoading(body), 1);
        return;
    }
    auto* scroll = new QScrollArea(body);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("lectureScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Gives each section its own box and its own rebuild, so that a tab change, for example, does
    // not remake the header and its player. The inner lambda runs after this call has returned, so
    // it copies the page pointer and the method pointer.
    const auto section = [page, column](const char* name, void (LectureDetails::*build)(QWidget*),
                                        LectureDetails* self) {
        auto* box = new QWidget(page);
        box->setObjectName(QString::fromLatin1(name));
        column->addWidget(box);
        engine::rebuildLater(box, [self, build](QWidget* container) { (self->*build)(container); });
    };
    section("lectureHeader", &LectureDetails::buildHeader, this);
    section("lectureTrackSection", &LectureDetails::buildTrackBar, this);
    section("lectureAbout", &LectureDetails::buildAbout, this);
    section("lectureTabs", &LectureDetails::buildTabs, this);
    column->addSpacing(px(kitW() / 20));
    column->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
}

void LectureDetails::buildHeader(QWidget* header) {
    auto* layout = qobject_cast<QVBoxLayout*>(header->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    const int kind = m_headerKind.value();
    // When one note follows another the kind stays NoteShown, so this read is what redraws the
    // header for the new file. For the other kinds the path is not read, and a change of it has no
    // effect.
    const QString notePath = kind == NoteShown ? m_remotePdf.value() : QString();
    const double w = kitW();
    const double h = kitH();
    const bool tall = h > w;
    // Width divided by height. A small upright window 400 wide gets 400 * 11 / 16 = 275 for the
    // header's height, and a large wide one of 1200 gets 1200 / 4 = 300.
    const double ratio = tall ? (isLargeScreen ? 16.0 / 9 : 16.0 / 11) : (isLargeScreen ? 4.0 : 8.0 / 3);
    auto* box = new HeaderBox(header);
    box->setFixedHeight(px(w / ratio));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // The records are read once: a change of them must not make a new web view.
    engine::untracked([&] {
        if (kind == Inline) {
            const auto video = m_media->currentVideo.value();
            auto* player = new VideoWebViewWidget(
                *video, m_media,
                [self = QPointer<LectureDetails>(this)](InlineVideoView* view) {
                    // The player hands over its view through this callback, possibly after the
                    // page has gone. Once stored, the view serves openVideoByIndex() and
                    // probeTick(), and pausePlaying() finds it through playing().
                    if (!self)
                        return;
                    self->m_view = view;
                    playing() = view;
                },
                box);
            player->setObjectName(QStringLiteral("lectureInlineVideo"));
            grid->addWidget(player, 0, 0);
        } else if (kind == NotVimeo) {
            const QString shown = Translation::translate(QStringLiteral("Video is not Vimeo"));
            auto* label = new QLabel(shown, box);
            label->setObjectName(QStringLiteral("lectureNotVimeo"));
            label->setAccessibleName(shown);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(theme::font(w / 26));
            card_parts::setTextColour(label, Qt::white);
            grid->addWidget(label, 0, 0);
        } else if (kind == NoteShown) {
            const auto note = m_media->currentNote.value();
            auto* pdf = new EmbeddedPDFScreen(*note, notePath, box);
            pdf->setObjectName(QStringLiteral("lectureEmbeddedPdf"));
            grid->addWidget(pdf, 0, 0);
        }
    });
    // Added for each kind, Nothing included, so an empty header still offers a way out.
    addHeaderBackButton(grid, box, QStringLiteral("lectureBack"), [this] { close(); });
    layout->addWidget(box);
}

void LectureDetails::buildTrackBar(QWidget* bar) {
    auto* layout = qobject_cast<QVBoxLayout*>(bar->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    const auto video = m_media->currentVideo.value();
    const int count = int(m_course->lectureData.value().videos.size());
    m_media->currentVideoIndex.value(); // the name follows the video chosen
    // With fewer than two videos there is nothing to step to, and with a note in the header there
    // is no current video, so the strip is left out.
    if (!video || count < 2)
        return;
    const double w = kitW();
    auto* strip = new QWidget(bar);
    strip->setObjectName(QStringLiteral("lectureTrackBar"));
    strip->setFixedHeight(50);
    strip->setAutoFillBackground(true);
    QPalette dark = strip->palette();
    dark.setColor(QPalette::Window, QColor(0x1B, 0x1B, 0x1B));
    strip->setPalette(dark);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(16);
    auto* previous = new IconButton(QStringLiteral("assets/images/skip_previous.svg"), {20, 20},
                                    Translation::translate(QStringLiteral("Previous video")), true, strip);
    previous->setObjectName(QStringLiteral("lecturePrevious"));
    // The position is read at the click, not captured when the strip is built. At position 0 the
    // click does nothing.
    connect(previous, &QAbstractButton::clicked, this, [this] {
        const int at = m_media->currentVideoIndex.value();
        if (at > 0)
            openVideoByIndex(at - 1);
    });
    row->addWidget(previous);
    const QString name = video->name.translated();
    auto* title = new QLabel(strip);
    title->setObjectName(QStringLiteral("lectureTrackName"));
    title->setAccessibleName(name);
    title->setFont(theme::font(w / 26));
    card_parts::setTextColour(title, Qt::white);
    title->setAlignment(Qt::AlignCenter);
    title->setMinimumWidth(0);
    // The visible name is cut to 60 % of the kit width, while the accessible name set above keeps
    // the full text.
    title->setText(QFontMetrics(title->font()).elidedText(name, Qt::ElideRight, px(w * 0.6)));
    row->addWidget(title, 1);
    auto* next = new IconButton(QStringLiteral("assets/images/skip_next.svg"), {20, 20},
                                Translation::translate(QStringLiteral("Next video")), true, strip);
    next->setObjectName(QStringLiteral("lectureNext"));
    connect(next, &QAbstractButton::clicked, this, [this] {
        const int at = m_media->currentVideoIndex.value();
        // With three videos the last position is 2: a click at 1 opens 2, and a click at 2 does
        // nothing.
        if (at < int(m_course->lectureData.value().videos.size()) - 1)
            openVideoByIndex(at + 1);
    });
    row->addWidget(next);
    layout->addWidget(strip);
}

void LectureDetails::buildAbout(QWidget* about) {
    auto* layout = qobject_cast<QVBoxLayout*>(about->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const LectureDetailsModel record = m_course->lectureData.value();
    const double w = kitW();
    layout->addWidget(new LectureDescription(record.lecture.name.translated(),
                                             record.lecture.description.translated(), about));
    // Read only to tie this section to the counter that start() raises when comments arrive.
    m_commentsRevision.value();
    if (m_course->isCommentsLoading.value()) {
        auto* placeholder = new AppLoading(w, w / 3.5, 0, {}, about);
        placeholder->setObjectName(QStringLiteral("lectureCommentsLoading"));
        layout->addWidget(placeholder);
        return;
    }
    layout->addWidget(new CommentsWidget(m_course->comments, record.comment, record.lecture.name.translated(),
                                         record.lecture.id.value_or(0), record.lecture.isPurchased == 1,
                                         about));
}

void LectureDetails::buildTabs(QWidget* tabs) {
    auto* layout = qobject_cast<QVBoxLayout*>(tabs->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int selected = m_course->tabIndex.value();
    const LectureDetailsModel record = m_course->lectureData.value();
    layout->addWidget(lecture_tabs::tabRow(
        selected,
        [this](int tab) {
            // The choice is stored twice: the controller's tabIndex redraws this section, while
            // lectureTabIndex is the tab on which the course page's lecture placeholder opens.
            lectureTabIndex = tab;
            m_course->tabIndex = tab;
        },
        tabs));
    lecture_tabs::RowTaps taps;
    taps.onVideo = [this](int video) { openVideoByIndex(video); };
    taps.onNote = [this](int note) {
        engine::detach(this, openNote(note)); // the header follows the current note
    };
    layout->addWidget(lecture_tabs::tabContents(selected, record, taps, false, m_media, tabs));
}

// Fills the bar by what the student holds: the cart bar, the chat button or nothing. It stays
// empty until the lecture is loaded and has an id.
void LectureDetails::buildBottom(QWidget* bottom) {
    auto* layout = qobject_cast<QVBoxLayout*>(bottom->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    // The cart bar's callback raises this counter, and reading it here makes the bar rebuild after
    // such a change.
    m_barRevision.value();
    if (!m_load.value().isLoaded() || m_course->courseDetailsLoading.value())
        return;
    const auto& lecture = m_course->lectureData.value().lecture;
    if (!lecture.id)
        return;
    const double w = kitW();
    const bool bought = lecture.isPurchased == 1;
    const bool free = isFree(lecture.price);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(px(w / 30), px(w / 60), px(w / 30), px(w / 40));
    // The cart bar shows for a lecture not bought and for a free one even when bought. A bought
    // lecture priced "50" gets the chat button instead, unless it is blocked or locked.
    if (!bought || free) {
        BottomFloatingWidget::Options options;
        options.itemKind = BottomFloatingWidget::Lecture;
        options.fromLec = true;
        auto* floating = new BottomFloatingWidget(
            isInCart, isFavorite,
            [self = QPointer<LectureDetails>(this)] {
                if (self)
                    self->m_barRevision = self->m_barRevision.value() + 1;
            },
            options, bottom);
        row->addWidget(floating, 1);
    } else if (lecture.isBlocked.value_or(0) == 0 && lecture.isLocked.value_or(0) == 0) {
        row->addStretch(1);
        auto* chat = new ChatButton(px(w / 7), bottom);
        connect(chat, &QAbstractButton::clicked, this,
                [id = lecture.id.value_or(0), title = lecture.name.translated()] {
                    // The hook may be unset, and then a click does nothing. The id and title are
                    // copies, since the record can change after the button is made.
                    if (kitPages().openLectureChat)
                        kitPages().openLectureChat(id, title);
                });
        row->addWidget(chat);
    } else {
        // The row joins the parent layout only at the end, so nothing owns it yet and it must be
        // deleted by hand.
        delete row;
        return;
    }
    layout->addLayout(row);
}

void LectureDetails::scrollToTop() {
    if (m_scroll)
        m_scroll->verticalScrollBar()->setValue(0);
}

// Makes a video current and starts watching for its end; taps, the track buttons and the probe all
// come through here. An index outside the list changes nothing.
void LectureDetails::openVideoByIndex(int index) {
    const QList<models::lecture_details::Video> videos = m_course->lectureData.value().videos;
    if (index < 0 || index >= videos.size())
        return;
    // Set before the purchase check, so choosing a video that is not bought moves the position
    // while the header keeps what it shows.
    m_media->currentVideoIndex = index;
    const models::lecture_details::Video& video = videos.at(index);
    if (video.isPurchased.value_or(0) != 1)
        return;
    scrollToTop();
    m_media->currentVideo = video;
    // A view that already exists is given the new address, because the header is not rebuilt
    // between two Vimeo videos. Without one, the header makes a player from currentVideo.
    if (video.vimeoUri && m_view)
        m_view->load(QUrl(video.url.value_or(QString())));
    checkIfVideoFinished();
}

void LectureDetails::checkIfVideoFinished() {
    // Starting a timer that is already running restarts its interval, so a newly chosen video gets
    // a full second before the first probe.
    m_probe->start();
}

// Asks the player by script whether the video has ended. The answer arrives later, so the index is
// captured now and compared with the current one then.
void LectureDetails::probeTick() {
    if (!m_view)
        return; // no view yet: the next tick tries again
    const int index = m_media->currentVideoIndex.value();
    m_view->runScript(video_probe::replayScript,
                      [self = QPointer<LectureDetails>(this), index](std::optional<QString> value) {
                          // Only the text "true" counts as ended. With no value or another answer
                          // the timer keeps running and asks again a second later.
                          if (!self || !value || value->trimmed() != u"true")
                              return;
                          // A tick of a video left meanwhile reads nothing.
                          if (self->m_media->currentVideoIndex.value() != index)
                              return;
                          // Stopped before moving on, because openVideoByIndex() starts it again
                          // for the next video. With three videos, the end of position 1 opens 2;
                          // after position 2 the probe stays off. It also stays off when the next
                          // video is not bought.
                          self->m_probe->stop();
                          const int count = int(self->m_course->lectureData.value().videos.size());
                          if (index < count - 1)
                              self->openVideoByIndex(index + 1);
                      });
}

// Puts a bought note into this page's header instead of pushing a full page. Nothing but the
// scroll position changes until the file has come, so a failed fetch leaves the current video in
// place.
QCoro::Task<> LectureDetails::openNote(int index) {
    QPointer<LectureDetails> self(this);
    scrollToTop();
    const QList<models::lecture_details::Note> notes = m_course->lectureData.value().notes;
    if (index < 0 || index >= notes.size())
        co_return;
    const models::lecture_details::Note note = notes.at(index);
    if (note.isPurchased.value_or(0) != 1)
        co_return;
    const std::shared_ptr<HeaderMedia> media = m_media;
    auto fetching = lecture_tabs::fetchNote(m_noteTicket, note);
    const std::optional<QString> path = co_await fetching;
    if (!self || !path)
        co_return;
    // Without this, the end of the video being replaced could open the next one and push the note
    // out of the header.
    m_probe->stop();
    m_remotePdf = *path;
    // Must be cleared, since the header prefers a video to a note.
    media->currentVideo = std::nullopt;
    media->currentNote = note;
}
