/*
 * Shows one search result split over four tabs, with the query field kept above them. The
 * constructor makes the lasting parts, and buildBody makes the tab bar and a stack of four lists
 * anew whenever the controller's loading flag or result changes. Tab and list are matched by
 * position alone, so the order of the tab names and the order in which the lists are added have to
 * agree.
 */
#include "pages/student/search/search_adv.h"

#include "Controller/search_controller.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/student/search/search.h"
#include "pages/student/search/search_course.h"
#include "pages/student/search/search_teacher.h"
#include "pages/student/search/sub_course_lecture_widget.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/my_divider.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <functional>

namespace {

// One tab's list: its rows, or the empty state when there are none.
QWidget* tabList(int count, const std::function<QWidget*(int, QWidget*)>& row, QWidget* parent) {
    // An empty tab gets the bare empty state with no scroll area around it. Each tab decides for
    // itself, so "Courses" can be empty while "Lectures" has rows.
    if (count == 0)
        return searchEmptyState(parent);
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    auto* layout = new QVBoxLayout(list);
    // The row builder is called here and not stored, which is what lets the callers capture their
    // result by reference.
    for (int i = 0; i < count; ++i)
        layout->addWidget(row(i, list));
    layout->addSpacing(px(kitH() / 10));
    layout->addStretch(1);
    // Handed over once the list has its layout and rows, because QScrollArea expects the layout to
    // be in place before setWidget.
    scroll->setWidget(list);
    return scroll;
}

} // namespace

SearchAdv::SearchAdv(QWidget* parent)
    : QWidget(parent)
    , m_controller(registeredSearchController()) {
    QVBoxLayout* layout = searchPageFrame(this, QStringLiteral("SearchAdv"));
    m_field = new SearchField(m_controller, SearchField::Sends::StudentSearch, this);
    // Going back from here leaves the query in the controller, unlike the plain search page, which
    // clears it. The empty second action means that this page passes no link to a further search.
    layout->addWidget(searchTopRow(
        m_field, [] { engine::navigator().back(); }, {}, this));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("searchAdvBody"));
    layout->addWidget(body, 1);
    // buildBody casts body->layout() without a check, so the layout must be there before the first
    // build.
    new QVBoxLayout(body);
    // Rebuilt on the next turn, outside the change's notification: rebuilding the tab area while the
    // controller notified its loading flag left a dangling observer behind.
    engine::rebuildLater(body, [this](QWidget* container) { buildBody(container); });
}

// The children must go while m_controller still holds its reference; the base class would delete
// them only after the members are destroyed.
SearchAdv::~SearchAdv() {
    engine::deleteChildren(this); // its links read the controller this page holds
}

// Expects an empty container, as it only adds. While a search runs there are no tabs at all, just
// the loader; afterwards the divider and the tab bar appear even when there is no result.
void SearchAdv::buildBody(QWidget* body) {
    auto* layout = static_cast<QVBoxLayout*>(body->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_controller->isLoading.value()) {
        layout->addWidget(new Loader(body));
        layout->addStretch(1);
        return;
    }
    const std::optional<models::search::Search> found = m_controller->result.value();
    layout->addWidget(new MyDivider(false, false, body));
    // The position of a name here is the index of its list in the stack below. A new tab needs its
    // list added at the same position.
    auto* tabs = searchTabBar({QStringLiteral("Courses"), QStringLiteral("Teachers"),
                               QStringLiteral("Sub-Courses"), QStringLiteral("Lectures")},
                              body);
    layout->addWidget(tabs);
    QWidget::setTabOrder(m_field, tabs); // made on a later turn than the field above them
    // No result at all: one empty state stands under the tab bar, and no stack is made or
    // connected. A result whose lists are all empty goes on instead and gets an empty state in
    // each tab.
    if (!found) {
        layout->addWidget(searchEmptyState(body));
        layout->addStretch(1);
        return;
    }
    auto* views = new QStackedWidget(body);
    views->setObjectName(QStringLiteral("searchTabViews"));
    // Refers to the local copy, which lives until the end of this method. That is long enough for
    // the row builders, since tabList calls them before it returns.
    const models::search::Search& r = *found;
    views->addWidget(tabList(
        int(r.courses.size()),
        [&r](int i, QWidget* parent) -> QWidget* {
            // The second of the last two flags marks the row as one of the advanced search, so
            // that a tap sets fromSearchPage and not fromSearchPur.
            const models::search::Course& course = r.courses[i];
            return new SearchCourse(course, SearchCourse::lockedOf(course), SearchCourse::blockedOf(course),
                                    false, true, nullptr, parent);
        },
        views));
    views->addWidget(tabList(
        int(r.teachers.size()),
        [&r](int i, QWidget* parent) -> QWidget* { return new SearchTeacher(r.teachers[i], false, parent); },
        views));
    views->addWidget(tabList(
        int(r.subCourses.size()),
        [&r](int i, QWidget* parent) -> QWidget* {
            return new SubCourseLectureWidget(r.subCourses[i], false, true, false, parent);
        },
        views));
    views->addWidget(tabList(
        int(r.lectures.size()),
        [&r](int i, QWidget* parent) -> QWidget* {
            return new SubCourseLectureWidget(r.lectures[i], false, true, true, parent);
        },
        views));
    // Passes the tab's index straight to the stack: choosing "Lectures" sends 3, which shows the
    // list added fourth. Only changes are sent, so at the start both sides rely on standing at 0.
    QObject::connect(tabs, &QTabBar::currentChanged, views, &QStackedWidget::setCurrentIndex);
    views->setMinimumHeight(px(kitH() * 1.5));
    // The tab area is one and a half window heights tall; the page scrolls over it.
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(views);
    layout->addWidget(scroll, 1);
}
