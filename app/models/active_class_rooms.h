#pragma once

#include "models/json_value.h"

#include <QList>
#include <QString>

#include <optional>

namespace models {

// The active class a student joins from the wallet. Nothing fills it; it has no reader.
struct ActiveClassRooms {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<JsonValue> price;
    std::optional<QString> qrUrl;
    std::optional<JsonValue> isBlocked;
    QList<JsonValue> sessions;

    JsonValue toJson() const;
};

} // namespace models
