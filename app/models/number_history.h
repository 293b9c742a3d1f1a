#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// The phone numbers that signed in on this device.
struct NumberHistory {
    QStringList phoneNumbers;
    std::optional<QString> savedPassword;

    static NumberHistory fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
