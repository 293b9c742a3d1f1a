/*
 * Reads a page of a conversation, with its messages and lecture, and writes it again.
 */
#include "models/chat.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::chat {

Chat Chat::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Chat");
    Chat c;
    c.name = r.textOrEmpty(u"name"_s);
    c.image = r.text(u"image"_s);
    c.messages = r.listOrNull<messages::Messages>(u"messages"_s);
    c.total = r.integer(u"total"_s);
    c.lecture = r.recordOrEmpty<chat_lecture::Lecture>(u"lecture"_s);
    return c;
}

JsonValue Chat::toJson() const {
    ObjectWriter w;
    w.add("name", name).add("image", image);
    // Without a list the key messages is left out altogether, while an empty list is still passed
    // to the writer, so the two cases stay distinct.
    if (messages)
        w.add("messages", *messages);
    return w.add("total", total).add("lecture", lecture).done();
}

} // namespace models::chat
