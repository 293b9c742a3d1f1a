#include "models/favorite.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::favorite {

Favorite Favorite::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Favorite");
    Favorite f;
    f.courses = r.list<home::Course>("courses");
    f.teachers = r.list<search::Teacher>("teachers");
    f.lecture = r.list<course_details::SubCourseLecture>("lectures");
    f.subCourses = r.list<course_details::SubCourse>("sub_courses");
    return f;
}

JsonValue Favorite::toJson() const {
    return ObjectWriter()
        .add("courses", courses)
        .add("teachers", teachers)
        .add("lectures", lecture)
        .add("sub_courses", subCourses)
        .done();
}

} // namespace models::favorite
