#include "models/teacherModels/notification_teacher.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::notification_teacher {

NotificationTeacher NotificationTeacher::fromJson(const JsonValue& json) {
    ObjectReader r(json, "NotificationTeacher");
    NotificationTeacher n;
    n.courses = r.list<courses::Courses>("courses");
    n.subCourses = r.list<course_details::SubCourse>("sub_courses");
    n.classes = r.list<lectures::Lectures>("classes");
    n.students = r.list<students::StudentsClass>("students");
    return n;
}

JsonValue NotificationTeacher::toJson() const {
    return ObjectWriter()
        .add("courses", courses)
        .add("sub_courses", subCourses)
        .add("classes", classes)
        .add("students", students)
        .done();
}

} // namespace models::notification_teacher
