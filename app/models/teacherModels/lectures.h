/*
 * Holds one lecture as typed fields between the API's JSON and the teacher models; notification
 * recipients, search results and sub-course details each keep a list of it. Apart from the three
 * Name fields, every field is optional, so a value that was never set stays distinct from 0, false
 * or an empty text.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QString>

#include <optional>

// One lecture of the teacher (a class in the API's paths).
namespace models::lectures {

struct Lectures {
    std::optional<qint64> id;
    // The number of notes of the lecture.
    std::optional<qint64> notes;
    Name name;
    Name subCourseName;
    Name courseName;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    // Prices, the discount percentage and the creation and update times are held as text, so
    // convert them before calculating or comparing.
    std::optional<QString> price;
    std::optional<QString> nameAr;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<qint64> showOrder;
    std::optional<QString> priceAfterDiscount;
    std::optional<JsonValue> deletedAt;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> duration;
    std::optional<qint64> subscribersCount;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;

    static Lectures fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::lectures
