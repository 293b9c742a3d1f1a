/*
 * Converts a sub-course's counters and its optional lecture list between JSON and a typed struct.
 * The counters are read from their own keys, not worked out from the lectures.
 */
#include "models/teacherModels/sub_course_details_model.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::sub_course_details_model {

SubCourseDetailsModel SubCourseDetailsModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourseDetailsModel");
    SubCourseDetailsModel d;
    d.subscribersCount = r.integer(u"subscribers_count"_s);
    d.notesCount = r.integer(u"notes_count"_s);
    d.duration = r.text(u"duration"_s);
    d.lectures = r.listOrNull<lectures::Lectures>(u"lectures"_s);
    return d;
}

JsonValue SubCourseDetailsModel::toJson() const {
    ObjectWriter w;
    w.add("subscribers_count", subscribersCount).add("notes_count", notesCount).add("duration", duration);
    // Tests whether the list is present, not its length: 0 lectures are still written, while an
    // unset list adds no key.
    if (lectures)
        w.add("lectures", *lectures);
    return w.done();
}

} // namespace models::sub_course_details_model
