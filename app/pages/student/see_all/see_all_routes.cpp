#include "pages/student/see_all/see_all_routes.h"

#include "Controller/course_controller.h"
#include "binding/course_binding.h"
#include "pages/student/see_all/see_all.h"
#include "widgets/kit_pages.h"

namespace {

SeeAll* fromArguments(const QVariant& arguments) {
    const QVariantList list = arguments.toList();
    const QString title = list.value(0).toString();
    const bool isCourses = list.value(1).toBool();
    const bool isPackages = list.value(2).toBool();
    return new SeeAll(title, isCourses, isPackages);
}

} // namespace

std::vector<engine::RouteEntry> seeAllRoutes() {
    // The section titles open the page through the kit; installed with the route so that both
    // exist together.
    KitPages& kit = kitPages();
    kit.courseBinding = bindingOf<CourseBinding>();
    kit.pushSeeAll = [](QString title, std::optional<bool> isCourse, bool isPackages) {
        return engine::navigator().push<SeeAll>(
            [title, course = isCourse.value_or(false), isPackages] {
                return new SeeAll(title, course, isPackages);
            },
            {}, bindingOf<CourseBinding>());
    };
    return {
        {QStringLiteral("/SeeAll"),
         [] { return static_cast<QWidget*>(fromArguments(engine::navigator().arguments())); },
         bindingOf<CourseBinding>()},
    };
}
