/*
 * Turns the teacher's conversation list into records and back. AllChat::fromJson reads the
 * messages through Message::fromJson and then hands the same JSON object to LectureChat for the
 * lecture part. Both parts must succeed, since an exception from either one leaves no AllChat
 * behind.
 */
#include "models/teacherModels/all_chat.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::all_chat {

// Two rules are mixed here: message and read_at go through textOrEmpty, the other keys through the
// stricter Required helpers. The members are optional all the same, so the type alone doesn't show
// which keys a conversation must have.
Message Message::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Message");
    Message m;
    m.id = integerRequired(r, u"id"_s);
    m.studentId = integerRequired(r, u"student_id"_s);
    m.teacherId = integerRequired(r, u"teacher_id"_s);
    m.classId = integerRequired(r, u"class_id"_s);
    m.fromStudent = integerRequired(r, u"from_student"_s);
    m.message = r.textOrEmpty(u"message"_s);
    m.readAt = r.textOrEmpty(u"read_at"_s);
    m.createdAt = textRequired(r, u"created_at"_s);
    m.updatedAt = textRequired(r, u"updated_at"_s);
    m.studentFirstName = textRequired(r, u"student_first_name"_s);
    m.studentLastName = textRequired(r, u"student_last_name"_s);
    m.studentImage = textRequired(r, u"student_image"_s);
    m.messageCount = integerRequired(r, u"message_count"_s);
    return m;
}

JsonValue Message::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("student_id", studentId)
        .add("teacher_id", teacherId)
        .add("class_id", classId)
        .add("from_student", fromStudent)
        .add("message", message)
        .add("read_at", readAt)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("student_first_name", studentFirstName)
        .add("student_last_name", studentLastName)
        .add("student_image", studentImage)
        .add("message_count", messageCount)
        .done();
}

AllChat AllChat::fromJson(const JsonValue& json) {
    ObjectReader r(json, "AllChat");
    AllChat a;
    a.messages = r.list<Message>(u"messages"_s);
    // Only the lecture read is wrapped. A ReadError from it is thrown again under this reader's
    // record name, with path and reason unchanged: a path "lecture.id" stays "lecture.id" and
    // gains no prefix.
    try {
        a.lecture = chat_lecture::LectureChat::fromJson(json);
    } catch (const ReadError& e) {
        // The wrapper reads this same object, so its path is already ours.
        throw ReadError(r.record(), e.path(), e.reason());
    }
    return a;
}

JsonValue AllChat::toJson() const {
    return ObjectWriter().add("messages", messages).add("lecture", lecture).done();
}

} // namespace models::all_chat
