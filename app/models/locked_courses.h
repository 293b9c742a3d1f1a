#pragma once

#include "models/json_value.h"
#include "models/search.h"

#include <QList>

#include <optional>

// Courses locked until an order bought with a friends' coupon is paid in full.
namespace models::locked_courses {

struct LockedCourses {
    std::optional<QList<search::Course>> courses;
    // A whole number.
    std::optional<qint64> amountToPay;
    // The order whose payment unlocks them.
    std::optional<qint64> orderId;

    static LockedCourses fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::locked_courses
