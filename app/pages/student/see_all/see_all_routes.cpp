/*
 * Registers the see-all page and turns the navigator's untyped arguments into its constructor
 * call.
 */
#include "pages/student/see_all/see_all_routes.h"

#include "Controller/course_controller.h"
#include "binding/course_binding.h"
#include "constants/route_names.h"
#include "pages/student/see_all/see_all.h"

namespace {

SeeAll* fromArguments(const QVariant& arguments) {
    const QVariantList list = arguments.toList();
    // QVariantList::value() returns an invalid QVariant past the end, which converts to an empty
    // string or false.
    const QString title = list.value(0).toString();
    const bool isCourses = list.value(1).toBool();
    const bool isPackages = list.value(2).toBool();
    return new SeeAll(title, isCourses, isPackages);
}

} // namespace

std::vector<engine::RouteEntry> seeAllRoutes() {
    return {
        {RouteName::seeAll,
         [] { return static_cast<QWidget*>(fromArguments(engine::navigator().arguments())); },
         bindingOf<CourseBinding>()},
    };
}
