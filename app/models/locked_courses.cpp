/*
 * Converts the locked courses and their order between JSON and a struct.
 */
#include "models/locked_courses.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::locked_courses {

LockedCourses LockedCourses::fromJson(const JsonValue& json) {
    ObjectReader r(json, "LockedCourses");
    LockedCourses l;
    l.courses = r.listOrNull<search::Course>(u"courses"_s);
    l.amountToPay = r.integer(u"amount_to_pay"_s);
    l.orderId = r.integer(u"order_id"_s);
    return l;
}

JsonValue LockedCourses::toJson() const {
    ObjectWriter w;
    // Tests presence, not length: an empty list is still written, while nullopt leaves the key
    // out. The other two are added unconditionally.
    if (courses)
        w.add("courses", *courses);
    return w.add("amount_to_pay", amountToPay).add("order_id", orderId).done();
}

} // namespace models::locked_courses
