#pragma once

#include "models/json_value.h"

#include <QDateTime>

#include <optional>

namespace models::session_create {

// One session row of the paid-class form; the form builds it, nothing reads it from JSON.
struct SessionCreate {
    std::optional<QDateTime> date;
    // Only the time of day of `from` and `to` counts.
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    // 0 for a new row.
    std::optional<qint64> roomId = 0;
    // Empty for a session not yet created on the server.
    std::optional<qint64> id;

    JsonValue toJson() const;
};

} // namespace models::session_create
