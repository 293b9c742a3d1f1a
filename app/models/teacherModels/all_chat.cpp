#include "models/teacherModels/all_chat.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::all_chat {

Message Message::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Message");
    Message m;
    m.id = integerRequired(r, "id");
    m.studentId = integerRequired(r, "student_id");
    m.teacherId = integerRequired(r, "teacher_id");
    m.classId = integerRequired(r, "class_id");
    m.fromStudent = integerRequired(r, "from_student");
    m.message = r.textOrEmpty("message");
    m.readAt = r.textOrEmpty("read_at");
    m.createdAt = textRequired(r, "created_at");
    m.updatedAt = textRequired(r, "updated_at");
    m.studentFirstName = textRequired(r, "student_first_name");
    m.studentLastName = textRequired(r, "student_last_name");
    m.studentImage = textRequired(r, "student_image");
    m.messageCount = integerRequired(r, "message_count");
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
    a.messages = r.list<Message>("messages");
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
