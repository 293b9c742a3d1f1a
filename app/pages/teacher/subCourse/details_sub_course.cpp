/*
 * Shows one of the teacher's sub-courses: a crumb bar, a row of counters and a list of its
 * lectures that can be reordered by dragging. The constructor ties each part to the controller's
 * observable fields, and load() then has the controller fetch the term and its lectures, so the
 * parts redraw from those fields rather than from load() itself. The controller's treeLoad decides
 * whether placeholders, the failure view or the list fills the middle. A drag goes back to the
 * controller, and the button and counter actions wait until the controller holds this page's own
 * term.
 */
#include "pages/teacher/subCourse/details_sub_course.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/dragdrop/drag_list.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/teacher/course/tree_page_parts.h"
#include "pages/teacher/see_all_teacher.h"
#include "utils/translation.h"
#include "widgets/failure_view.h"
#include "widgets/global_appbar.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/my_divider.h"
#include "widgets/teacher/lecture_teacher.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QDebug>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using models::lectures::Lectures;

DetailsSubCourse::DetailsSubCourse(std::optional<qint64> subCourseId, QWidget* parent)
    : QWidget(parent)
    , m_subCourseId(subCourseId)
    , m_controller(tree_pages::courseTeacherController()) {
    setObjectName(QStringLiteral("DetailsSubCourse"));
    setAccessibleName(Translation::translate(QStringLiteral("My Courses")));
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);

    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("detailsSubCourseBar"));
    // The fixed height keeps everything below in place when buildBar swaps the loading bar for the
    // crumb bar.
    bar->setFixedHeight(px(w / 3.13));
    layout->addWidget(bar);
    // No layout is set on the container here, yet buildBar adds to container->layout(), so it
    // relies on rebuild to provide one. The same holds for the counters.
    engine::rebuild(bar, [this](QWidget* container) { buildBar(container); });
    auto* counters = new QWidget(this);
    layout->addWidget(counters);
    engine::rebuild(counters, [this](QWidget* container) { buildCounters(container); });
    layout->addWidget(new MyDivider(true, false, this));
    layout->addSpacing(px(w / 40));

    // Eight loading cards in a box of their own: the page itself does not scroll.
    auto* loadingBox = new QScrollArea(this);
    loadingBox->setFrameShape(QFrame::NoFrame);
    loadingBox->setWidgetResizable(true);
    loadingBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bars off, cards that do not fit are clipped by the scroll area instead of raising
    // the page's minimum height.
    loadingBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    loadingBox->setWidget(tree_pages::placeholderCards(8, nullptr));
    loadingBox->setObjectName(QStringLiteral("detailsSubCourseLoading"));
    m_placeholders = loadingBox;
    // The list below has the same stretch of 1. showState never shows both, so whichever is
    // visible takes all the spare height.
    layout->addWidget(m_placeholders, 1);

    m_failure = failureView(
        QStringLiteral("The term could not be loaded"), QStringLiteral("detailsSubCourse"),
        [self = QPointer<DetailsSubCourse>(this)] {
            // The retry callback may outlive the page; the QPointer turns null when the page is
            // deleted, and the call is then dropped.
            if (self)
                engine::detach(self.data(), self->load());
        },
        this);
    layout->addWidget(m_failure);

    // The lecture list scrolls by itself, in the room the page leaves it.
    auto* listBox = new QScrollArea(this);
    listBox->setObjectName(QStringLiteral("lecturesScroll"));
    listBox->setFrameShape(QFrame::NoFrame);
    listBox->setWidgetResizable(true);
    listBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands its ownership to the scroll area.
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    const int side = px(w / 25);
    column->setContentsMargins(side, 0, side, 0);
    m_lectures = new engine::DragList(inner);
    m_lectures->setObjectName(QStringLiteral("lecturesList"));
    m_lectures->setAccessibleName(Translation::translate(QStringLiteral("lectures")));
    // Captures the controller rather than the page, so a move needs nothing from the page and the
    // handler shares ownership of the controller.
    m_lectures->setMoveHandler(
        [controller = m_controller](int oldItem, int oldList, int newItem, int newList) {
            controller->onItemReorderLecture(oldItem, oldList, newItem, newList);
        });
    column->addWidget(m_lectures);
    // The floating button never covers the last card.
    column->addSpacing(px(w / 3));
    column->addStretch(1);
    listBox->setWidget(inner);
    m_list = listBox;
    layout->addWidget(m_list, 1);

    // Reading contentsLectures inside the watch is what fills the list again after that field
    // changes. A card supplies its position, which lectureRow turns into a widget.
    engine::watch(m_lectures, [this] {
        tree_pages::fillDragList(m_lectures, m_controller->contentsLectures.value(),
                                 [this](const TeacherCard& card) { return lectureRow(card); });
    });
    engine::watch(this, [this] { showState(); });

    m_newLecture =
        tree_pages::floatingButton(QStringLiteral("New lecture"), QStringLiteral("newLectureButton"), this);
    connect(m_newLecture, &QAbstractButton::clicked, this, &DetailsSubCourse::newLecture);

    // After the first frame.
    QTimer::singleShot(0, this, [this] { engine::detach(this, load()); });
}

DetailsSubCourse::~DetailsSubCourse() {
    // The links go before the controller they read.
    engine::deleteChildren(this);
}

qint64 DetailsSubCourse::subCourseId() const {
    // Without an id of its own the page reads the app-wide one afresh on each call, so the answer
    // can change while the page is open. A page opened with 12 keeps answering 12.
    return m_subCourseId.value_or(teacherSubCourseId);
}

bool DetailsSubCourse::subCourseLoaded() const {
    // The controller's current term can belong to another page, so a finished load is not enough.
    // If this page wants 7 and the record holds 5, or has no id, the result is false.
    return !m_controller->treeLoad.value().isLoading() && !m_controller->treeLoad.value().isFailed() &&
           m_controller->currentSubCourser.value().id == subCourseId();
}

QWidget* DetailsSubCourse::lectureRow(const TeacherCard& card) const {
    const QList<Lectures> lectures =
        m_controller->subCourseDetailsModel.value().lectures.value_or(QList<Lectures>());
    // The position comes from the card but the lectures from a separate field, so the two may
    // differ in length. With three lectures, positions 0 to 2 give a row and 3 gives null.
    if (card.position < 0 || card.position >= lectures.size())
        return nullptr;
    return new LectureTeacher(lectures.at(card.position), card.position);
}

void DetailsSubCourse::showState() {
    const bool failed = m_controller->treeLoad.value().isFailed();
    // Failure wins over loading, which leaves exactly one of the three views visible in every
    // state.
    const bool loading = !failed && m_controller->treeLoad.value().isLoading();
    m_placeholders->setVisible(loading);
    m_failure->setVisible(failed);
    m_list->setVisible(!loading && !failed);
}

void DetailsSubCourse::buildBar(QWidget* container) {
    const bool failed = m_controller->treeLoad.value().isFailed();
    const QString myCourses = Translation::translate(QStringLiteral("My Courses"));
    // Until the load succeeds, the current term may be an earlier one, so its name is kept out of
    // the bar.
    if (failed || m_controller->treeLoad.value().isLoading()) {
        container->layout()->addWidget(new GlobalAppbar({myCourses}, QString(), container));
        return;
    }
    const models::sub_courses::SubCourses term = m_controller->currentSubCourser.value();
    const QString name = term.name.translated();
    CrumbTarget root = QString(RouteName::seeAllTeacher);
    // The factory passes a title and false, which SeeAllTeacher's constructor writes to the
    // app-wide fields. The list therefore opens on courses, even if it last showed active classes.
    if (teacherCourseFromSeeAll)
        root = CrumbPage{QString(RouteName::seeAllTeacher),
                         [myCourses] { return static_cast<QWidget*>(new SeeAllTeacher(myCourses, false)); }};
    MyCusAppbar::Options options;
    options.idCourses = currentCourseId; // the crumbs leave it as it is
    // Targets and labels run in the same order: the list, the course, then this term.
    container->layout()->addWidget(
        new MyCusAppbar({root, QString(RouteName::detailsCourse), QString(RouteName::detailsSubCourse)},
                        {myCourses, tree_pages::shortCourseTitle(term.courseName.translated()), name}, name,
                        options, container));
    // Replaces the "My Courses" name set in the constructor. The loading branch does not set it
    // back, so a reload keeps the term's name.
    setAccessibleName(name);
}

void DetailsSubCourse::buildCounters(QWidget* container) {
    const bool failed = m_controller->treeLoad.value().isFailed();
    // A failed load counts as loading here, so the row is not presented as finished figures beside
    // the failure view.
    const bool loading = failed || m_controller->treeLoad.value().isLoading();
    const models::sub_course_details_model::SubCourseDetailsModel details =
        m_controller->subCourseDetailsModel.value();
    const QString subscribers =
        details.subscribersCount ? QString::number(*details.subscribersCount) : QString();
    // The figure is the length of the list itself: four lectures give "4" and an empty list "0",
    // while an absent list gives empty text.
    const QString lectures = details.lectures ? QString::number(details.lectures->size()) : QString();
    QList<tree_pages::Counter> counters{
        {subscribers, QStringLiteral("Subscribers"), QStringLiteral("subscribersCount"),
         [self = QPointer<DetailsSubCourse>(this)] {
             if (self)
                 self->openSubscribers();
         }},
        {tree_pages::durationText(details.duration, true),
         QStringLiteral("Total Duration"),
         QStringLiteral("totalDuration"),
         {}},
        {lectures, QStringLiteral("lectures"), QStringLiteral("lecturesCount"), {}},
    };
    container->layout()->addWidget(tree_pages::countersRow(counters, loading, container));
}

void DetailsSubCourse::newLecture() {
    if (!subCourseLoaded())
        return; // before the term has come in the button does nothing
    const models::sub_courses::SubCourses term = m_controller->currentSubCourser.value();
    const QString name = term.name.translated();
    const QString courseName = term.courseName.translated();
    // The form is opened with both names, so a term lacking either translated name opens nothing.
    if (name.isEmpty() || courseName.isEmpty())
        return;
    if (const auto open = kitPages().openLectureForm)
        open(courseName, name, subCourseId(), std::nullopt);
    else
        qInfo().noquote() << "no view for the lecture form";
}

void DetailsSubCourse::openSubscribers() {
    if (!subCourseLoaded())
        return;
    const models::sub_courses::SubCourses term = m_controller->currentSubCourser.value();
    // subCourseLoaded() has already matched term.id with subCourseId(), so the fallback yields the
    // same number.
    if (const auto open = kitPages().openTeacherSubscribers)
        open(QStringLiteral("SubCourse"), term.id.value_or(subCourseId()), term.name.translated());
    else
        qInfo().noquote() << "no view for the subscribers page";
}

QCoro::Task<> DetailsSubCourse::load() {
    // The coroutine holds its own reference, so the controller outlives both waits even if the
    // page goes first; nothing after the first wait touches the page.
    const std::shared_ptr<CourseTeacherController> controller = m_controller;
    // Read once, so both requests ask for the same term even if the app-wide id changes between
    // them.
    const qint64 id = subCourseId();
    // A failed load fails the controller's treeLoad, whose failure the page shows.
    auto current = controller->currentSubCourseDetails(id);
    co_await current;
    // Stops before the lectures are requested, leaving the failure in treeLoad for showState to
    // present.
    if (controller->treeLoad.value().isFailed())
        co_return;
    auto lectures = controller->SubCourseDetails(id);
    co_await lectures;
}
