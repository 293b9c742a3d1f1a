#pragma once

#include "models/json_value.h"

#include <QString>

#include <optional>

namespace models::messages {

// One message of a conversation.
struct Messages {
    std::optional<qint64> id;
    std::optional<QString> message;
    // The sender's picture.
    std::optional<QString> image;
    // 1 when the signed-in user sent it.
    std::optional<qint64> myMessage;
    // An ISO 8601 date-time that the chat page parses.
    std::optional<QString> createdAt;
    // As the server formats it.
    std::optional<QString> readAt;
    std::optional<qint64> pinned;

    static Messages fromJson(const JsonValue& json);
    JsonValue toJson() const;

    friend bool operator==(const Messages&, const Messages&) = default;
};

} // namespace models::messages
