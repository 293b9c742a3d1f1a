/*
 * Shows one course of the teacher: a bar with crumbs, a row of counters, and two draggable lists,
 * terms and services, whose rows both come from the controller's subCourses. The constructor lays
 * the page out once and registers its observers: the bar and the counters are rebuilt, the lists
 * refilled, and showState() switches between placeholders, failure view and lists. load() fetches
 * the course first and its terms second, and the page learns of both through the controller.
 * Opening the term form or the subscribers page requires courseLoaded() to hold.
 */
#include "pages/teacher/course/details_course.h"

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
#include "widgets/teacher/sub_course_teacher.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QDebug>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using models::sub_courses::SubCourses;

namespace {

// An absent list counts as an empty one, so callers can index and iterate without testing the
// optional.
QList<SubCourses> termsOf(const CourseTeacherController& controller) {
    return controller.subCoursesDetails.value().subCourses.value_or(QList<SubCourses>());
}

// One entry with isOnline equal to false is enough; an empty list gives false, which hides the
// services heading and list.
bool hasService(const QList<SubCourses>& terms) {
    return std::any_of(terms.begin(), terms.end(), [](const SubCourses& s) { return s.isOnline == false; });
}

} // namespace

DetailsCourse::DetailsCourse(std::optional<qint64> courseId, QWidget* parent)
    : QWidget(parent)
    , m_courseId(courseId)
    , m_controller(tree_pages::courseTeacherController()) {
    setObjectName(QStringLiteral("DetailsCourse"));
    setAccessibleName(Translation::translate(QStringLiteral("My Courses")));
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);
    // A given id is also written to the global teacherCourseId. Without one the global keeps its
    // earlier value, and courseId() takes the course from there.
    if (m_courseId)
        teacherCourseId = static_cast<int>(*m_courseId);

    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("detailsCourseBar"));
    // The height is fixed on the outer widget, so the content below does not jump when the bar
    // inside is rebuilt.
    bar->setFixedHeight(px(w / 3.13));
    layout->addWidget(bar);
    engine::rebuild(bar, [this](QWidget* container) { buildBar(container); });

    // The whole body scrolls as one list; the lists themselves do not.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("detailsCourseScroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("detailsCourseBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The counters get a container of their own, so redrawing them leaves the rest of the body
    // alone.
    auto* counters = new QWidget(body);
    column->addWidget(counters);
    engine::rebuild(counters, [this](QWidget* container) { buildCounters(container); });
    column->addWidget(new MyDivider(true, false, body));
    column->addWidget(tree_pages::heading(QStringLiteral("Sub-Courses"), body));

    // Stands in for both lists while loading: two cards, the services heading, two more cards. The
    // Sub-Courses heading above is outside it and stays in every state.
    m_placeholders = new QWidget(body);
    m_placeholders->setObjectName(QStringLiteral("detailsCourseLoading"));
    auto* loading = new QVBoxLayout(m_placeholders);
    loading->setContentsMargins(0, 0, 0, 0);
    loading->addWidget(tree_pages::placeholderCards(2, m_placeholders));
    loading->addWidget(tree_pages::heading(QStringLiteral("Services"), m_placeholders));
    loading->addWidget(tree_pages::placeholderCards(2, m_placeholders));
    column->addWidget(m_placeholders);

    // The retry goes through a QPointer, so it does nothing once the page has been deleted.
    m_failure = failureView(
        QStringLiteral("The course could not be loaded"), QStringLiteral("detailsCourse"),
        [self = QPointer<DetailsCourse>(this)] {
            if (self)
                engine::detach(self.data(), self->load());
        },
        body);
    column->addWidget(m_failure);

    m_lists = new QWidget(body);
    auto* lists = new QVBoxLayout(m_lists);
    const int side = px(w / 25);
    lists->setContentsMargins(side, 0, side, 0);
    lists->setSpacing(0);
    m_terms = new engine::DragList(m_lists);
    m_terms->setObjectName(QStringLiteral("termsList"));
    m_terms->setAccessibleName(Translation::translate(QStringLiteral("Sub-Courses")));
    // The two lists report their moves to different controller methods, which is how the
    // controller knows whether the indexes belong to terms or to services.
    m_terms->setMoveHandler([controller = m_controller](int oldItem, int oldList, int newItem, int newList) {
        controller->onItemReorder(oldItem, oldList, newItem, newList);
    });
    lists->addWidget(m_terms);
    m_servicesHeading = tree_pages::heading(QStringLiteral("Services"), m_lists);
    m_servicesHeading->setContentsMargins(0, px(w / 40), 0, px(w / 60));
    lists->addWidget(m_servicesHeading);
    m_services = new engine::DragList(m_lists);
    m_services->setObjectName(QStringLiteral("servicesList"));
    m_services->setAccessibleName(Translation::translate(QStringLiteral("Services")));
    m_services->setMoveHandler(
        [controller = m_controller](int oldItem, int oldList, int newItem, int newList) {
            controller->onItemReorderServices(oldItem, oldList, newItem, newList);
        });
    lists->addWidget(m_services);
    column->addWidget(m_lists);
    // The floating button never covers the last card.
    column->addSpacing(px(w / 3));
    column->addStretch(1);
    scroller->setWidget(body);
    layout->addWidget(scroller, 1);

    // Both lists make their rows with termRow(), which goes by the card's kind; only the observed
    // contents differ.
    engine::watch(m_terms, [this] {
        tree_pages::fillDragList(m_terms, m_controller->contentsSubCourses.value(),
                                 [this](const TeacherCard& card) { return termRow(card); });
    });
    engine::watch(m_services, [this] {
        tree_pages::fillDragList(m_services, m_controller->contentsServices.value(),
                                 [this](const TeacherCard& card) { return termRow(card); });
    });
    engine::watch(this, [this] { showState(); });

    // The button is a child of the page and not of body, so it stays in place while the body
    // scrolls.
    m_newTerm = tree_pages::floatingButton(QStringLiteral("New Term"), QStringLiteral("newTermButton"), this);
    connect(m_newTerm, &QAbstractButton::clicked, this, &DetailsCourse::newTerm);

    // After the first frame.
    QTimer::singleShot(0, this, [this] { engine::detach(this, load()); });
}

// Left to the QWidget destructor, the children would be deleted only after m_controller had gone.
DetailsCourse::~DetailsCourse() {
    // The links go before the controller they read.
    engine::deleteChildren(this);
}

// A page opened with id 7 answers 7 whatever the global says. A page opened without one reads the
// global at each call, so it follows later changes to it.
qint64 DetailsCourse::courseId() const {
    return m_courseId.value_or(teacherCourseId);
}

// The end of loading is not enough, because the controller may still hold another course: if it
// has course 4 and this page is for 7, the answer is false. An absent id does not match either.
bool DetailsCourse::courseLoaded() const {
    return !m_controller->treeLoad.value().isLoading() && !m_controller->treeLoad.value().isFailed() &&
           m_controller->currentCourse.value().id == courseId();
}

// The position counts through the whole sub-course list for both kinds, not through the services
// alone. In a list of term, service, term, the service's card must carry position 1 although it is
// the first service. A position outside the list gives nullptr.
QWidget* DetailsCourse::termRow(const TeacherCard& card) const {
    const QList<SubCourses> terms = termsOf(*m_controller);
    if (card.position < 0 || card.position >= terms.size())
        return nullptr;
    if (card.kind == TeacherCard::Service)
        return new ServiceTeacher(terms.at(card.position), card.position);
    return new SubCourseTeacher(terms.at(card.position), card.position);
}

// Failure is tested first and rules out loading, so exactly one of placeholders, failure view and
// lists is set visible.
void DetailsCourse::showState() {
    const bool failed = m_controller->treeLoad.value().isFailed();
    const bool loading = !failed && m_controller->treeLoad.value().isLoading();
    m_placeholders->setVisible(loading);
    m_failure->setVisible(failed);
    m_lists->setVisible(!loading && !failed);
    // The services heading and list sit inside m_lists, so this shows only while m_lists does. The
    // terms list has no such test and stays even when empty.
    const bool services = hasService(termsOf(*m_controller));
    m_servicesHeading->setVisible(services);
    m_services->setVisible(services);
}

void DetailsCourse::buildBar(QWidget* container) {
    const bool failed = m_controller->treeLoad.value().isFailed();
    const QString myCourses = Translation::translate(QStringLiteral("My Courses"));
    // After a failure, as during loading, there is no course name to rely on, so the plain bar
    // with the one crumb is used and the page's accessible name is left as it was.
    if (failed || m_controller->treeLoad.value().isLoading()) {
        container->layout()->addWidget(new GlobalAppbar({myCourses}, QString(), container));
        return;
    }
    const QString name = m_controller->currentCourse.value().name.translated();
    // The first crumb is a route name unless the course was opened from the see-all page; then it
    // is a function that makes the page. That function runs only when called, after buildBar() has
    // returned, so it captures myCourses by value.
    CrumbTarget root = QString(RouteName::seeAllTeacher);
    if (teacherCourseFromSeeAll)
        root = CrumbPage{QString(RouteName::seeAllTeacher),
                         [myCourses] { return static_cast<QWidget*>(new SeeAllTeacher(myCourses, false)); }};
    MyCusAppbar::Options options;
    options.idCourses = currentCourseId; // the crumbs leave it as it is
    container->layout()->addWidget(new MyCusAppbar({root, QString(RouteName::detailsCourse)},
                                                   {myCourses, tree_pages::shortCourseTitle(name)}, name,
                                                   options, container));
    // Replaces the general name set in the constructor once the course is known.
    setAccessibleName(name);
}

void DetailsCourse::buildCounters(QWidget* container) {
    const bool failed = m_controller->treeLoad.value().isFailed();
    // The counters row knows only loading or not, so a failure is passed as loading; the failure
    // view tells the user about it.
    const bool loading = failed || m_controller->treeLoad.value().isLoading();
    const models::sub_courser_details::SubCourserDetails details = m_controller->subCoursesDetails.value();
    // An absent count becomes empty text and not "0", which keeps an unknown number apart from a
    // real zero.
    const QString subscribers =
        details.subscribersCount ? QString::number(*details.subscribersCount) : QString();
    // Counts every entry of subCourses, services included: two terms and one service give "3".
    const QString terms = details.subCourses ? QString::number(details.subCourses->size()) : QString();
    // Only the subscribers counter has a tap handler; the empty braces leave the other two without
    // one.
    QList<tree_pages::Counter> counters{
        {subscribers, QStringLiteral("Subscribers"), QStringLiteral("subscribersCount"),
         [self = QPointer<DetailsCourse>(this)] {
             if (self)
                 self->openSubscribers();
         }},
        {tree_pages::durationText(details.duration, false),
         QStringLiteral("Total Duration"),
         QStringLiteral("totalDuration"),
         {}},
        {terms, QStringLiteral("Terms"), QStringLiteral("termsCount"), {}},
    };
    container->layout()->addWidget(tree_pages::countersRow(counters, loading, container));
}

void DetailsCourse::newTerm() {
    if (!courseLoaded())
        return; // before the course has come in the button does nothing
    const models::courses::Courses course = m_controller->currentCourse.value();
    const QString name = course.name.translated();
    // The form is opened with the course's name and id, so a course whose translated name is empty
    // opens nothing.
    if (!course.id || name.isEmpty())
        return;
    if (const auto open = kitPages().openSubCourseForm)
        open(name, *course.id, std::nullopt, std::nullopt);
    else
        qInfo().noquote() << "no view for the term form";
}

void DetailsCourse::openSubscribers() {
    if (!courseLoaded())
        return;
    // courseLoaded() has just matched this id with courseId(), so the fallback below would give
    // the same number.
    const models::courses::Courses course = m_controller->currentCourse.value();
    if (const auto open = kitPages().openTeacherSubscribers)
        open(QStringLiteral("Course"), course.id.value_or(courseId()), course.name.translated());
    else
        qInfo().noquote() << "no view for the subscribers page";
}

// The controller and the id are copied to locals before the first wait. Both requests are
// therefore for the same course even if teacherCourseId changes in between, and nothing after a
// wait reads a member of the page.
QCoro::Task<> DetailsCourse::load() {
    const std::shared_ptr<CourseTeacherController> controller = m_controller;
    const qint64 id = courseId();
    // A failed load fails the controller's treeLoad, whose failure the page shows.
    auto current = controller->currentCourseDetails(id);
    co_await current;
    // The first request reports failure through treeLoad, so it has to be looked up here; stopping
    // keeps the terms from being requested for a course that did not load.
    if (controller->treeLoad.value().isFailed())
        co_return;
    auto terms = controller->CourseDetails(id);
    co_await terms;
}
