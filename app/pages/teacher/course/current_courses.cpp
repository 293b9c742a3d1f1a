/*
 * Shows the teacher's current courses as a draggable column of cards, replaced by a loader or a
 * failure view when there is no list to show. The constructor builds the three views once and
 * registers two watchers: one refills the cards from the controller's contents, the other picks
 * the visible view from treeLoad. load() only starts the request and waits for it; the outcome
 * comes back through those observables. A drop goes straight to the controller.
 */
#include "pages/teacher/course/current_courses.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/dragdrop/drag_list.h"
#include "engine/observable/observable.h"
#include "pages/teacher/course/tree_page_parts.h"
#include "utils/translation.h"
#include "widgets/cards/course_teacher.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

CurrentCourses::CurrentCourses(QSize windowSize, QWidget* parent)
    : QWidget(parent)
    , m_windowSize(windowSize)
    , m_controller(tree_pages::courseTeacherController()) {
    setObjectName(QStringLiteral("CurrentCourses"));
    const QString title = Translation::translate(QStringLiteral("Current Courses"));
    setAccessibleName(title);
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);

    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CusAppbar::Options options;
    options.fromHomeTeacher = false;
    auto* bar = new CusAppbar(title, options, this);
    bar->setFixedHeight(px(w / 3.13));
    layout->addWidget(bar);

    m_loader = new Loader(this);
    layout->addWidget(m_loader, 1);
    // The retry holds a QPointer, which turns null when the page is deleted, so a late call does
    // nothing.
    m_failure = failureView(
        QStringLiteral("The courses could not be loaded"), QStringLiteral("currentCourses"),
        [self = QPointer<CurrentCourses>(this)] {
            if (self)
                engine::detach(self.data(), self->load());
        },
        this);
    layout->addWidget(m_failure, 1);

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("currentCoursesScroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int side = px(w / 20);
    column->setContentsMargins(side, px(w / 40), side, 0);
    m_courses = new engine::DragList(body);
    m_courses->setObjectName(QStringLiteral("currentCoursesList"));
    m_courses->setAccessibleName(title);
    // The handler captures its own share of the controller and not the page, so a drop needs
    // nothing from CurrentCourses itself.
    m_courses->setMoveHandler(
        [controller = m_controller](int oldItem, int oldList, int newItem, int newList) {
            controller->onItemReorderCurrentCourses(oldItem, oldList, newItem, newList);
        });
    column->addWidget(m_courses);
    column->addStretch(1);
    scroller->setWidget(body);
    m_list = scroller;
    layout->addWidget(m_list, 1);

    // contents gives the cards and their positions, currentCourses the data; courseCard() joins
    // the two.
    engine::watch(m_courses, [this] {
        tree_pages::fillDragList(m_courses, m_controller->contents.value(),
                                 [this](const TeacherCard& card) { return courseCard(card); });
    });
    // Kept apart from the refill above, so a change of load state alone only switches views.
    engine::watch(this, [this] { showState(); });

    // After the first frame.
    QTimer::singleShot(0, this, [this] { engine::detach(this, load()); });
}

// Without this body the children would be deleted by the QWidget destructor, which runs after
// m_controller is gone.
CurrentCourses::~CurrentCourses() {
    // The links go before the controller they read.
    engine::deleteChildren(this);
}

// The position is checked against the courses as they are now: with three courses, 0 to 2 give a
// card, while -1 and 3 give nullptr.
QWidget* CurrentCourses::courseCard(const TeacherCard& card) const {
    const QList<models::courses::Courses> courses = m_controller->currentCourses.value();
    if (card.position < 0 || card.position >= courses.size())
        return nullptr;
    CourseTeacher::Options options;
    options.showSettings = true;
    options.currentCourse = true;
    return new CourseTeacher(courses.at(card.position), options);
}

// Failure is tested before loading and rules it out, so exactly one of the three views is set
// visible.
void CurrentCourses::showState() {
    const bool failed = m_controller->treeLoad.value().isFailed();
    const bool loading = !failed && m_controller->treeLoad.value().isLoading();
    m_loader->setVisible(loading);
    m_failure->setVisible(failed);
    m_list->setVisible(!loading && !failed);
}

QCoro::Task<> CurrentCourses::load() {
    // The local copy lives in the coroutine's frame and keeps the controller alive if the page is
    // deleted during the wait; no member is touched after it.
    const std::shared_ptr<CourseTeacherController> controller = m_controller;
    // A failed load fails the controller's treeLoad, whose failure the page shows.
    auto courses = controller->getCurrentCourses(m_windowSize);
    co_await courses;
}
