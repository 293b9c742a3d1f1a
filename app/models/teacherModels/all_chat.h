#pragma once

#include "models/chat_lecture.h"
#include "models/json_value.h"

#include <QList>
#include <QString>

#include <optional>

// The teacher's conversations of one lecture.
namespace models::all_chat {

// One conversation, described by its last message.
struct Message {
    std::optional<qint64> id;
    std::optional<qint64> studentId;
    std::optional<qint64> teacherId;
    std::optional<qint64> classId;
    std::optional<qint64> fromStudent;
    std::optional<QString> message;
    std::optional<QString> readAt;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> studentFirstName;
    std::optional<QString> studentLastName;
    std::optional<QString> studentImage;
    std::optional<qint64> messageCount;

    static Message fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

struct AllChat {
    QList<Message> messages;
    // Read from the same object as the messages: its "lecture" stands beside them.
    chat_lecture::LectureChat lecture;

    static AllChat fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::all_chat
