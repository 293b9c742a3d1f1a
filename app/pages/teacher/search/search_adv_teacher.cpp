/*
 * Shows one teacher search result split over three tabs. The field sends the query through the
 * shared search controller, and each tab's list is rebuilt from that controller's teacherResult.
 * The tab bar and the stack of views are built once, outside those rebuilds, so a new result
 * replaces rows without moving the selected tab. The tab order and the order of the views must
 * match, as the index is passed straight from one to the other.
 */
#include "pages/teacher/search/search_adv_teacher.h"

#include "Controller/search_controller.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/teacher/search/search_teacher_course.h"
#include "pages/teacher/search/search_teacher_page.h"
#include "pages/teacher/search/sub_lecture_teacher_widget.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// A tab's own scrolling list, rebuilt from `fill` whenever the teacher result changes.
QWidget* tabView(const QString& name, std::function<void(QVBoxLayout*, QWidget*)> fill, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    scroll->setWidget(list);
    // The stored `fill` runs again for each rebuild, so it has to add the full set of rows every
    // time. It must read the result inside its own body, since that read is what subscribes the
    // list.
    engine::rebuild(list, [fill = std::move(fill)](QWidget* container) {
        auto* layout = static_cast<QVBoxLayout*>(container->layout());
        fill(layout, container);
        // Leaves a tenth of kitH() free under the last row, 80 for a height of 800, and the
        // stretch then keeps short lists at the top.
        layout->addSpacing(px(kitH() / 10));
        layout->addStretch(1);
    });
    return scroll;
}

} // namespace

SearchAdvTeacher::SearchAdvTeacher(QWidget* parent)
    : QWidget(parent)
    , m_controller(registeredSearchController()) {
    QVBoxLayout* layout = searchPageFrame(this, QStringLiteral("SearchAdvTeacher"));
    m_field = new SearchField(m_controller, SearchField::Sends::TeacherSearch, this);
    layout->addWidget(searchTopRow(
        m_field, [] { engine::navigator().back(); }, {}, this));
    layout->addWidget(teacherSearchLoadingLine(m_controller, this));
    layout->addWidget(new MyDivider(false, false, this));

    auto* tabs = searchTabBar(
        {QStringLiteral("Courses"), QStringLiteral("Sup-courses"), QStringLiteral("Lectures")}, this);
    layout->addWidget(tabs);

    auto* views = new QStackedWidget(this);
    views->setObjectName(QStringLiteral("searchTabViews"));
    // A fixed height gives each tab's scroll area a bounded viewport, so long lists scroll inside
    // their tab instead of stretching the page.
    views->setFixedHeight(px(kitH()));
    // The fill callbacks capture this copy rather than `this`, and so share ownership of the
    // controller.
    std::shared_ptr<SearchController> controller = m_controller;
    views->addWidget(tabView(
        QStringLiteral("coursesTab"),
        [controller](QVBoxLayout* list, QWidget* parent) {
            // value_or returns a list of its own, which the loop keeps alive while it runs. A
            // result without courses gives an empty list and the tab stays without rows.
            for (const auto& course :
                 controller->teacherResult.value().courses.value_or(QList<models::courses::Courses>()))
                list->addWidget(new SearchTeacherCourse(course, parent));
        },
        views));
    views->addWidget(tabView(
        QStringLiteral("subCoursesTab"),
        [controller](QVBoxLayout* list, QWidget* parent) {
            // The row widget serves two kinds of item: here the sub-course is filled and the flag
            // is false, while the lectures tab leaves the sub-course empty, passes a lecture and
            // sets the flag to true.
            for (const auto& sub : controller->teacherResult.value().subCourses.value_or(
                     QList<models::sub_courses::SubCourses>()))
                list->addWidget(new SubLectureTeacherWidget(sub, std::nullopt, false, parent));
        },
        views));
    views->addWidget(tabView(
        QStringLiteral("lecturesTab"),
        [controller](QVBoxLayout* list, QWidget* parent) {
            for (const auto& lecture :
                 controller->teacherResult.value().lectures.value_or(QList<models::lectures::Lectures>()))
                list->addWidget(new SubLectureTeacherWidget(std::nullopt, lecture, true, parent));
        },
        views));
    // Works without a mapping because the labels and the addWidget calls follow the same order:
    // courses 0, sub-courses 1, lectures 2.
    connect(tabs, &QTabBar::currentChanged, views, &QStackedWidget::setCurrentIndex);
    layout->addWidget(views);
    layout->addStretch(1);
}

// Deleting the children here, while m_controller is still held, matters because the QWidget base
// would do it after the member is gone.
SearchAdvTeacher::~SearchAdvTeacher() {
    engine::deleteChildren(this); // its links read the controller this page holds
}
