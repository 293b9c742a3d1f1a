/*
 * Shows one lecture inside the course page, driven by the load state that start() sets. build()
 * turns that state into a failure view, a placeholder, or two sections that rebuild on their own:
 * the description with comments, and the tabs. The lecture record, the comments and the selected
 * tab live in the shared CourseController, while the header's video and note live in the
 * HeaderMedia passed in. Taps on rows change that media, and a note is fetched before its full
 * page is pushed.
 */
#include "pages/student/CourseDetails/course_lecture_widget.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/student/CourseDetails/course_lecture_details_loading.h"
#include "pages/student/CourseDetails/page_failure.h"
#include "pages/student/CourseDetails/pdf_screen.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/comments_widget.h"
#include "widgets/lecture/lecture_description.h"
#include "widgets/lecture/lecture_tabs.h"
#include "widgets/my_divider.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

CourseLectureWidget::CourseLectureWidget(std::optional<qint64> lectureId, std::shared_ptr<HeaderMedia> media,
                                         QScrollArea* pageScroll, std::function<void()> onClose,
                                         QWidget* parent, bool loadedByPage)
    : QWidget(parent)
    , m_lectureId(lectureId)
    , m_pageScroll(pageScroll)
    , m_onClose(std::move(onClose))
    , m_course(engine::registry().find<CourseController>())
    , m_media(std::move(media))
    , m_noteTicket(lecture_tabs::newNoteTicket())
    , m_loadedByPage(loadedByPage) {
    setObjectName(QStringLiteral("CourseLectureWidget"));
    setAccessibleName(Translation::translate(QStringLiteral("Lecture")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    layout->addWidget(content);
    engine::rebuildLater(content, [this](QWidget* container) { build(container); });
    // The load begins only once control is back in the event loop, after the constructor has
    // finished. With this view as the timer's context, the call is dropped if the view is deleted
    // first.
    QTimer::singleShot(0, this, [this] {
        engine::detach(this, start()); // the view follows its state
    });
}

CourseLectureWidget::~CourseLectureWidget() {
    // The children's builders capture this view and read its members, so the children go while
    // those members still exist; the QWidget base would delete them only afterwards.
    engine::deleteChildren(this);
}

// Loads the lecture, then its comments. A call made while the lecture is still loading returns at
// once. The view may be deleted during either wait, so the controller and the id are kept in
// locals and `self` is checked after each one.
QCoro::Task<> CourseLectureWidget::start() {
    if (m_starting)
        co_return;
    QPointer<CourseLectureWidget> self(this);
    const std::shared_ptr<CourseController> course = m_course;
    const qint64 id = m_lectureId.value_or(qint64(currentLectureId));
    m_starting = true;
    m_load = engine::LoadState::loading();
    // A lecture the course page has just loaded is not asked for again; a retry asks.
    const bool held = std::exchange(m_loadedByPage, false) && course->lectureData.value().lecture.id == id;
    QString failure;
    if (!held) {
        auto loading = lecture_tabs::loadLecture(course, id, false);
        failure = co_await loading;
    }
    if (!self)
        co_return;
    m_starting = false;
    if (!failure.isEmpty()) {
        m_load = engine::LoadState::failedWith(failure);
        co_return;
    }
    // Set before the comments are asked for, so the lecture appears without waiting for them.
    m_load = engine::LoadState::loaded();
    auto comments = course->getCommentsByLecture(id);
    std::optional<CourseController::CommentThreads> threads = co_await comments;
    // Comments that did not come leave those held.
    if (!self || !threads)
        co_return;
    course->comments = std::move(*threads);
    // buildAbout() reads this counter, so raising it redraws that section with the new threads.
    m_commentsRevision = m_commentsRevision.value() + 1;
}

// Runs again whenever a state it read changes. A failure offers start() as its retry and m_onClose
// as its way back.
void CourseLectureWidget::build(QWidget* container) {
    auto* layout = qobject_cast<QVBoxLayout*>(container->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const engine::LoadState state = m_load.value();
    if (state.isFailed()) {
        layout->addWidget(failureView(
            state.failure, QStringLiteral("lectureView"),
            [this] {
                engine::detach(this, start()); // the view follows its state
            },
            container, pageBackButton(QStringLiteral("lectureViewBack"), m_onClose, nullptr)));
        return;
    }
    if (!state.isLoaded() || m_course->lectureLoad.state.value().isLoading()) {
        layout->addWidget(new CourseLectureDetailsLoading(container));
        return;
    }
    auto* about = new QWidget(container);
    about->setObjectName(QStringLiteral("lectureViewAbout"));
    layout->addWidget(about);
    // Each section has its own rebuild, so choosing another tab redraws the tabs and leaves the
    // description and comments alone.
    engine::rebuildLater(about, [this](QWidget* box) { buildAbout(box); });
    auto* tabs = new QWidget(container);
    tabs->setObjectName(QStringLiteral("lectureViewTabs"));
    layout->addWidget(tabs);
    engine::rebuildLater(tabs, [this](QWidget* box) { buildTabs(box); });
}

void CourseLectureWidget::buildAbout(QWidget* about) {
    auto* layout = qobject_cast<QVBoxLayout*>(about->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const double w = kitW();
    // The value is not used; reading it ties this section to the counter that start() raises.
    m_commentsRevision.value();
    if (m_course->isCommentsLoading.value()) {
        auto* placeholder = new AppLoading(w, w / 3.5, 0, {}, about);
        placeholder->setObjectName(QStringLiteral("lectureCommentsLoading"));
        layout->addWidget(placeholder);
        return;
    }
    const auto record = m_course->lectureData.value();
    if (!record.lecture.id)
        return;
    layout->addWidget(new LectureDescription(record.lecture.name.translated(),
                                             record.lecture.description.translated(), about));
    layout->addWidget(new CommentsWidget(m_course->comments, record.comment, record.lecture.name.translated(),
                                         record.lecture.id.value_or(0), record.lecture.isPurchased == 1,
                                         about));
}

void CourseLectureWidget::buildTabs(QWidget* tabs) {
    auto* layout = qobject_cast<QVBoxLayout*>(tabs->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int selected = m_course->tabIndex.value();
    const auto record = m_course->lectureData.value();
    layout->addWidget(lecture_tabs::tabRow(
        selected, [this](int tab) { m_course->tabIndex = tab; }, tabs));
    layout->addWidget(new MyDivider(true, true, tabs));
    lecture_tabs::RowTaps taps;
    taps.onVideo = [this](int video) { openVideo(video); };
    taps.onNote = [this](int note) {
        engine::detach(this, openNote(note)); // the header follows the current note
    };
    QWidget* contents = lecture_tabs::tabContents(selected, record, taps, true, m_media, tabs);
    contents->setAutoFillBackground(selected != lecture_tabs::otherTab);
    QPalette grey = contents->palette();
    grey.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
    contents->setPalette(grey);
    layout->addWidget(contents);
    // The gap below closes the videos tab in each case, the quizzes tab only when it has quizzes,
    // and the third tab not at all.
    const bool closing = selected == lecture_tabs::videosTab ||
                         (selected == lecture_tabs::quizzesTab && !record.quizzes.isEmpty());
    if (closing)
        layout->addSpacing(px(kitW() / 5));
}

void CourseLectureWidget::openVideo(int index) {
    m_course->isVideoEnlarged = false;
    engine::detach(this, m_course->openVideoByIndex(m_media, index)); // the window reports what was watched
}

// Opens a bought note in the full page and leaves it as the header's current note. The video index
// is cleared and the page scrolled up before the checks, so this happens for a note that is not
// bought as well.
QCoro::Task<> CourseLectureWidget::openNote(int index) {
    QPointer<CourseLectureWidget> self(this);
    const std::shared_ptr<CourseController> course = m_course;
    const std::shared_ptr<HeaderMedia> media = m_media;
    media->currentVideoIndex = -1;
    if (m_pageScroll)
        m_pageScroll->verticalScrollBar()->setValue(0);
    const QList<models::lecture_details::Note> notes = course->lectureData.value().notes;
    if (index < 0 || index >= notes.size())
        co_return;
    // Copied, because the controller's record may be replaced while the file is being fetched.
    const models::lecture_details::Note note = notes.at(index);
    if (note.isPurchased.value_or(0) != 1)
        co_return;
    auto fetching = lecture_tabs::fetchNote(m_noteTicket, note);
    const std::optional<QString> path = co_await fetching;
    if (!self || !path)
        co_return;
    m_remotePdf = *path;
    // The path is in place before currentNote changes, so whatever follows the note finds its
    // file.
    media->notePdfPath = *path;
    media->currentVideo = std::nullopt;
    media->currentNote = note;
    // The factory holds copies of the note and the path and has no owner here, so the pushed page
    // does not depend on this view staying alive.
    engine::detach(nullptr, engine::navigator().push<PDFScreen>(
                                [note, file = *path] { return new PDFScreen(note, file); }));
}
