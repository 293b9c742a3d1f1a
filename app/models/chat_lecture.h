/*
 * Holds one lecture as plain values, with a pair of JSON conversions on each struct; LectureChat
 * only wraps a Lecture. Most fields are optional, so that a value that was not given stays apart
 * from 0, false or empty text.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The lecture a conversation belongs to.
namespace models::chat_lecture {

struct Lecture {
    std::optional<qint64> id;
    Name name;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    std::optional<QString> price;
    // Held as raw JSON, as are description and deletedAt, so no kind is fixed for it here.
    std::optional<JsonValue> parentId;
    std::optional<bool> active;
    std::optional<qint64> showOrder;
    std::optional<QString> priceAfterDiscount;
    std::optional<JsonValue> description;
    std::optional<JsonValue> deletedAt;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    Name courseName;
    Name subCourseName;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;
    QList<JsonValue> customFields;
    std::optional<qint64> isBlocked;
    std::optional<qint64> isLocked;

    static Lecture fromJson(const JsonValue& json);
    JsonValue toJson() const;

    // Compares every field, the raw JSON ones included; LectureChat declares no such operator.
    friend bool operator==(const Lecture&, const Lecture&) = default;
};

// A wrapper of one lecture.
struct LectureChat {
    Lecture lecture;

    static LectureChat fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::chat_lecture
