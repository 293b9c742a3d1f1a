/*
 * Three item records (course, sub-course, lecture) each carry a list of the same Subscribers
 * record, so code that shows a person works for any of them. Apart from the Name members the
 * fields are optional, which keeps a value that was not set distinct from 0, false or empty text.
 * JSON comes in through a static fromJson and goes out through a const toJson. The three shapes
 * look alike but differ in field types, so check the type before moving code from one to another.
 */
#pragma once

#include "models/cart_model.h"
#include "models/json_value.h"
#include "models/name_model.h"

#include <QList>
#include <QString>

#include <optional>

// Who subscribed to one of the teacher's courses, sub-courses or lectures.
namespace models::subscribers {

// One person, despite the plural: the lists in the records below hold one of these for each entry.
struct Subscribers {
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> servicesNumbers;
    // Code and number are separate texts, so a plus sign or a leading zero survives; join them
    // only for display.
    std::optional<QString> phoneCode;
    std::optional<QString> phone;
    // An ISO 8601 date-time that the subscribers page parses.
    std::optional<QString> date;
    // Empty while the subscription stands.
    std::optional<JsonValue> withdrawnAt;

    static Subscribers fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

struct SubscribersCourse {
    std::optional<qint64> id;
    // Plain text here, while the sub-course and the lecture hold a Name.
    std::optional<QString> name;
    Name description;
    std::optional<QString> price;
    // Raw JSON, where the two records below hold text, so look at the kind of value before using
    // it. An empty optional and one that holds a JSON null are different states here, though
    // ObjectWriter writes both as null.
    std::optional<JsonValue> priceAfterDiscount;
    std::optional<qint64> teacherId;
    std::optional<QString> introVideo;
    std::optional<JsonValue> whatsappLink;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    // A number, not a bool: an optional that holds 0 still tests true, so compare the value
    // itself.
    std::optional<qint64> isFeatured;
    std::optional<qint64> isRecommended;
    std::optional<JsonValue> deletedAt;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    Name secondCategoryName;
    // Stored apart from the list below; nothing in this record keeps the two in step.
    std::optional<qint64> subscribersCount;
    std::optional<QList<Subscribers>> subscribers;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;
    std::optional<bool> hasMedia;
    std::optional<QList<cart::Media>> media;

    static SubscribersCourse fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

struct SubscribersSubCourse {
    std::optional<qint64> id;
    Name name;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    // False for a service.
    std::optional<bool> isOnline;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<qint64> showOrder;
    Name description;
    std::optional<JsonValue> deletedAt;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    Name secondCategoryName;
    Name courseName;
    std::optional<qint64> subscribersCount;
    std::optional<QList<Subscribers>> subscribers;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;

    static SubscribersSubCourse fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

struct SubscribersLecture {
    std::optional<qint64> id;
    Name name;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    // A lecture can name both its course and its sub-course; the sub-course record has courseId
    // alone.
    std::optional<qint64> subCourseId;
    std::optional<QString> price;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<qint64> showOrder;
    std::optional<QString> priceAfterDiscount;
    Name description;
    std::optional<JsonValue> deletedAt;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    Name secondCategoryName;
    Name courseName;
    std::optional<qint64> subscribersCount;
    // No list and an empty list are different states, so test the optional before looping over it.
    std::optional<QList<Subscribers>> subscribers;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;

    static SubscribersLecture fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::subscribers
