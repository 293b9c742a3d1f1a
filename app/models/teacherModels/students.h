#pragma once

#include "models/cart_model.h"
#include "models/json_value.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace models::students {

// Another student, offered to the teacher as the target of a notification. The reply also carries
// the student's activation codes, device token, wallet balance and login attempts: the reader checks
// them but keeps none, so no page, writer or log can show them.
struct StudentsClass {
    std::optional<qint64> id;
    std::optional<qint64> roleId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> fatherName;
    std::optional<QString> phoneCode;
    std::optional<QString> phone;
    std::optional<JsonValue> email;
    std::optional<JsonValue> secondaryPhoneCode;
    std::optional<JsonValue> secondaryPhone;
    std::optional<QString> country;
    std::optional<QString> city;
    std::optional<QString> street;
    std::optional<QString> buildingNumber;
    // Never filled by the reader.
    std::optional<QString> birthday;
    std::optional<QString> gender;
    std::optional<JsonValue> bio;
    std::optional<JsonValue> job;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> active;
    std::optional<qint64> coins;
    std::optional<QDateTime> lastLogin;
    std::optional<qint64> notificationCount;
    std::optional<qint64> isFeatured;
    std::optional<JsonValue> locale;
    std::optional<QString> deviceNumber;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<bool> hasMedia;
    QList<cart::Media> media;

    static StudentsClass fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::students
