#include "models/all_courses.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::all_courses {

AllCourses AllCourses::fromJson(const JsonValue& json) {
    ObjectReader r(json, "AllCourses");
    AllCourses a;
    a.cartCount = r.integer("cart_count");
    a.secondCategoryName = r.text("second_category_name");
    a.courses = r.list<home::Course>("courses");
    a.totalCourses = r.integer("total_courses");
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
