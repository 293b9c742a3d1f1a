#include "models/teacherModels/sub_courser_details.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::sub_courser_details {

SubCourserDetails SubCourserDetails::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourserDetails");
    SubCourserDetails d;
    d.subscribersCount = r.integer("subscribers_count");
    d.notesCount = r.integer("notes_count");
    d.duration = r.text("duration");
    d.subCourses = r.listOrNull<sub_courses::SubCourses>("sub_courses");
    return d;
}

JsonValue SubCourserDetails::toJson() const {
    ObjectWriter w;
    w.add("subscribers_count", subscribersCount).add("notes_count", notesCount).add("duration", duration);
    if (subCourses)
        w.add("sub_courses", *subCourses);
    return w.done();
}

} // namespace models::sub_courser_details
