#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::billing_courses {

// The income of one course.
struct Course {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> secondCategoryName;
    std::optional<QString> total;
    std::optional<QString> paid;

    static Course fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A page of the income per course.
struct BillingCourses {
    QList<Course> courses;
    std::optional<qint64> total;

    static BillingCourses fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::billing_courses
