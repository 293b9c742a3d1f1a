#pragma once

#include "models/course_details.h"
#include "models/json_value.h"
#include "models/teacherModels/courses.h"
#include "models/teacherModels/lectures.h"
#include "models/teacherModels/students.h"

#include <QList>

// The recipients a teacher may pick for a notification.
namespace models::notification_teacher {

struct NotificationTeacher {
    QList<courses::Courses> courses;
    QList<course_details::SubCourse> subCourses;
    // The teacher's lectures.
    QList<lectures::Lectures> classes;
    QList<students::StudentsClass> students;

    static NotificationTeacher fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::notification_teacher
