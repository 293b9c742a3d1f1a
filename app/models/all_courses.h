#pragma once

#include "models/home.h"
#include "models/json_value.h"

#include <QList>
#include <QString>

#include <optional>

// One page of the course list with the number of all its courses.
namespace models::all_courses {

struct AllCourses {
    std::optional<qint64> cartCount;
    std::optional<QString> secondCategoryName;
    QList<home::Course> courses;
    std::optional<qint64> totalCourses;

    static AllCourses fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::all_courses
