#include "models/teacherModels/all_course.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::all_course {

AllCourse AllCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "AllCourse");
    AllCourse a;
    a.courses = r.listOrNull<courses::Courses>("courses");
    a.totalCourses = r.integer("total_courses");
    return a;
}

JsonValue AllCourse::toJson() const {
    ObjectWriter w;
    if (courses)
        w.add("courses", *courses);
    return w.add("total_courses", totalCourses).done();
}

} // namespace models::all_course
