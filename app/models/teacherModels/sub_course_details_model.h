#pragma once

#include "models/json_value.h"
#include "models/teacherModels/lectures.h"

#include <QList>
#include <QString>

#include <optional>

// The lectures of one of the teacher's sub-courses, with its counters.
namespace models::sub_course_details_model {

struct SubCourseDetailsModel {
    std::optional<qint64> subscribersCount;
    std::optional<qint64> notesCount;
    std::optional<QString> duration;
    std::optional<QList<lectures::Lectures>> lectures;

    static SubCourseDetailsModel fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::sub_course_details_model
