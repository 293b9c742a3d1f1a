/*
 * Reads four optional lists from one JSON object and writes back only those that are held. Courses
 * use one row type from the search models, and the other three lists share another.
 */
#include "models/subscriptions.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::subscriptions {

SubscriptionsModel SubscriptionsModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubscriptionsModel");
    SubscriptionsModel s;
    s.courses = r.listOrNull<search::Course>(u"courses"_s);
    s.subCourses = r.listOrNull<search::Lecture>(u"sub_courses"_s);
    s.services = r.listOrNull<search::Lecture>(u"services"_s);
    s.lectures = r.listOrNull<search::Lecture>(u"lectures"_s);
    return s;
}

JsonValue SubscriptionsModel::toJson() const {
    ObjectWriter w;
    // The check must come before the dereference, since reading an optional that holds nothing is
    // undefined. A held list with no rows still passes and writes its key.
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
