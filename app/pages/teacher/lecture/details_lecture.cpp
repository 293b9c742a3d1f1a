/*
 * Shows one lecture to its teacher: counters, four tabs of material and the uploads queued for it,
 * with ways to open an item, add one and leave. The constructor builds fixed boxes and ties each
 * to properties of the controller or the upload worker, so a load changes the controller and the
 * boxes rebuild themselves. The first load that comes through starts a timer of quiet reloads; a
 * pull and a finished upload of this lecture reload too. Coroutines copy what they need before
 * they wait, because the page may close meanwhile.
 */
#include "pages/teacher/lecture/details_lecture.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/upload_worker.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/overlay/overlays.h"
#include "engine/power/wake_lock.h"
#include "engine/registry/registry.h"
#include "pages/student/CourseDetails/page_failure.h"
#include "pages/student/CourseDetails/sub_course_details.h"
#include "pages/student/videos/default_player.h"
#include "pages/teacher/lecture/view_pdf.h"
#include "pages/teacher/see_all_teacher.h"
#include "pages/video_webview.h"
#include "utils/safe_links.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/course/course_tab.h"
#include "widgets/failure_view.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/my_divider.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/teacher/card_tab_widget.h"
#include "widgets/teacher/setting_lecture_bottom_sheet.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QAction>
#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor selectedLabel{0x2F, 0x6A, 0xDD};

QString translated(const models::Name& name) {
    return name.translated();
}

// The round "+" over the page's bottom corner.
class AddButton : public QAbstractButton {
public:
    // The size is set once here, so placeAddButton merely has to move the button. As the "+" is
    // painted and there is no text, the accessible name is what a screen reader has to go on.
    explicit AddButton(QWidget* parent)
        : QAbstractButton(parent) {
        setObjectName(QStringLiteral("lectureAdd"));
        setAccessibleName(Translation::translate(QStringLiteral("Add to the lecture")));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        const int side = px(kitW() / 7);
        setFixedSize(side, side);
    }

protected:
    // Everything scales with the width: at 54 the arms reach 12 from the centre and the stroke is
    // 3.375 thick, while below 32 the stroke stays at 2. The disc is inset by one so that its
    // smoothed edge is not cut off.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::darkBlue);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        const double arm = width() / 4.5;
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(QPen(Qt::white, qMax(2.0, width() / 16.0), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
        painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
        // The button paints itself entirely, so keyboard focus would not show without this ring.
        // It comes last, to lie over the disc.
        if (hasFocus()) {
            painter.setPen(QPen(theme::primary, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
};

// Expects the untranslated key; the translated text serves as both the label and its accessible
// name.
QLabel* counterCaption(const QString& key, const QString& name, QWidget* parent) {
    const QString text = Translation::translate(key);
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(kitW() / 30));
    card_parts::setTextColour(label, theme::subtleGrey);
    return label;
}

} // namespace

// Turns a duration divided by colons into hours and minutes and drops what follows: "01:30:00"
// gives 01 hours and 30 minutes. A missing or blank duration gives an empty text, so the counter
// shows nothing instead of zeros.
QString lectureDurationText(const std::optional<QString>& duration) {
    if (!duration || duration->trimmed().isEmpty())
        return QString();
    // A split yields at least one part even when there is no colon, so at(0) exists; the second
    // part has to be checked for.
    const QStringList parts = duration->split(u':');
    // A duration of hours alone reads as no minutes.
    const QString minutes = parts.size() > 1 ? parts.at(1) : QStringLiteral("00");
    return parts.at(0) + Translation::translate(QStringLiteral("Hr")) + u' ' + minutes +
           Translation::translate(QStringLiteral("Min"));
}

// m_id is settled here for the page's whole life: the id passed in or, without one,
// teacherLectureId as it stands now. Loads, the upload rows and the filter on finished uploads all
// go by it, so a later change of teacherLectureId does not affect an open page.
DetailsLecture::DetailsLecture(std::optional<qint64> lectureId, QWidget* parent)
    : QWidget(parent)
    , m_id(lectureId.value_or(teacherLectureId))
    , m_course(engine::registry().find<CourseTeacherController>())
    , m_uploads(engine::registry().find<UploadWorker>())
    , m_wakeLock(new engine::WakeLock(this)) {
    setObjectName(QStringLiteral("DetailsLecture"));
    setAccessibleName(Translation::translate(QStringLiteral("Lectures")));
    setLayoutDirection(kitDirection());
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::background);
    setPalette(colours);
    // Held while the page lives: a teacher follows a running upload or a live lecture here.
    m_wakeLock->acquire(QStringLiteral("A lecture is open"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("lectureBar"));
    // The layout is made here to set its margins to zero; buildBar just adds the bar to it.
    new QVBoxLayout(m_bar);
    m_bar->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);

    // The loader, the failure view and the content each have stretch 1 in the same column. The
    // watch further down shows one of them at a time, and that one fills the room under the bar.
    m_loading = new Loader(this);
    m_loading->setObjectName(QStringLiteral("lectureLoading"));
    layout->addWidget(m_loading, 1);

    QPointer<DetailsLecture> self(this);
    m_failure = failureView(
        QStringLiteral("The lecture could not be loaded"), QStringLiteral("lecture"),
        [self] {
            if (self)
                engine::detach(self, self->load());
        },
        this,
        pageBackButton(
            QStringLiteral("lectureBack"),
            [self] {
                if (self)
                    self->showExitPopup();
            },
            nullptr));
    layout->addWidget(m_failure, 1);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("lectureContent"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* counters = new QWidget(m_content);
    counters->setObjectName(QStringLiteral("lectureCounters"));
    column->addWidget(counters);
    column->addWidget(new MyDivider(false, false, m_content));
    auto* tabs = new QWidget(m_content);
    tabs->setObjectName(QStringLiteral("lectureTabs"));
    column->addWidget(tabs);
    m_list = new QScrollArea(m_content);
    m_list->setObjectName(QStringLiteral("lectureList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setWidgetResizable(true);
    auto* rows = new QWidget(m_list);
    rows->setObjectName(QStringLiteral("lectureRows"));
    m_list->setWidget(rows);
    column->addWidget(m_list, 1);
    layout->addWidget(m_content, 1);

    m_refreshAction = addRefreshAction(this, [this] { engine::detach(this, onRefresh()); });
    // The pull triggers the action instead of calling onRefresh itself, so both ways of refreshing
    // take the same path.
    new ListPull(m_list, ListPull::Edge::Top, [this] { m_refreshAction->trigger(); });

    // Made a child of the page and left out of the layout, so it floats over the list. resizeEvent
    // gives it its place.
    m_add = new AddButton(this);
    connect(m_add, &QAbstractButton::clicked, this, &DetailsLecture::openAddSheet);

    // The back keys leave by the same way as the failure view's back button, so both run the
    // clean-up in showExitPopup.
    engine::setBackHandler(this, [this] { showExitPopup(); });

    // Each part follows its own fields.
    engine::rebuildLater(m_bar, [this](QWidget* box) {
        // While loading the bar's place stays empty; a failure shows its own way back.
        const engine::LoadState state = m_course->treeLoad.value();
        if (state.isLoading() || state.isFailed())
            return;
        const Lecture lecture = m_course->currentLecture.value();
        const Elements elements = m_course->lectureElements.value();
        // The values are read before this call and so decide when the bar is rebuilt. Whatever
        // buildBar reads inside it adds no dependency.
        engine::untracked([&] { buildBar(box, lecture, elements); });
    });
    engine::watch(this, [this] {
        const engine::LoadState state = m_course->treeLoad.value();
        const bool loading = state.isLoading();
        const bool failed = state.isFailed();
        engine::untracked([&] {
            // Loading wins over failure, so exactly one of the three views is visible: a retry
            // after a failure shows the loader, not the old message. The add button goes with the
            // content.
            m_loading->setVisible(loading);
            m_failure->setVisible(!loading && failed);
            m_content->setVisible(!loading && !failed);
            m_add->setVisible(!loading && !failed);
            // The button shares its parent with the content and overlaps it, so it has to be kept
            // on top.
            m_add->raise();
        });
    });
    engine::rebuildLater(counters, [this](QWidget* box) {
        const Elements elements = m_course->lectureElements.value();
        engine::untracked([&] { buildCounters(box, elements); });
    });
    engine::rebuildLater(tabs, [this](QWidget* box) {
        const int tab = selectedTab.value();
        engine::untracked([&] { buildTabRow(box, tab); });
    });
    // The controller also tells of changes it made inside the records it holds.
    engine::rebuildLater(rows, [this](QWidget* box) {
        const int tab = selectedTab.value();
        const Elements elements = m_course->lectureElements.value();
        // Rows join and leave with the queue; each follows its own progress.
        const QList<quint64> queued = m_uploads->queued.value();
        // The value is read for its dependency alone. addUploadRows asks the worker for its rows
        // inside untracked, so without this read a newly queued upload would not bring a rebuild.
        Q_UNUSED(queued);
        engine::untracked([&] { buildRows(box, tab, elements); });
    });

    // The lecture shows what the server made of an upload of its own.
    connect(m_uploads.get(), &UploadWorker::uploaded, this, [this](qint64 classId) {
        // The worker reports finished uploads of other lectures through the same signal; those are
        // passed over.
        if (classId == m_id)
            engine::detach(this, onRefresh());
    });

    // An upload may have been refused before this page opened, so the flag is looked at once here.
    checkUploadRefusal();
    // After the first frame, as the page is shown.
    QTimer::singleShot(0, this, [this] { engine::detach(this, load()); });
}

DetailsLecture::~DetailsLecture() {
    // The timer exists only after a first load has come through, so a page closed before that has
    // none to stop.
    if (m_poll)
        m_poll->stop();
    // The page can also be destroyed without passing through showExitPopup, so the lock is given
    // back here as well.
    m_wakeLock->release();
    // The links read the controller: they go first.
    engine::deleteChildren(this);
}

// Runs once as the page opens and again for each retry from the failure view. The controller and
// the id are copied first, because after the wait the page may be gone; the QPointer is therefore
// tested before any member is touched.
QCoro::Task<> DetailsLecture::load() {
    const QPointer<DetailsLecture> page(this);
    const std::shared_ptr<CourseTeacherController> course = m_course;
    const qint64 id = m_id;
    auto loading = course->lectureDetails(id);
    co_await loading;
    // Only a page still open starts its quiet reloads, once its first load came through, and once.
    if (!page || !course->treeLoad.value().isLoaded() || page->m_poll)
        co_return;
    // The test above lets a later load pass without making a second timer. The page is the parent,
    // so the timer goes with it.
    page->m_poll = new QTimer(page);
    page->m_poll->setObjectName(QStringLiteral("lecturePoll"));
    page->m_poll->setInterval(pollMilliseconds);
    // A plain pointer is enough in the callback: the page is the receiver of the connection, which
    // ends when the page does.
    connect(page->m_poll, &QTimer::timeout, page, [p = page.data()] { engine::detach(p, p->quietReload()); });
    page->m_poll->start();
}

QCoro::Task<> DetailsLecture::quietReload() {
    // Never two at once; the guard is lowered however a reload ends, so a failed one does not end
    // the reloads: the next tick tries again.
    auto flight = m_quiet.enter();
    // A tick that comes during a running reload is dropped, not queued. With slow replies the
    // reloads just come less often.
    if (!flight)
        co_return;
    const std::shared_ptr<CourseTeacherController> course = m_course;
    const qint64 id = m_id;
    // The false sets this reload apart from load and onRefresh, which leave that argument at its
    // default.
    auto reloading = course->lectureDetails(id, false);
    co_await reloading;
}

// Serves the pull and the finished uploads. Unlike load it does not set up the timer, and it
// touches no member after the wait.
QCoro::Task<> DetailsLecture::onRefresh() {
    const std::shared_ptr<CourseTeacherController> course = m_course;
    const qint64 id = m_id;
    // The whole lecture carries its own record too: one read serves both.
    auto loading = course->lectureDetails(id);
    co_await loading;
}

// Leaves the page at once and asks nothing: it takes down the busy sign, tells a video page that
// may still be starting to close, and gives the wake lock back before going back.
void DetailsLecture::showExitPopup() {
    engine::hideBusy();
    // A video page that starts after this leaves at once.
    exitVideoRequested = true;
    m_wakeLock->release();
    // back() leaves whichever page is current. If a player or another page already lies on top,
    // calling it would close that one instead, so nothing is popped then.
    if (engine::navigator().currentPage() == this)
        engine::navigator().back();
}

// Targets and titles are parallel lists of four, in the order course list, course, term, lecture.
// A level added to one needs its partner at the same position in the other.
void DetailsLecture::buildBar(QWidget* box, const Lecture& lecture, const Elements& elements) {
    QList<CrumbTarget> targets;
    // The first crumb depends on how the teacher came here: from the "see all" page it names that
    // page type and carries a factory to build it, otherwise it is a plain route name.
    if (teacherCourseFromSeeAll) {
        const QString title = Translation::translate(QStringLiteral("My Courses"));
        targets << CrumbTarget(CrumbPage{engine::Navigator::pageRouteName<SeeAllTeacher>(), [title] {
                                             return static_cast<QWidget*>(new SeeAllTeacher(title, false));
                                         }});
    } else {
        targets << CrumbTarget(QString(RouteName::seeAllTeacher));
    }
    const QString name = translated(lecture.name);
    targets << CrumbTarget(QString(RouteName::detailsCourse))
            << CrumbTarget(QString(RouteName::detailsSubCourse)) << CrumbTarget(name);
    const QStringList titles{Translation::translate(QStringLiteral("My Courses")),
                             SubCourseDetails::shortCourseName(translated(lecture.courseName)),
                             translated(lecture.subCourseName), name};
    MyCusAppbar::Options options;
    options.chat = true;
    // A lecture without a notification count is shown as having none.
    options.numberNotiChat = int(elements.notificationCount.value_or(0));
    auto* bar = new MyCusAppbar(targets, titles, name, options, box);
    bar->setObjectName(QStringLiteral("lectureAppBar"));
    box->layout()->addWidget(bar);
}

void DetailsLecture::buildCounters(QWidget* box, const Elements& elements) {
    const double w = kitW();
    // One widget in the rebuilt box: its layouts go with it.
    auto* counters = new QWidget(box);
    counters->setObjectName(QStringLiteral("lectureCounterRow"));
    box->layout()->setContentsMargins(0, 0, 0, 0);
    box->layout()->addWidget(counters);
    auto* row = new QHBoxLayout(counters);
    row->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 30));

    auto* subscribers = new QVBoxLayout;
    // Stays empty when the server sent no count, so an unknown number is not shown as 0.
    QString count;
    if (elements.lectures && elements.lectures->subscribersCount)
        count = QString::number(*elements.lectures->subscribersCount);
    auto* number = new TapLabel(count, counters);
    number->setObjectName(QStringLiteral("lectureSubscribersCount"));
    number->setAccessibleName(Translation::translate(QStringLiteral("Subscribers")) + u' ' + count);
    QFont underlined = theme::font(w / 22, QFont::Bold);
    underlined.setUnderline(true);
    number->setFont(underlined);
    number->setAlignment(Qt::AlignCenter);
    number->setCursor(Qt::PointingHandCursor);
    // The label acts as a button, so the Tab key must reach it; a mouse click does not move the
    // focus to it.
    number->setFocusPolicy(Qt::TabFocus);
    card_parts::setTextColour(number, theme::darkGrey);
    connect(number, &TapLabel::clicked, this, &DetailsLecture::openSubscribers);
    subscribers->addWidget(number);
    subscribers->addWidget(
        counterCaption(QStringLiteral("Subscribers"), QStringLiteral("lectureSubscribers"), counters));
    row->addLayout(subscribers, 1);

    auto* duration = new QVBoxLayout;
    // Without a lecture record no duration is passed on, and lectureDurationText turns that into
    // an empty label.
    const QString text = lectureDurationText(elements.lectures ? elements.lectures->duration : std::nullopt);
    auto* shown = new QLabel(text, counters);
    shown->setObjectName(QStringLiteral("lectureDuration"));
    shown->setAccessibleName(text);
    shown->setFont(theme::font(w / 22, QFont::Bold));
    shown->setAlignment(Qt::AlignCenter);
    card_parts::setTextColour(shown, theme::darkGrey);
    duration->addWidget(shown);
    duration->addWidget(
        counterCaption(QStringLiteral("Total Duration"), QStringLiteral("lectureTotalDuration"), counters));
    row->addLayout(duration, 1);
}

void DetailsLecture::buildTabRow(QWidget* box, int selected) {
    const double w = kitW();
    auto* row = new QWidget(box);
    row->setObjectName(QStringLiteral("lectureTabRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const CourseTab::Look look{selectedLabel, theme::tabIndicator, w / 34};
    struct Tab {
        const char* label;
        const char* icon;
        const char* name;
    };
    // A position in this table is the value chooseTab stores and buildRows compares with
    // videosTab, notesTab and quizzesTab, so the order must match those constants. The last entry
    // falls to the final branch there. The loop below counts to four and has to change with the
    // table.
    static constexpr Tab tabs[] = {{"Videos", "assets/images/video_icon.svg", "lectureVideosTab"},
                                   {"Notes", "assets/images/note_icon.svg", "lectureNotesTab"},
                                   {"Quizzes", "assets/images/quiz_icon.svg", "lectureQuizzesTab"},
                                   {"Other", "assets/images/other_icon.svg", "lectureOtherTab"}};
    for (int i = 0; i < 4; ++i) {
        auto* tab = new CourseTab(Translation::translate(QString::fromLatin1(tabs[i].label)),
                                  QString::fromLatin1(tabs[i].icon), i == selected, look, row);
        tab->setObjectName(QString::fromLatin1(tabs[i].name));
        connect(tab, &QAbstractButton::clicked, this, [this, tab, i] {
            tab->setChecked(true); // a tap on the tab shown keeps it
            chooseTab(i);
        });
        layout->addWidget(tab, 1);
    }
    box->layout()->addWidget(row);
}

void DetailsLecture::buildRows(QWidget* box, int tab, const Elements& elements) {
    const double w = kitW();
    const double h = kitH();
    // Relies on the box having a vertical layout, which the spacing and stretch calls below need;
    // another kind of layout would make this cast invalid.
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    const int side = px(w / 25);
    column->setContentsMargins(side, px(w / 30), side, 0);
    column->setSpacing(px(w / 40));
    const qint64 lecture = m_id;
    QPointer<DetailsLecture> self(this);

    if (tab == videosTab) {
        // A missing list counts as an empty one: the tab then shows no such rows but still its
        // queued uploads.
        for (const models::lecture_details::Video& video :
             elements.videos.value_or(QList<models::lecture_details::Video>())) {
            CardTabFields fields;
            fields.title = translated(video.name);
            fields.lectureId = lecture;
            fields.duration = video.duration;
            fields.elementType = QStringLiteral("Video");
            // A video still compressing has no link to open, whatever the server sent.
            fields.link = video.is_compressed == 0 ? QString() : video.url.value_or(QString());
            fields.kind = 1;
            fields.elementId = video.id.value_or(0);
            fields.active = video.active;
            fields.isLiveVideo = video.isLive == 1;
            fields.views = video.watchedTimes;
            // The callback keeps its own copy of the video. A quiet reload may replace the
            // controller's elements while the card is on screen, so a reference into them could
            // dangle by the time of a tap.
            column->addWidget(new CardTabWidget(
                fields,
                [self, video] {
                    if (self)
                        self->openVideo(video);
                },
                box));
        }
        column->addSpacing(px(h / 20));
        // The worker sorts uploads by the words "video", "note" and "file", which are not the
        // elementType words of the cards: the last tab uses "OtherFile" for its cards and "file"
        // here.
        addUploadRows(box, QStringLiteral("video"));
    } else if (tab == notesTab) {
        for (const models::lecture_details::Note& note :
             elements.notes.value_or(QList<models::lecture_details::Note>())) {
            CardTabFields fields;
            fields.title = translated(note.name);
            fields.lectureId = lecture;
            fields.elementType = QStringLiteral("Note");
            fields.link = note.url;
            fields.kind = 2;
            fields.elementId = note.id.value_or(0);
            fields.active = note.active;
            fields.views = note.watchedTimes;
            column->addWidget(new CardTabWidget(
                fields,
                [self, note] {
                    if (self)
                        engine::detach(self, self->openNote(note));
                },
                box));
        }
        addUploadRows(box, QStringLiteral("note"));
    } else if (tab == quizzesTab) {
        for (const models::Quizze& quiz : elements.quizzes.value_or(QList<models::Quizze>())) {
            CardTabFields fields;
            fields.title = translated(quiz.name);
            fields.lectureId = lecture;
            fields.elementType = QStringLiteral("Quizz");
            // The kind numbers do not follow the tabs: quizzes are 4 and other files 3, although
            // the quiz tab comes first.
            fields.kind = 4;
            fields.elementId = quiz.id.value_or(0);
            fields.active = quiz.active;
            // The empty callback means that this page opens nothing for a quiz. The tab has no
            // upload rows either.
            column->addWidget(new CardTabWidget(fields, {}, box));
        }
    } else {
        for (const models::lecture_details::Other& other :
             elements.others.value_or(QList<models::lecture_details::Other>())) {
            CardTabFields fields;
            fields.title = translated(other.name);
            fields.lectureId = lecture;
            fields.elementType = QStringLiteral("OtherFile");
            fields.kind = 3;
            fields.elementId = other.id.value_or(0);
            fields.active = other.active;
            column->addWidget(new CardTabWidget(
                fields,
                [self, other] {
                    if (self)
                        self->openOther(other);
                },
                box));
        }
        addUploadRows(box, QStringLiteral("file"));
    }
    // Room under the last row, clear of the "+".
    column->addSpacing(px(w));
    // Takes up the spare height, so that a few rows stay at the top instead of spreading over the
    // page.
    column->addStretch(1);
}

// The lecture's own queued uploads of one kind word, in queue order.
void DetailsLecture::addUploadRows(QWidget* box, const QString& kind) {
    // The card receives the worker and the upload's serial number, not the row itself, so it can
    // look up the current progress while this copy goes out of date.
    for (const UploadRow& row : m_uploads->rowsOf(m_id, kind))
        box->layout()->addWidget(new CardTabProgressWidget(m_uploads, row.serial, box));
}

// Storing the tab is all it takes to switch: the tab row and the list both read selectedTab and
// are rebuilt from it.
void DetailsLecture::chooseTab(int tab) {
    selectedTab = tab;
    checkUploadRefusal();
}

// The flag does not announce itself, so it is looked at when the page is built, when a tab is
// chosen and when the page is resized. A refusal is therefore told at the next of these moments.
void DetailsLecture::checkUploadRefusal() {
    if (!uploadTooLargePending)
        return;
    // Cleared before the message is scheduled: one message per refusal.
    uploadTooLargePending = false;
    // The limit is shown in millions of bytes, rounded to the nearest: a limit of 209715200 bytes
    // would read as 210.
    const qint64 megabytes = std::llround(double(maxUploadBytes) / 1000000.0);
    const QString message =
        Translation::translate(
            QStringLiteral(
                "Please upload a file smaller than %1 MB or wait for finishing all the current uploads!!"))
            .arg(megabytes);
    // The page is the timer's context, so closing it within that second drops the message.
    QTimer::singleShot(1000, this, [message] { showCustomSnackBar(message); });
}

// Qt also sends a resize as a widget is first shown, so the add button has its place before it is
// seen.
void DetailsLecture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAddButton();
    checkUploadRefusal();
}

void DetailsLecture::placeAddButton() {
    // At the bottom's end corner: the right in English, the left in Arabic.
    const int gap = px(kitW() / 20);
    // The corner is worked out as if reading left to right, then mirrored by visualRect. On a page
    // of 420 by 800 with a button of 60 and a gap of 21 it starts at 339, 719; in Arabic the left
    // edge becomes 21.
    const QRect corner(width() - m_add->width() - gap, height() - m_add->height() - gap, m_add->width(),
                       m_add->height());
    m_add->move(QStyle::visualRect(layoutDirection(), rect(), corner).topLeft());
    m_add->raise();
}

void DetailsLecture::openVideo(const models::lecture_details::Video& video) {
    const QString url = video.url.value_or(QString());
    // A tap does nothing for a video without an address, or whose is_compressed is anything but 1.
    if (url.isEmpty() || video.is_compressed != 1)
        return;
    exitVideoRequested = false; // so that the player does not leave as it opens
    // A video without a vimeoUri plays in the application's own player; one that has it goes to
    // the web view at the end.
    if (!video.vimeoUri) {
        const QString title = translated(video.name);
        // A video watched to the end starts over. Otherwise it resumes where it was left, and
        // without a stored position the player gets an empty start.
        const QString start = video.watchPercentage == 100 ? QStringLiteral("00:00:00")
                                                           : video.currentDuration.value_or(QString());
        const bool landscape = video.landscape == 1;
        const QList<models::lecture_details::VideoFile> files =
            video.files.value_or(QList<models::lecture_details::VideoFile>());
        // The factory captures copies and nothing of this page, so it does not matter to the
        // player whether the page or its records change.
        engine::detach(nullptr,
                       engine::navigator().push<DefaultPlayer>([url, title, start, landscape, files] {
                           auto* player = new DefaultPlayer(url, title, start, landscape, files);
                           // The note viewer's bar: a way back for a mouse.
                           player->addAppBar(title);
                           return player;
                       })); // completes when the player closes
        return;
    }
    engine::detach(nullptr, VideoWebView::open(url, video)); // its reading is not used here
}

// The note is taken by value because the fetch suspends: a rebuild of the rows meanwhile deletes
// the card whose callback holds the original.
QCoro::Task<> DetailsLecture::openNote(models::lecture_details::Note note) {
    const QPointer<DetailsLecture> page(this);
    auto fetching = lecture_tabs::fetchNote(m_noteTicket, note);
    const std::optional<QString> path = co_await fetching;
    // Without a path there is nothing to view, and if the page was closed during the fetch no
    // viewer should open over whatever is shown now.
    if (!path || !page)
        co_return;
    page->m_pdfPath = *path;
    engine::detach(nullptr, ViewPdf::open(note, *path)); // completes when the viewer closes
}

void DetailsLecture::openOther(const models::lecture_details::Other& other) {
    const QString url = other.url.value_or(QString());
    if (url.isEmpty())
        return;
    // Only a web address leaves the application.
    openWebLink(url);
    engine::hideBusy();
}

void DetailsLecture::openAddSheet() {
    // Copied at the tap, so the sheet keeps working on this lecture even if a reload changes the
    // controller's record while it is open.
    const models::lectures::Lectures lecture = m_course->currentLecture.value();
    engine::detach(nullptr, engine::navigator().showBottomSheet([lecture] {
        return new SettingLectureBottomSheet(lecture);
    })); // completes when the chooser closes
}

void DetailsLecture::openSubscribers() {
    const models::lectures::Lectures lecture = m_course->currentLecture.value();
    // The subscribers page is reached through a hook, so this page need not know its class. If the
    // hook is not set, the tap leaves a line in the log. A record without an id falls back to the
    // id this page was opened with.
    if (const auto& open = kitPages().openTeacherSubscribers)
        open(CourseTeacherController::lectureType, lecture.id.value_or(m_id), translated(lecture.name));
    else
        qInfo().noquote() << "no view for the subscribers page";
}
