#include "models/locked_courses.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::locked_courses {

LockedCourses LockedCourses::fromJson(const JsonValue& json) {
    ObjectReader r(json, "LockedCourses");
    LockedCourses l;
    l.courses = r.listOrNull<search::Course>("courses");
    l.amountToPay = r.integer("amount_to_pay");
    l.orderId = r.integer("order_id");
    return l;
}

JsonValue LockedCourses::toJson() const {
    ObjectWriter w;
    if (courses)
        w.add("courses", *courses);
    return w.add("amount_to_pay", amountToPay).add("order_id", orderId).done();
}

} // namespace models::locked_courses
