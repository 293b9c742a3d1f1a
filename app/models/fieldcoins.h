/*
 * Holds the coin amount for each optional profile field, with JSON conversions and a comparison.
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

// The coins offered for filling each optional profile field.
struct Fieldcoins {
    std::optional<qint64> image;
    std::optional<qint64> secondaryPhone;
    std::optional<qint64> birthday;
    std::optional<qint64> gender;
    std::optional<qint64> bio;
    std::optional<qint64> address;
    std::optional<qint64> email;

    static Fieldcoins fromJson(const JsonValue& json);
    JsonValue toJson() const;
    // A missing amount and an amount of 0 are different here, as an empty optional never equals
    // one that holds 0.
    bool operator==(const Fieldcoins&) const = default;
};

} // namespace models
