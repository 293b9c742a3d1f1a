/*
 * Reads a page of courses with the overall count and writes both back. The count is taken from the
 * input and not compared with the list, so a page of 10 courses may carry a total of 45.
 */
#include "models/teacherModels/all_course.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::all_course {

AllCourse AllCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "AllCourse");
    AllCourse a;
    a.courses = r.listOrNull<courses::Courses>(u"courses"_s);
    a.totalCourses = r.integer(u"total_courses"_s);
    return a;
}

JsonValue AllCourse::toJson() const {
    ObjectWriter w;
    if (courses)
        w.add("courses", *courses);
    return w.add("total_courses", totalCourses).done();
}

} // namespace models::all_course
