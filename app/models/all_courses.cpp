/*
 * Carries one page of courses between the server's JSON and a struct, using the same four keys in
 * both directions.
 */
#include "models/all_courses.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::all_courses {

AllCourses AllCourses::fromJson(const JsonValue& json) {
    ObjectReader r(json, "AllCourses");
    AllCourses a;
    a.cartCount = r.integer(u"cart_count"_s);
    a.secondCategoryName = r.text(u"second_category_name"_s);
    // The elements are built as home::Course, so a change to that model's keys changes what this
    // page reads and writes.
    a.courses = r.list<home::Course>(u"courses"_s);
    a.totalCourses = r.integer(u"total_courses"_s);
    return a;
}

JsonValue AllCourses::toJson() const {
    return ObjectWriter()
        .add("cart_count", cartCount)
        .add("second_category_name", secondCategoryName)
        .add("courses", courses)
        .add("total_courses", totalCourses)
        .done();
}

} // namespace models::all_courses
