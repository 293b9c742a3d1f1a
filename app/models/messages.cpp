#include "models/messages.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::messages {

Messages Messages::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Messages");
    Messages m;
    m.id = r.integer("id");
    m.message = r.text("message");
    m.image = r.text("image");
    m.myMessage = r.integer("my_message");
    m.createdAt = r.text("created_at");
    m.readAt = r.text("read_at");
    m.pinned = r.integer("pinned");
    return m;
}

JsonValue Messages::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("message", message.value_or(QString()))
        .add("image", image)
        .add("my_message", myMessage)
        .add("created_at", createdAt)
        .add("read_at", readAt)
        .add("pinned", pinned)
        .done();
}

} // namespace models::messages
