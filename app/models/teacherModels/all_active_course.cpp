/*
 * Reads a page of home_teacher::ActiveClass cards and its total from JSON and writes them back. An
 * unset list stays distinct from an empty one: toJson leaves out the key only when the list is
 * unset.
 */
#include "models/teacherModels/all_active_course.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::all_active_course {

AllActiveCourse AllActiveCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "AllActiveCourse");
    AllActiveCourse a;
    a.activeClasses = r.listOrNull<home_teacher::ActiveClass>(u"active_classes"_s);
    a.total = r.integer(u"total"_s);
    return a;
}

JsonValue AllActiveCourse::toJson() const {
    ObjectWriter w;
    if (activeClasses)
        w.add("active_classes", *activeClasses);
    return w.add("total", total).done();
}

} // namespace models::all_active_course
