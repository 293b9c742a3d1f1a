/*
 * Builds a page with the query field in a fixed top row and the matching courses and teachers in a
 * scroll area below it. The constructor lays out the fixed parts once; buildBody fills only the
 * scrolled body and runs again when the loading flag or the result of the shared controller
 * changes. The field and the body never call each other: the query goes into the controller, and
 * the result comes back out of it.
 */
#include "pages/student/search/search.h"

#include "Controller/search_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/student/search/search_course.h"
#include "pages/student/search/search_teacher.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/my_divider.h"
#include "widgets/no_items_widget.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"
#include "widgets/title_widget.h"

#include <QScrollArea>
#include <QVBoxLayout>

// Not in the anonymous namespace because the advanced search shows the same widget, both for a
// missing result and for each empty tab.
QWidget* searchEmptyState(QWidget* parent) {
    auto* empty = new NoItemsWidget(QStringLiteral("assets/images/noSearch.png"),
                                    Translation::translate(QStringLiteral("Result Not Found")), QString(),
                                    QString(), true, {}, parent);
    empty->setObjectName(QStringLiteral("noResult"));
    empty->setAccessibleName(Translation::translate(QStringLiteral("Result Not Found")));
    return empty;
}

namespace {

// The key is compared as it is passed in, before any translation. Every key other than "Courses"
// gets the teachers' object name, so a third section would need its own case here.
TitleWidget* sectionHeader(const QString& key, QWidget* parent) {
    TitleWidgetOptions options;
    options.fromCart = true;
    auto* header = new TitleWidget(key, options, parent);
    header->setObjectName(key == QStringLiteral("Courses") ? QStringLiteral("coursesHeader")
                                                           : QStringLiteral("teachersHeader"));
    return header;
}

} // namespace

Search::Search(QWidget* parent)
    : QWidget(parent)
    , m_controller(registeredSearchController()) {
    QVBoxLayout* layout = searchPageFrame(this, QStringLiteral("Search"));
    m_field = new SearchField(m_controller, SearchField::Sends::StudentSearch, this);
    // The back link holds its own copy of the controller pointer and clears the query before it
    // leaves, so the text does not stay in the controller after the page is gone.
    layout->addWidget(searchTopRow(
        m_field,
        [controller = m_controller] {
            controller->searchField = QString();
            engine::navigator().back();
        },
        [] { engine::detach(nullptr, engine::navigator().pushNamed(RouteName::searchAdv)); }, this));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("searchResults"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body grows with the viewport, which gives the stretch at the end of buildBody room to
    // push a short list to the top.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    // The layout has to exist before the first build, since buildBody fetches it from the widget
    // and adds to it without a check.
    new QVBoxLayout(body);
    // Later changes rebuild on the next turn, outside the change's notification (rebuilding inside it
    // left a dangling observer behind).
    engine::rebuildLater(body, [this](QWidget* container) { buildBody(container); });
}

// Left to the QWidget destructor, the children would go only after m_controller had been released.
Search::~Search() {
    engine::deleteChildren(this); // its links read the controller this page holds
}

// Shows one of three states: the loader, the empty state or the sections. It only adds widgets and
// removes none, so it relies on being handed an empty container.
void Search::buildBody(QWidget* body) {
    auto* layout = static_cast<QVBoxLayout*>(body->layout());
    if (m_controller->isLoading.value()) {
        layout->addWidget(new Loader(body));
        layout->addStretch(1);
        return;
    }
    // A copy, so the loops below keep reading the same lists whatever happens to the controller's
    // result; each row in turn takes its own course or teacher.
    const std::optional<models::search::Search> found = m_controller->result.value();
    // Only courses and teachers count here. A result with no courses and two teachers shows the
    // teachers' section alone, while one that holds nothing but lectures gives the empty state,
    // although the advanced page lists it.
    if (!found || (found->courses.isEmpty() && found->teachers.isEmpty())) {
        layout->addWidget(searchEmptyState(body));
        layout->addStretch(1);
        return;
    }
    layout->addWidget(new MyDivider(false, false, body));
    if (!found->courses.isEmpty()) {
        layout->addWidget(sectionHeader(QStringLiteral("Courses"), body));
        for (const models::search::Course& course : found->courses)
            layout->addWidget(new SearchCourse(course, SearchCourse::lockedOf(course),
                                               SearchCourse::blockedOf(course), false, false, nullptr, body));
    }
    if (!found->teachers.isEmpty()) {
        layout->addWidget(sectionHeader(QStringLiteral("Teachers’ Guide"), body));
        for (const models::search::Teacher& teacher : found->teachers)
            layout->addWidget(new SearchTeacher(teacher, false, body));
    }
    layout->addSpacing(px(kitH() / 10));
    layout->addStretch(1);
}
