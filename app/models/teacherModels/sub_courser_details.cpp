/*
 * Converts a course's counters and its optional list of sub-courses between JSON and a typed
 * struct, reading each key independently of the others.
 */
#include "models/teacherModels/sub_courser_details.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::sub_courser_details {

SubCourserDetails SubCourserDetails::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourserDetails");
    SubCourserDetails d;
    d.subscribersCount = r.integer(u"subscribers_count"_s);
    d.notesCount = r.integer(u"notes_count"_s);
    d.duration = r.text(u"duration"_s);
    d.subCourses = r.listOrNull<sub_courses::SubCourses>(u"sub_courses"_s);
    return d;
}

JsonValue SubCourserDetails::toJson() const {
    ObjectWriter w;
    w.add("subscribers_count", subscribersCount).add("notes_count", notesCount).add("duration", duration);
    // Only an unset list is skipped, and it must be, since it cannot be dereferenced; a present
    // list of 0 sub-courses is still written.
    if (subCourses)
        w.add("sub_courses", *subCourses);
    return w.done();
}

} // namespace models::sub_courser_details
