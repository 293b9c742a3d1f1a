/*
 * Converts the student's favourites, four lists of records borrowed from other pages, between JSON
 * and the struct.
 */
#include "models/favorite.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::favorite {

Favorite Favorite::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Favorite");
    Favorite f;
    f.courses = r.list<home::Course>(u"courses"_s);
    f.teachers = r.list<search::Teacher>(u"teachers"_s);
    // The member is called lecture but the key is lectures, here and in toJson.
    f.lecture = r.list<course_details::SubCourseLecture>(u"lectures"_s);
    // Each term must carry a numeric attendance_price, as SubCourse::fromJson demands.
    f.subCourses = r.list<course_details::SubCourse>(u"sub_courses"_s);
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
