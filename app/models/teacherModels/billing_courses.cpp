/*
 * Converts a page of income per course between JSON and records, with Course handling one row and
 * BillingCourses the page around it. Both directions use the same key names, so a renamed key must
 * change in fromJson and toJson together.
 */
#include "models/teacherModels/billing_courses.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::billing_courses {

Course Course::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Course"));
    Course x;
    x.id = r.integer("id");
    x.name = r.textForm("name");
    x.secondCategoryName = r.text("second_category_name");
    x.total = r.text("total");
    x.paid = r.text("paid");
    return x;
}

JsonValue Course::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("second_category_name", secondCategoryName);
    w.add("total", total);
    w.add("paid", paid);
    return w.done();
}

// The list is a plain QList here, not an optional as in all_course, so callers can loop over it
// without testing it first.
BillingCourses BillingCourses::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("BillingCourses"));
    BillingCourses x;
    x.courses = r.list<Course>("courses");
    x.total = r.integer("total");
    return x;
}

JsonValue BillingCourses::toJson() const {
    ObjectWriter w;
    w.add("courses", courses);
    w.add("total", total);
    return w.done();
}

} // namespace models::billing_courses
