/*
 * Reads and writes a teacher's search result, whose three lists are optional and independent of
 * each other.
 */
#include "models/teacherModels/search_teacher.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::search_teacher {

SearchTeacher SearchTeacher::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SearchTeacher");
    SearchTeacher s;
    s.courses = r.listOrNull<courses::Courses>(u"courses"_s);
    s.subCourses = r.listOrNull<sub_courses::SubCourses>(u"sub_courses"_s);
    s.lectures = r.listOrNull<lectures::Lectures>(u"lectures"_s);
    return s;
}

JsonValue SearchTeacher::toJson() const {
    // A list that the reply did not bring is left out.
    ObjectWriter w;
    // The guard is required, since dereferencing an empty optional is undefined. It tests presence
    // and not size: a list that is present with 0 entries still gets written.
    if (courses)
        w.add("courses", *courses);
    if (subCourses)
        w.add("sub_courses", *subCourses);
    if (lectures)
        w.add("lectures", *lectures);
    return w.done();
}

} // namespace models::search_teacher
