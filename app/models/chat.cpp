#include "models/chat.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::chat {

Chat Chat::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Chat");
    Chat c;
    c.name = r.textOrEmpty("name");
    c.image = r.text("image");
    c.messages = r.listOrNull<messages::Messages>("messages");
    c.total = r.integer("total");
    c.lecture = r.recordOrEmpty<chat_lecture::Lecture>("lecture");
    return c;
}

JsonValue Chat::toJson() const {
    ObjectWriter w;
    w.add("name", name).add("image", image);
    if (messages)
        w.add("messages", *messages);
    return w.add("total", total).add("lecture", lecture).done();
}

} // namespace models::chat
