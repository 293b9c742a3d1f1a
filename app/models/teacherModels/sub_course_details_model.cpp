#include "models/teacherModels/sub_course_details_model.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::sub_course_details_model {

SubCourseDetailsModel SubCourseDetailsModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourseDetailsModel");
    SubCourseDetailsModel d;
    d.subscribersCount = r.integer("subscribers_count");
    d.notesCount = r.integer("notes_count");
    d.duration = r.text("duration");
    d.lectures = r.listOrNull<lectures::Lectures>("lectures");
    return d;
}

JsonValue SubCourseDetailsModel::toJson() const {
    ObjectWriter w;
    w.add("subscribers_count", subscribersCount).add("notes_count", notesCount).add("duration", duration);
    if (lectures)
        w.add("lectures", *lectures);
    return w.done();
}

} // namespace models::sub_course_details_model
