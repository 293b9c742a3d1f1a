/*
 * Pairs an optional list of home_teacher::ActiveClass cards with an optional total, so that an
 * unset list and an empty list are different values, for operator== as well.
 */
#pragma once

#include "models/json_value.h"
#include "models/teacherModels/home_teacher.h"

#include <QList>

#include <optional>

// One page of the teacher's paid classes.
namespace models::all_active_course {

struct AllActiveCourse {
    std::optional<QList<home_teacher::ActiveClass>> activeClasses;
    std::optional<qint64> total;

    static AllActiveCourse fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const AllActiveCourse&, const AllActiveCourse&) = default;
};

} // namespace models::all_active_course
