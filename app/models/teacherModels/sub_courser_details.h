#pragma once

#include "models/json_value.h"
#include "models/teacherModels/sub_courses.h"

#include <QList>
#include <QString>

#include <optional>

// The terms and services of one of the teacher's courses, with the course's counters.
namespace models::sub_courser_details {

struct SubCourserDetails {
    std::optional<qint64> subscribersCount;
    std::optional<qint64> notesCount;
    std::optional<QString> duration;
    std::optional<QList<sub_courses::SubCourses>> subCourses;

    static SubCourserDetails fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::sub_courser_details
