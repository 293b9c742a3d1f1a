#pragma once

#include "models/json_value.h"
#include "models/teacherModels/courses.h"

#include <QList>

#include <optional>

// One page of the teacher's courses, with the number of all of them.
namespace models::all_course {

struct AllCourse {
    std::optional<QList<courses::Courses>> courses;
    std::optional<qint64> totalCourses;

    static AllCourse fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const AllCourse&, const AllCourse&) = default;
};

} // namespace models::all_course
