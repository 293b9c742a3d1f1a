#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One sub-course of a course as the teacher side sees it: a term, or a service when not online.
namespace models::sub_courses {

struct SubCourses {
    std::optional<qint64> id;
    Name name;
    Name courseName;
    std::optional<QString> price;
    std::optional<QString> nameAr;
    std::optional<QString> descriptionAr;
    std::optional<qint64> hasAttendance;
    std::optional<QString> attendancePrice;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<bool> isOnline;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    Name description;
    std::optional<JsonValue> deletedAt;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    // The number of lectures, not a list.
    std::optional<qint64> lectures;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;

    static SubCourses fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::sub_courses
