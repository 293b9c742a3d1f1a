#pragma once

#include "models/json_value.h"

#include <QList>
#include <QString>

#include <optional>

// The student's notification history, as two groups.
namespace models::notification {

struct NotificationData {
    // As the server formats it.
    std::optional<QString> date;
    std::optional<QString> message;
    // The sender.
    std::optional<QString> from;

    static NotificationData fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

struct Notification {
    std::optional<QList<NotificationData>> newItems;
    std::optional<QList<NotificationData>> recent;

    static Notification fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::notification
