/*
 * Holds one user's profile as a plain value that fromJson fills and toJson writes. Most fields are
 * optional so that a missing value stays visible; the two flags on activation codes are plain
 * bools that fromJson sets.
 */
#pragma once

#include "models/json_value.h"
#include "models/media.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// A user's full profile. The activation codes and the device token are checked for kind but never kept; only
// whether a code was sent is.
struct User {
    std::optional<qint64> id;
    std::optional<qint64> roleId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> fatherName;
    std::optional<QString> phoneCode;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> secondaryPhoneCode;
    std::optional<QString> secondaryPhone;
    std::optional<QString> country;
    std::optional<QString> city;
    std::optional<QString> street;
    std::optional<QString> buildingNumber;
    std::optional<QString> birthday;
    std::optional<QString> gender;
    std::optional<QString> bio;
    std::optional<QString> job;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    // Neither flag has a default, so code that builds a User without fromJson must set both before
    // reading them.
    bool hasSecondaryActivationCode;
    bool hasEmailActivationCode;
    // A number, so an optional holding 0 still tests true; compare the value.
    std::optional<qint64> active;
    // The dates here, birthday included, stay as text; a caller that needs to compute with them
    // has to parse them first.
    std::optional<QString> lastLogin;
    std::optional<qint64> loginAttemps;
    std::optional<QString> deviceNumber;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<bool> hasMedia;
    // Empty means no list, which toJson shows by leaving the key out.
    std::optional<QList<media::Media>> media;
    std::optional<QString> image;

    static User fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
