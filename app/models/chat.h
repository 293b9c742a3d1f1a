#pragma once

#include "models/chat_lecture.h"
#include "models/json_value.h"
#include "models/messages.h"

#include <QList>
#include <QString>

#include <optional>

namespace models::chat {

// One page of one conversation.
struct Chat {
    std::optional<QString> name;
    std::optional<QString> image;
    std::optional<QList<messages::Messages>> messages;
    // Messages of the whole conversation; the page loads more while it holds fewer.
    std::optional<qint64> total;
    chat_lecture::Lecture lecture;

    static Chat fromJson(const JsonValue& json);
    JsonValue toJson() const;

    friend bool operator==(const Chat&, const Chat&) = default;
};

} // namespace models::chat
