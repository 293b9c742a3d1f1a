#pragma once

#include "models/json_value.h"
#include "models/teacherModels/courses.h"
#include "models/teacherModels/lectures.h"
#include "models/teacherModels/sub_courses.h"

#include <QList>

#include <optional>

// What a teacher's search found among his own courses, sub-courses and lectures.
namespace models::search_teacher {

struct SearchTeacher {
    std::optional<QList<courses::Courses>> courses;
    std::optional<QList<sub_courses::SubCourses>> subCourses;
    std::optional<QList<lectures::Lectures>> lectures;

    static SearchTeacher fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::search_teacher
