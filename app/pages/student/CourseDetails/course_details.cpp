/*
 * Builds a student's page for one course: a header showing a video or note, below it either the
 * course's tabs or an open lecture, and a bottom bar for the cart or a chat link. start() loads
 * the record into the shared course controller, and the sections rebuild themselves when the
 * observable values they read change. Choosing a lecture sets its list kind and positions, then
 * lectureOpen, which switches both the lower part and the bar. The header media object is shared
 * with the lecture view, so it decides what the header shows. Nothing but a loading or failure
 * view appears until start() sets the load state, its last step.
 */
#include "pages/student/CourseDetails/course_details.h"

#include "Controller/course_controller.h"
#include "Controller/main_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/student/CourseDetails/course_details_loading.h"
#include "pages/student/CourseDetails/course_lecture_widget.h"
#include "pages/student/CourseDetails/embedded_pdf_screen.h"
#include "pages/student/CourseDetails/page_failure.h"
#include "utils/safe_links.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cart/bottom_floating_widget.h"
#include "widgets/course/add_ons_course_widget.h"
#include "widgets/course/course_tab.h"
#include "widgets/course/lecture_card.h"
#include "widgets/course/sub_course_widget.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include <utility>

using CourseRecord = models::course_details::CourseDetails;

namespace {

// Makes the styled labels of the contents and about sections. The shown text doubles as the
// accessible name, so whatever is passed in is also what a screen reader gets, line breaks
// included.
QLabel* text(const QString& shown, double size, int weight, const QColor& colour, const char* name,
             QWidget* parent) {
    auto* label = new QLabel(shown, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(shown);
    label->setFont(theme::font(size, weight));
    card_parts::setTextColour(label, colour);
    return label;
}

// A round button of one colour with a white picture.
class RoundButton : public QAbstractButton {
public:
    RoundButton(const QColor& colour, const QString& asset, int side, const QString& name, QWidget* parent)
        : QAbstractButton(parent)
        , m_colour(colour)
        , m_asset(asset) {
        setFixedSize(side, side);
        setAccessibleName(name);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(rect());
        // The picture keeps a quarter of the width free on each side: a 56 px button gives an
        // inset of 14 and a 28 px icon. The pixmap is asked for at the screen's pixel ratio so it
        // stays sharp on dense displays.
        const int inset = width() / 4;
        const QRect icon = rect().adjusted(inset, inset, -inset, -inset);
        painter.drawPixmap(icon, assetPixmap(m_asset, icon.size(), false, devicePixelRatioF()));
    }

private:
    QColor m_colour;
    QString m_asset;
};

// The grey ground of the header, behind the video area.
class HeaderGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor grey(Qt::gray);
        grey.setAlphaF(0.8);
        painter.fillRect(rect(), grey);
    }
};

// The 20 % black veil over the thumbnail.
class Veil : public QWidget {
public:
    explicit Veil(QWidget* parent)
        : QWidget(parent) {
        // The veil covers the whole thumbnail, so it must let mouse events through instead of
        // taking them itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // An alpha of 51 out of 255 is the 20 %.
        painter.fillRect(rect(), QColor(0, 0, 0, 51));
    }
};

// The description's HTML as the server writes it: its line breaks are paragraphs.
QString descriptionHtml(const models::Name& description) {
    // Only the pair \r\n is replaced, so "a\r\nb" becomes "a<p>b", while a lone \n stays and
    // counts as plain white space in rich text.
    QString html = description.translated();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<p>"));
    return html;
}

} // namespace

// Sets up the page without any course data: an empty body and bar that build themselves, two
// watchers that copy cart and favourite marks into the page's own flags, the back handler, and a
// delayed start().
CourseDetails::CourseDetails(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_course(engine::registry().find<CourseController>())
    , m_media(std::make_shared<HeaderMedia>()) {
    setObjectName(QStringLiteral("CourseDetails"));
    setAccessibleName(QStringLiteral("Course"));
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF6, 0xF8));
    setPalette(palette);

    // The controller is shared and may still hold another course, so it is emptied before any
    // section is set up to read it.
    m_course->resetData();
    m_course->isVideoEnlarged = false;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("courseBody"));
    // The body takes all the spare height, and the bar only what its content needs, so an empty
    // bar leaves the whole page to the body.
    layout->addWidget(body, 1);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("courseBar"));
    layout->addWidget(bar);
    engine::rebuildLater(body, [this](QWidget* container) { buildBody(container); });
    engine::rebuildLater(bar, [this](QWidget* container) { buildBar(container); });
    // The page's in-cart flag follows the record; the bar flips it after its own changes.
    engine::watch(this, [this] {
        // Both values are read before the test, so the watcher depends on the load state and on
        // the record from its first run. With the record read inside the branch, a run before
        // loading would not register it.
        const bool shown = m_load.value().isLoaded();
        const bool inCart = m_course->courseDetails.value().inCart == 1;
        if (shown)
            isInCart = inCart;
    });
    // The lecture bar's flags follow the lecture held.
    engine::watch(this, [this] {
        const auto& lecture = m_course->lectureData.value().lecture;
        // The held lecture may carry no favourite mark at all, and a missing one counts as not a
        // favourite.
        lectureInCart = lecture.inCart == 1;
        lectureFavorite = lecture.isFavorite.value_or(0) != 0;
    });
    // The system back never runs the came-from rules.
    engine::setBackHandler(this, [self = QPointer<CourseDetails>(this)] {
        if (self)
            self->showExitPopup();
    });

    // Loading begins from the event loop, after the constructor has returned. The page is the
    // timer's context object, so a page destroyed before then never starts.
    QTimer::singleShot(0, this, [this] {
        engine::detach(this, start()); // the body follows the page's state
    });
}

CourseDetails::~CourseDetails() {
    // The links read this page's fields: they go before the fields do.
    engine::deleteChildren(this);
    // The reset comes after the children are deleted, so no section of this page is left to
    // rebuild itself from the emptied controller.
    m_course->resetData();
    openedFromLink = false;
}

// Loads the course, for the first showing and for each retry from the failure view. It ends in one
// of two states: failed with a text that is never empty, or loaded, with all page fields already
// filled.
QCoro::Task<> CourseDetails::start() {
    // One load at a time: a second call while the first is suspended returns at once and changes
    // nothing.
    if (m_starting)
        co_return;
    QPointer<CourseDetails> self(this);
    // The coroutine keeps its own pointer to the controller, because the failure text below is
    // read before it is known whether the page still exists.
    const std::shared_ptr<CourseController> course = m_course;
    m_starting = true;
    m_load = engine::LoadState::loading();
    course->courseDetailsLoading = true;
    std::optional<qint64> subCourseId = m_options.subCourseId;
    const qint64 classId = m_options.classId;
    const std::optional<qint64> givenCourse = m_options.courseId;
    bool loaded = false;
    bool lectureCame = true;
    // Opened for a lecture alone: the lecture names its course and its term.
    if (!subCourseId && !givenCourse && classId != -1) {
        auto lecture = course->getLectureDetails(classId, true);
        lectureCame = co_await lecture;
        if (lectureCame) {
            subCourseId = course->lectureData.value().lecture.subCourseId;
            // Remembers that this lecture's data has already been fetched, so that buildTabs can
            // tell the lecture view.
            m_lectureLoaded = classId;
        }
    }
    // Without its lecture there is no course to ask for, so `loaded` stays false and the run ends
    // in the failure branch. The app-wide course id is read only here, after the lecture request,
    // so a value written during that request is the one used.
    if (lectureCame) {
        const qint64 id = givenCourse.value_or(qint64(currentCourseId));
        auto loading = course->getCourseDetails(id);
        loaded = co_await loading;
    }
    // Read before anything else runs: the next page load writes it again.
    const QString unreached = course->pageRequestFailure.value();
    if (!self)
        co_return;
    m_starting = false;
    if (!loaded) {
        // The most specific reason wins: first the failure of the page request, then that of the
        // course load, then a fixed text. The failure view therefore has something to show in
        // every case.
        QString failure = !unreached.isEmpty() ? unreached : course->courseDetailsLoad.state.value().failure;
        if (failure.isEmpty())
            failure = QStringLiteral("The course could not be loaded");
        course->courseDetailsLoading = false;
        m_load = engine::LoadState::failedWith(failure);
        co_return;
    }
    const CourseRecord record = course->courseDetails.value();
    // Every lecture list starts closed.
    course->subCoursesOpacity = QList<double>(record.subCourses.size(), 0.0);
    // The two lists run parallel to the record's terms and services: 3 terms and 1 service give
    // three zeros and one zero. buildContents treats an entry as open only at exactly 1.0.
    course->servicesOpacity = QList<double>(record.services.size(), 0.0);
    showIntro();
    // A course with an intro video opens it by itself only when autoIntro is 1. Otherwise the
    // header shows the thumbnail and waits for the play button.
    if (m_media->currentVideo.value()) {
        if (record.autoIntro == 1)
            engine::detach(this, course->openIntro(m_media)); // the header follows its media
    } else {
        qInfo().noquote() << "course" << record.id.value_or(0) << "has no intro video";
    }
    isFavorite = record.isFavorite.value_or(0) != 0;
    isInCart = record.inCart == 1;
    // Opened at a lecture of a term: its positions, when both match.
    if (subCourseId && *subCourseId != -1 && classId != -1) {
        // Turns server ids into list positions. With terms of ids 7 and 9, and lectures 3 and 4 in
        // the second, opening term 9 at lecture 4 gives term position 1, lecture position 1 and
        // kind 1. Only the first term with the wanted id is searched, and without a match the
        // positions stay as they were.
        for (qsizetype i = 0; i < record.subCourses.size(); ++i) {
            if (record.subCourses[i].id != *subCourseId)
                continue;
            const auto& lectures = record.subCourses[i].classes;
            for (qsizetype j = 0; j < lectures.size(); ++j) {
                if (lectures[j].id == classId) {
                    selectedListKind = 1;
                    selectedSubCourseIndex = int(i);
                    selectedLectureIndex = int(j);
                }
            }
            break;
        }
        if (selectedSubCourseIndex.value() >= 0 && selectedLectureIndex.value() >= 0)
            lectureOpen = true;
    }
    // Set last, because this is what lets the body and the bar build. Set earlier, they could draw
    // the tabs first and then have to switch to the lecture.
    m_load = engine::LoadState::loaded();
}

// Puts the header back to the course's own media: no note, no "ended" panel, and the intro as the
// current video, if the course has one. Index -1 marks the intro, which is not in a lecture's
// video list; endOfVideoPanel relies on that to offer replay alone.
void CourseDetails::showIntro() {
    m_media->currentNote = std::nullopt;
    m_media->notePdfPath = QString();
    m_media->currentVideoIndex = -1;
    m_media->isVideoFinished = false;
    m_media->currentVideo = CourseController::introVideoOf(m_course->courseDetails.value());
}

// Returns from a lecture to the tabs. The positions are kept, since lectureOpen alone decides
// whether they are used, and the header drops whatever the lecture had put there.
void CourseDetails::closeLecture() {
    lectureOpen = false;
    showIntro();
}

void CourseDetails::lectureChosen(int listPosition, int lecturePosition, int listKind) {
    // A lecture's view starts on the course's own header, not on what another lecture showed.
    showIntro();
    selectedSubCourseIndex = listPosition;
    selectedLectureIndex = lecturePosition;
    selectedListKind = listKind;
    // Comes after the positions and the kind, so whatever reacts to the opening finds the complete
    // choice and not half of the previous one.
    lectureOpen = true;
}

// Finds the id behind the chosen positions. Kind 1 looks in the terms and any other value in the
// services: kind 1 with positions 2 and 0 means the first lecture of the third term. Positions
// outside the present record, negative ones included, give no id instead of reading past a list.
std::optional<qint64> CourseDetails::chosenLectureId() const {
    const CourseRecord record = m_course->courseDetails.value();
    const auto& lists = selectedListKind.value() == 1 ? record.subCourses : record.services;
    const int list = selectedSubCourseIndex.value();
    const int lecture = selectedLectureIndex.value();
    if (list < 0 || list >= lists.size() || lecture < 0 || lecture >= lists[list].classes.size())
        return std::nullopt;
    return lists[list].classes[lecture].id;
}

// The page's own back arrow. With a lecture open it only returns to the tabs, so leaving the page
// takes a second press. Otherwise it lets the caller refresh, goes back by the first came-from
// flag that is set, and finishes with the role and home handling.
void CourseDetails::backButtonClick() {
    if (lectureOpen.value()) {
        closeLecture();
        return;
    }
    card_parts::runHook(m_options.refreshCaller);
    // Going back disposes of this page, which clears the flag.
    const bool linked = openedFromLink;
    // Each came-from flag is cleared once its rule has used it.
    engine::Navigator& navigator = engine::navigator();
    // The order matters when several flags are set: the first one that holds picks the route and
    // the rest are not looked at. Favourites, subscriptions and the advanced search go back to a
    // named route, however many pages lie between; the others go back one step.
    if (fromHome.value()) {
        navigator.back();
    } else if (fromFav.value()) {
        fromFav = false;
        navigator.backUntil(RouteName::favorites);
    } else if (fromSubscription.value()) {
        fromSubscription = false;
        navigator.backUntil(RouteName::subscriptions);
    } else if (fromSearchPage.value()) {
        navigator.backUntil(RouteName::searchAdv);
        fromSearchPage = false;
    } else if (fromSearchPur.value()) {
        fromSearchPur = false;
        navigator.back();
    } else {
        navigator.back();
    }
    // This page may be gone from here on: only app-wide values are touched.
    MainController::refreshCurrentRoleId();
    // Uses the copy taken before navigating, because the destructor of this page resets
    // openedFromLink and may already have run.
    replaceByRolesHome(linked);
    fromHome = false;
}

// Handles the system back and shows no popup. It closes an open lecture first, like the page's
// arrow, but then only steps back once: the caller's refresh hook, the came-from flags and the
// home handling are left out.
void CourseDetails::showExitPopup() {
    if (lectureOpen.value()) {
        closeLecture();
        return;
    }
    engine::navigator().back();
}

// Wraps the shared failure view, called with :: because this method hides the free function of the
// same name. Retry runs start() again, which puts the page back into loading, and the back button
// follows the same rules as the header's arrow.
QWidget* CourseDetails::failureView(QWidget* parent) {
    return ::failureView(
        m_load.value().failure, QStringLiteral("course"),
        [this] {
            engine::detach(this, start()); // the body follows the page's state
        },
        parent,
        pageBackButton(
            QStringLiteral("courseBack"), [this] { backButtonClick(); }, nullptr));
}

void CourseDetails::buildBody(QWidget* body) {
    // The container must already have a vertical layout when a build method gets it, as the cast
    // result is used without a check. The other build methods rely on the same.
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    const engine::LoadState state = m_load.value();
    // Read ahead of the branches, so the body depends on both the page's state and the
    // controller's flag, whichever view it ends up showing.
    const bool loading = m_course->courseDetailsLoading.value();
    if (state.isFailed()) {
        layout->addWidget(failureView(body), 1);
        return;
    }
    // The placeholder stays until both agree: the page's state is loaded and the controller's flag
    // is down. A failure is tested first, so it shows even if the flag is still up.
    if (!state.isLoaded() || loading) {
        auto* scroll = new QScrollArea(body);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(new CourseDetailsLoading(scroll));
        layout->addWidget(scroll, 1);
        return;
    }
    auto* scroll = new QScrollArea(body);
    // Kept because buildTabs hands this scroll area to the lecture view; a rebuild of the body
    // replaces it.
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("courseScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(page);
    header->setObjectName(QStringLiteral("courseHeader"));
    column->addWidget(header);
    // Header and tabs are containers of their own, so a new video or tab rebuilds just that part,
    // and the scroll area around them stays in place.
    engine::rebuildLater(header, [this](QWidget* container) { buildHeader(container); });
    auto* tabs = new QWidget(page);
    tabs->setObjectName(QStringLiteral("courseTabs"));
    column->addWidget(tabs);
    engine::rebuildLater(tabs, [this](QWidget* container) { buildTabs(container); });
    column->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
}

// Draws the header from the shared media. A current video takes precedence over a note, and with
// neither the grey ground is left with only the back button. Everything shares one grid cell, so
// the order of creation is the stacking order.
void CourseDetails::buildHeader(QWidget* header) {
    auto* layout = qobject_cast<QVBoxLayout*>(header->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    const double w = kitW();
    const double h = kitH();
    const std::optional<models::lecture_details::Video> video = m_media->currentVideo.value();
    const bool enlarged = m_course->isVideoEnlarged.value();
    // Enlarging has an effect only while there is a video. For a window height of 800 that gives
    // 400 enlarged, about 291 on a large screen and about 246 otherwise.
    const int height = px(enlarged && video ? h / 2 : (isLargeScreen ? h / 2.75 : h / 3.25));

    auto* ground = new HeaderGround(header);
    ground->setFixedHeight(height);
    auto* grid = new QGridLayout(ground);
    grid->setContentsMargins(0, 0, 0, 0);
    if (video && video->vimeoUri) {
        auto* thumbnail = new AppImage(video->thumbnail.value_or(QString()), w, height, 0, nullptr, ground);
        thumbnail->setObjectName(QStringLiteral("courseThumbnail"));
        thumbnail->setAccessibleName(video->name.translated());
        grid->addWidget(thumbnail, 0, 0);
        grid->addWidget(new Veil(ground), 0, 0);
        const int play = px(w / 6);
        auto* playButton = new IconButton(QStringLiteral("assets/images/ic_play.svg"), {play, play},
                                          Translation::translate(QStringLiteral("Play")), false, ground);
        playButton->setObjectName(QStringLiteral("coursePlay"));
        connect(playButton, &QAbstractButton::clicked, this, [this] {
            engine::detach(this, m_course->playCurrent(m_media)); // the window is a page of its own
        });
        grid->addWidget(playButton, 0, 0, Qt::AlignCenter);
        // Added after the play button, so the black panel covers the thumbnail and the button. The
        // expand and back buttons are made later still and remain reachable on top of it.
        if (m_media->isVideoFinished.value())
            grid->addWidget(endOfVideoPanel(ground), 0, 0);
    } else if (!video) {
        if (const auto note = m_media->currentNote.value()) {
            auto* pdf = new EmbeddedPDFScreen(*note, m_media->notePdfPath.value(), ground);
            pdf->setObjectName(QStringLiteral("courseEmbeddedPdf"));
            grid->addWidget(pdf, 0, 0);
        }
    }
    const int side = px(isLargeScreen ? w / 23.8 : w / 10.35);
    // A portrait video can take half the window's height.
    if (video && video->landscape == 0) {
        auto* expand = new IconButton(QStringLiteral("assets/images/expand_video_icon.svg"), {side, side},
                                      Translation::translate(enlarged ? QStringLiteral("Shrink video")
                                                                      : QStringLiteral("Enlarge video")),
                                      false, ground);
        expand->setObjectName(QStringLiteral("courseExpand"));
        connect(expand, &QAbstractButton::clicked, this,
                [this] { m_course->isVideoEnlarged = !m_course->isVideoEnlarged.value(); });
        auto* end = new QWidget(ground);
        auto* endLayout = new QHBoxLayout(end);
        endLayout->setContentsMargins(0, px(w / 25), 10, 0);
        endLayout->addWidget(expand);
        grid->addWidget(end, 0, 0, Qt::AlignTrailing | Qt::AlignTop);
    }
    addHeaderBackButton(grid, ground, QStringLiteral("courseBack"), [this] { backButtonClick(); });
    layout->addWidget(ground);
}

// The panel shown over a finished video: previous, replay and next, plus the next video's name.
// With 3 videos and the second one finished (index 1), previous opens 0 and next opens 2. For the
// intro, index -1, both neighbours are left out.
QWidget* CourseDetails::endOfVideoPanel(QWidget* parent) {
    const double w = kitW();
    const auto videos = m_course->lectureData.value().videos;
    const int count = int(videos.size());
    const int at = m_media->currentVideoIndex.value();
    const bool hasNext = at >= 0 && at < count - 1;
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("courseVideoEnded"));
    panel->setAutoFillBackground(true);
    QPalette black = panel->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel->setPalette(black);
    auto* column = new QVBoxLayout(panel);
    // With a next video its label and name follow below, so the free space is split 2 to 1 around
    // the buttons; without one it is split evenly and the row sits in the middle.
    column->addStretch(hasNext ? 2 : 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const bool arabic = kitDirection() == Qt::RightToLeft;
    const auto step = [this, panel, row, w, arabic, at](const char* asset, double size, const char* name,
                                                        const char* label, int index, bool shown,
                                                        bool mirror) {
        const int side = px(w / size);
        if (!shown) {
            // A button that does not apply leaves a gap of its own size, so replay stays centred
            // at the first and last video.
            row->addSpacing(side);
            return;
        }
        auto* button =
            new IconButton(QString::fromLatin1(asset), {side, side},
                           Translation::translate(QString::fromLatin1(label)), mirror && arabic, panel);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QAbstractButton::clicked, this, [this, index, at] {
            // The same one again: the intro too, which has no index.
            if (index == at)
                engine::detach(this, m_course->playCurrent(m_media));
            else
                engine::detach(this, m_course->openVideoByIndex(m_media, index));
        });
        row->addWidget(button);
    };
    step("assets/images/ic_play_prev.svg", 7, "coursePreviousVideo", "Previous video", at - 1, at >= 1, true);
    row->addSpacing(16);
    step("assets/images/ic_replay.svg", 5, "courseReplay", "Replay", at, true, false);
    row->addSpacing(16);
    step("assets/images/ic_play_next.svg", 7, "courseNextVideo", "Next video", at + 1, hasNext, true);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    if (hasNext) {
        const auto white = [panel](const QString& shown, double size, int weight, const char* name) {
            auto* label = new QLabel(shown, panel);
            label->setObjectName(QString::fromLatin1(name));
            label->setAccessibleName(shown);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(theme::font(size, weight));
            card_parts::setTextColour(label, Qt::white);
            return label;
        };
        column->addWidget(white(Translation::translate(QStringLiteral("Next Video")), w / 37, QFont::Bold,
                                "courseNextLabel"));
        // Reading at + 1 is within the list here, because hasNext holds only when the index is
        // below the last one.
        QLabel* name = white(videos[at + 1].name.translated(), w / 22, QFont::Normal, "courseNextName");
        name->setContentsMargins(8, 0, 8, 0);
        column->addWidget(name);
        column->addSpacing(24);
    }
    return panel;
}

// Fills the part below the header: the open lecture if its positions still name one, otherwise the
// tab strip with the contents or the about section.
void CourseDetails::buildTabs(QWidget* tabs) {
    auto* layout = qobject_cast<QVBoxLayout*>(tabs->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (lectureOpen.value()) {
        // Made once for the lecture chosen: the record's later changes (cart marks) keep it.
        std::optional<qint64> id;
        engine::untracked([&] { id = chosenLectureId(); });
        // The id above was looked up untracked, so these reads, whose results are dropped, are
        // what ties the rebuild to the choice. Another lecture chosen rebuilds this part, while a
        // change in the record does not.
        selectedSubCourseIndex.value();
        selectedLectureIndex.value();
        selectedListKind.value();
        // Positions that name no lecture leave the tabs.
        if (id) {
            // True only when start() has just fetched this very lecture. The exchange clears the
            // mark in the same step, so opening the lecture again later passes false.
            const bool loaded = std::exchange(m_lectureLoaded, std::nullopt) == id;
            layout->addWidget(new CourseLectureWidget(
                id, m_media, m_scroll, [this] { closeLecture(); }, tabs, loaded));
            return;
        }
    }
    const bool contents = showContents.value();
    const double w = kitW();
    auto* strip = new QWidget(tabs);
    strip->setObjectName(QStringLiteral("courseTabBar"));
    strip->setAutoFillBackground(true);
    QPalette white = strip->palette();
    white.setColor(QPalette::Window, Qt::white);
    strip->setPalette(white);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(px(w / 25), px(w / 60), px(w / 25), 0);
    row->setSpacing(px(w / 25));
    const int logo = px(w / 12);
    row->addWidget(card_parts::picture(QStringLiteral("assets/images/vask_logo.svg"), {logo, logo},
                                       QStringLiteral("Vask"), strip));
    const CourseTab::Look look{theme::tabIndicator, theme::tabIndicator, w / 28};
    auto* contentsTab =
        new CourseTab(Translation::translate(QStringLiteral("Contents")),
                      QStringLiteral("assets/images/contents_icon.svg"), contents, look, strip);
    contentsTab->setObjectName(QStringLiteral("contentsTab"));
    auto* aboutTab =
        new CourseTab(Translation::translate(QStringLiteral("About Course")),
                      QStringLiteral("assets/images/about_course_icon.svg"), !contents, look, strip);
    aboutTab->setObjectName(QStringLiteral("aboutTab"));
    // A tap on the tab already shown keeps it.
    connect(contentsTab, &QAbstractButton::clicked, this, [this] { showContents = true; });
    connect(aboutTab, &QAbstractButton::clicked, this, [this] { showContents = false; });
    row->addWidget(contentsTab);
    row->addWidget(aboutTab);
    row->addStretch(1);
    layout->addWidget(strip);

    // The section gets its own container, so changes to the record or to the open lists rebuild
    // the section and leave the strip alone.
    auto* shown = new QWidget(tabs);
    shown->setObjectName(contents ? QStringLiteral("courseContents") : QStringLiteral("courseAbout"));
    layout->addWidget(shown);
    if (contents)
        engine::rebuildLater(shown, [this](QWidget* container) { buildContents(container); });
    else
        engine::rebuildLater(shown, [this](QWidget* container) { buildAbout(container); });
}

// Lists the terms and, under a heading, the services, each card followed by its lecture cards
// while it is open. The record and both open lists are read here, so a tap that changes one of
// them rebuilds the whole section.
void CourseDetails::buildContents(QWidget* contents) {
    auto* layout = qobject_cast<QVBoxLayout*>(contents->layout());
    const double w = kitW();
    layout->setContentsMargins(px(w / 25), px(w / 30), px(w / 25), px(w / 20));
    layout->setSpacing(0);
    const CourseRecord record = m_course->courseDetails.value();
    const QList<double> termsOpen = m_course->subCoursesOpacity.value();
    const QList<double> servicesOpen = m_course->servicesOpacity.value();
    const bool purchased = record.isPurchased == 1;
    const bool courseInCart = record.inCart == 1;
    // A card's change lands in the record read above, which rebuilds the lists.
    const std::function<void()> redraw;
    const auto open = [](const QList<double>& list, qsizetype i) {
        // An index past the end of the list counts as closed, which covers a moment when the
        // record and the open list differ in length.
        return i < list.size() && list[i] == 1.0;
    };
    const auto lectureCards = [&](const models::course_details::SubCourse& group, int position, bool service,
                                  bool lastGroup) {
        layout->addWidget(new MyDivider(true, true, contents));
        for (qsizetype j = 0; j < group.classes.size(); ++j) {
            LectureCardInputs inputs;
            inputs.lecture = group.classes[j];
            inputs.onChanged = redraw;
            // Each term ends with a "last" card of its own, while the services form one run, so
            // only the final lecture of the final service is marked. That is why the terms can
            // pass false for lastGroup without effect.
            inputs.last = j == group.classes.size() - 1 && (!service || lastGroup);
            inputs.service = service;
            // A term's lecture counts as covered when the whole course or its term is in the cart.
            // A service's lecture looks only at its own service, since the course being in the
            // cart does not count for it.
            inputs.parentInCart = service ? group.inCart == 1 : (courseInCart || group.inCart == 1);
            inputs.courseLocked = record.isLocked.value_or(0);
            inputs.courseBlocked = record.isBlocked.value_or(0);
            inputs.groupPosition = position;
            inputs.position = int(j);
            auto* card = new LectureItem(inputs, contents);
            connect(card, &LectureItem::tapped, this, [this, position, lecture = int(j), service] {
                // Kind 0 stands for services and 1 for terms, the same values chosenLectureId uses
                // to pick the list.
                lectureChosen(position, lecture, service ? 0 : 1);
            });
            layout->addWidget(card);
        }
    };

    for (qsizetype i = 0; i < record.subCourses.size(); ++i) {
        const auto& sub = record.subCourses[i];
        const bool expanded = open(termsOpen, i);
        auto* card = new SubCourseWidget(sub, purchased, redraw, expanded, courseInCart, contents);
        // A term without lectures is not connected, so tapping it never opens an empty list. The
        // services below follow the same rule.
        if (!sub.classes.isEmpty())
            connect(card, &SubCourseWidget::tapped, this,
                    [this, i] { m_course->onChaangeOpacityValue(int(i)); });
        layout->addWidget(card);
        if (expanded) {
            lectureCards(sub, int(i), false, false);
            layout->addSpacing(px(w / 20));
        }
    }
    if (!record.services.isEmpty()) {
        layout->addSpacing(px(w / 40));
        layout->addWidget(text(Translation::translate(QStringLiteral("Services")), w / 24, QFont::Bold,
                               theme::darkGrey, "servicesHeading", contents));
        layout->addSpacing(px(w / 60));
    }
    for (qsizetype i = 0; i < record.services.size(); ++i) {
        const auto& service = record.services[i];
        const bool last = i == record.services.size() - 1;
        const bool expanded = open(servicesOpen, i);
        // The last service ends the list only while it is closed; when open, its final lecture
        // card takes over that role.
        auto* card = new AddOnsCourseWidget(service, redraw, last && !expanded, contents);
        if (!service.classes.isEmpty())
            connect(card, &AddOnsCourseWidget::tapped, this,
                    [this, i] { m_course->onChaangeServisesOpacityValue(int(i)); });
        layout->addWidget(card);
        if (expanded)
            lectureCards(service, int(i), true, last);
        if (!last)
            layout->addWidget(new MyDivider(true, true, contents));
    }
}

// Shows the course's figures, its teacher and the description. Missing counts appear as 0, and a
// missing duration leaves its line empty above the caption.
void CourseDetails::buildAbout(QWidget* about) {
    auto* layout = qobject_cast<QVBoxLayout*>(about->layout());
    const double w = kitW();
    layout->setContentsMargins(px(w / 25), px(w / 30), px(w / 25), px(w / 20));
    layout->setSpacing(px(w / 40));
    const CourseRecord record = m_course->courseDetails.value();

    auto* figures = new QHBoxLayout;
    const auto figure = [&](const QString& value, const QString& key, const char* name) {
        QLabel* label = text(value + u'\n' + Translation::translate(key), w / 28, QFont::Bold,
                             theme::darkGrey, name, about);
        label->setAlignment(Qt::AlignCenter);
        figures->addWidget(label, 1);
    };
    figure(QString::number(record.subscribersCount.value_or(0)), QStringLiteral("Subscribers"),
           "courseSubscribers");
    figure(record.duration.value_or(QString()), QStringLiteral("Total Duration"), "courseDuration");
    figure(QString::number(record.termsCount.value_or(0)), QStringLiteral("Terms"), "courseTerms");
    layout->addLayout(figures);
    layout->addWidget(new MyDivider(false, false, about));

    // Trimming removes the joining space when one of the two names is missing.
    const QString teacher =
        (record.teacherFirstName.value_or(QString()) + u' ' + record.teacherLastName.value_or(QString()))
            .trimmed();
    auto* teacherRow = new QHBoxLayout;
    const int photo = px(w / 8);
    auto* image = new AppImage(record.teacherImage.value_or(QString()), photo, photo, isLargeScreen ? 25 : 20,
                               nullptr, about);
    image->setAccessibleName(teacher);
    teacherRow->addWidget(image);
    auto* name = new TapLabel(teacher, about);
    name->setObjectName(QStringLiteral("courseTeacher"));
    name->setAccessibleName(teacher);
    name->setFont(theme::font(w / 26, QFont::Bold));
    card_parts::setTextColour(name, theme::darkGrey);
    const qint64 teacherId = record.teacherId.value_or(0);
    // The lambda holds copies of the name and id, and the pushed task is not tied to this page, so
    // it does not depend on the page staying alive. If no such hook is set, a tap does nothing.
    connect(name, &TapLabel::clicked, this, [teacher, teacherId] {
        if (const auto& push = kitPages().pushTeacherDetails)
            engine::detach(nullptr, push(teacher, QString(), teacherId)); // a page of its own
    });
    teacherRow->addWidget(name, 1);
    layout->addLayout(teacherRow);
    layout->addWidget(new MyDivider(false, false, about));

    layout->addWidget(text(Translation::translate(QStringLiteral("Description")), w / 24, QFont::Bold,
                           theme::darkGrey, "courseDescriptionTitle", about));
    auto* description = new QLabel(descriptionHtml(record.description), about);
    description->setObjectName(QStringLiteral("courseDescription"));
    description->setTextFormat(Qt::RichText);
    description->setWordWrap(true);
    // Has to stay off: QLabel emits linkActivated only when it does not open links itself, and the
    // handler below depends on that signal.
    description->setOpenExternalLinks(false);
    description->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    description->setAccessibleName(record.description.translated());
    description->setFont(theme::font(w / 28));
    // Links of the server's HTML leave only as web addresses.
    connect(description, &QLabel::linkActivated, this, [](const QString& link) { openWebLink(link); });
    layout->addWidget(description);
}

// Fills the bottom bar, or leaves it empty. While a lecture is open the bar belongs to that
// lecture; otherwise a purchased course gets a chat button if it has a link, and any other course
// gets the cart bar.
void CourseDetails::buildBar(QWidget* bar) {
    auto* layout = qobject_cast<QVBoxLayout*>(bar->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    const bool shown = m_load.value().isLoaded();
    const bool loading = m_course->courseDetailsLoading.value();
    if (!shown || loading)
        return;
    const double w = kitW();
    if (lectureOpen.value()) {
        // The lecture's own bar, once the lecture chosen is the one held.
        const auto lecture = m_course->lectureData.value().lecture;
        std::optional<qint64> chosen;
        engine::untracked([&] { chosen = chosenLectureId(); });
        // Until the load is over, the controller may still hold the previous lecture, whose price
        // and cart mark would be wrong here. The id comparison also keeps the bar empty when the
        // positions name no lecture, as a held id never equals an absent one.
        if (m_course->lectureLoad.state.value().isLoading() || !lecture.id || lecture.id != chosen)
            return;
        const std::optional<double> price = card_parts::number(lecture.price);
        // A lecture that was paid for needs no cart bar. A purchased one with a price of 0, or one
        // that does not read as a number, passes this test and keeps its bar.
        if (lecture.isPurchased == 1 && price && *price > 0)
            return;
        BottomFloatingWidget::Options options;
        options.itemKind = BottomFloatingWidget::Lecture;
        options.fromLec = true;
        options.subCourseId = selectedSubCourseIndex.value();
        auto* floating = new BottomFloatingWidget(lectureInCart, lectureFavorite, {}, options, bar);
        floating->setObjectName(QStringLiteral("lectureCartBar"));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(px(w / 30), px(w / 60), px(w / 30), px(w / 40));
        row->addWidget(floating);
        layout->addLayout(row);
        return;
    }
    const CourseRecord record = m_course->courseDetails.value();
    if (record.isPurchased == 1) {
        // A missing link and an empty one are treated alike: the bar stays empty.
        if (!record.whatsappLink || record.whatsappLink->isEmpty())
            return;
        auto* row = new QHBoxLayout;
        row->setContentsMargins(px(w / 20), px(w / 40), px(w / 20), px(w / 30));
        row->addStretch(1);
        auto* whatsapp =
            new RoundButton(QColor(0x25, 0xD3, 0x66), QStringLiteral("assets/images/whatsapp.svg"), px(w / 7),
                            Translation::translate(QStringLiteral("WhatsApp")), bar);
        whatsapp->setObjectName(QStringLiteral("courseWhatsApp"));
        connect(whatsapp, &QAbstractButton::clicked, this,
                [link = *record.whatsappLink] { openWebLink(link); });
        row->addWidget(whatsapp);
        layout->addLayout(row);
        return;
    }
    // The hook is copied, so the bar's callback holds its own and does not reach back into the
    // page's options.
    const std::function<void()> refresh = m_options.refreshCaller;
    BottomFloatingWidget::Options options;
    options.visible = true;
    auto* floating = new BottomFloatingWidget(
        isInCart, isFavorite, [refresh] { card_parts::runHook(refresh); }, options, bar);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(px(w / 30), px(w / 60), px(w / 30), px(w / 40));
    row->addWidget(floating);
    layout->addLayout(row);
}
