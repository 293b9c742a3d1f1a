/*
 * Holds one course as a plain value type whose members mirror the JSON keys. Nearly all of them
 * are optional, so a caller must test a member before it dereferences it.
 */
#pragma once

#include "models/cart_model.h"
#include "models/json_value.h"
#include "models/name_model.h"

#include <QList>
#include <QString>

#include <optional>

// One course of the teacher.
namespace models::courses {

struct Courses {
    std::optional<qint64> id;
    std::optional<QString> nameAr;
    std::optional<qint64> hasAttendance;
    std::optional<qint64> isApproved;
    std::optional<QString> attendancePrice;
    std::optional<QString> descriptionAr;
    Name name;
    Name description;
    std::optional<QString> price;
    // Raw JSON in an optional has two layers: first test that the optional is set, then look at
    // the kind of value inside.
    std::optional<JsonValue> priceAfterDiscount;
    std::optional<qint64> teacherId;
    std::optional<QString> introVideo;
    std::optional<JsonValue> whatsappLink;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> parentId;
    // The visibility that the teacher switches.
    std::optional<bool> active;
    std::optional<qint64> isFeatured;
    std::optional<qint64> isRecommended;
    std::optional<JsonValue> deletedAt;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    Name secondCategoryName;
    std::optional<qint64> subscribersCount;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;
    std::optional<bool> hasMedia;
    std::optional<QList<cart::Media>> media;

    static Courses fromJson(const JsonValue& json);
    JsonValue toJson() const;
    // The defaulted comparison covers all members, so each member type needs its own operator==. A
    // new member without one would delete this operator and break the comparisons of AllCourse and
    // HomeTeacher, which rely on it.
    friend bool operator==(const Courses&, const Courses&) = default;
};

} // namespace models::courses
