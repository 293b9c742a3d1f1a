#include "models/subscriptions.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::subscriptions {

SubscriptionsModel SubscriptionsModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubscriptionsModel");
    SubscriptionsModel s;
    s.courses = r.listOrNull<search::Course>("courses");
    s.subCourses = r.listOrNull<search::Lecture>("sub_courses");
    s.services = r.listOrNull<search::Lecture>("services");
    s.lectures = r.listOrNull<search::Lecture>("lectures");
    return s;
}

JsonValue SubscriptionsModel::toJson() const {
    ObjectWriter w;
    if (courses)
        w.add("courses", *courses);
    if (subCourses)
        w.add("sub_courses", *subCourses);
    if (services)
        w.add("services", *services);
    if (lectures)
        w.add("lectures", *lectures);
    return w.done();
}

} // namespace models::subscriptions
