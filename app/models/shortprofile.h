/*
 * Declares a flat record of optional values with a static reader and a const writer for its JSON
 * form. A newly made record has all its fields empty, and an empty field stays distinct from a
 * stored zero or an empty text.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// The drawer header's summary of the signed-in user.
struct Shortprofile {
    std::optional<qint64> id;
    std::optional<qint64> profileCompleted;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phoneCode;
    std::optional<QString> phone;
    std::optional<QString> image;
    std::optional<qint64> coins;
    std::optional<qint64> profileCompletedPercentage;
    // A double, so it can carry a fraction that coins and toDebt cannot.
    std::optional<double> balance;
    std::optional<QString> status;
    std::optional<QString> color;
    std::optional<QString> googlePlay;
    std::optional<QString> appleStore;
    std::optional<qint64> toDebt;

    static Shortprofile fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
