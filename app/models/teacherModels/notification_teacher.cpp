/*
 * Turns the lists of possible notification recipients from JSON into typed models and back, with
 * the same four keys in both directions.
 */
#include "models/teacherModels/notification_teacher.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::notification_teacher {

NotificationTeacher NotificationTeacher::fromJson(const JsonValue& json) {
    ObjectReader r(json, "NotificationTeacher");
    NotificationTeacher n;
    n.courses = r.list<courses::Courses>(u"courses"_s);
    n.subCourses = r.list<course_details::SubCourse>(u"sub_courses"_s);
    n.classes = r.list<lectures::Lectures>(u"classes"_s);
    n.students = r.list<students::StudentsClass>(u"students"_s);
    return n;
}

// The lists are plain QLists rather than optionals, so all four go to the writer without a guard,
// even when they hold nothing.
JsonValue NotificationTeacher::toJson() const {
    return ObjectWriter()
        .add("courses", courses)
        .add("sub_courses", subCourses)
        .add("classes", classes)
        .add("students", students)
        .done();
}

} // namespace models::notification_teacher
