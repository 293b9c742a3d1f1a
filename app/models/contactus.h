/*
 * Declares the contact page's record: five optional texts and an optional list of locations, with
 * conversions from and to JSON.
 */
#pragma once

#include "models/json_value.h"
#include "models/locations.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// The contact page.
struct Contactus {
    std::optional<QString> email;
    std::optional<QString> website;
    std::optional<QString> phone1;
    std::optional<QString> phone2;
    std::optional<QString> phone3;
    // Optional as a whole, so that an absent list can be told from an empty one.
    std::optional<QList<Locations>> locations;

    static Contactus fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
