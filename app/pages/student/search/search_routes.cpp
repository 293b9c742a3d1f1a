/*
 * Ties the three search routes to the pages they build and to the bindings that go with them; the
 * two student pages share one binding.
 */
#include "pages/student/search/search_routes.h"

#include "Controller/search_controller.h"
#include "binding/search_controller_binding.h"
#include "constants/route_names.h"
#include "pages/student/search/search.h"
#include "pages/student/search/search_adv.h"
#include "pages/teacher/search/search_teacher_page.h"
#include "widgets/kit_pages.h"

namespace {

// The hook is looked up each time the binding runs, not when the table is made, so it may be
// filled in after searchRoutes has been called.
void subscriptionsBinding() {
    if (const auto& binding = kitPages().searchBinding)
        binding();
}

} // namespace

std::vector<engine::RouteEntry> searchRoutes() {
    return {
        {RouteName::search, [] { return static_cast<QWidget*>(new Search()); }, subscriptionsBinding},
        {RouteName::searchAdv, [] { return static_cast<QWidget*>(new SearchAdv()); }, subscriptionsBinding},
        // Registered for the rest of the run, so that reopening the page shows the last result.
        {RouteName::searchTeacherPage, [] { return static_cast<QWidget*>(new SearchTeacherPage()); },
         bindingOf<SearchControllerBinding>()},
    };
}
