/*
 * Converts one chat message between JSON and a plain struct. Reading goes through an ObjectReader,
 * whose integer and text readers leave a missing or null member unset and throw ReadError on any
 * other wrong kind; writing chains the members through an ObjectWriter.
 */
#include "models/messages.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::messages {

Messages Messages::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Messages");
    Messages m;
    m.id = r.integer(u"id"_s);
    m.message = r.text(u"message"_s);
    m.image = r.text(u"image"_s);
    m.myMessage = r.integer(u"my_message"_s);
    m.createdAt = r.text(u"created_at"_s);
    m.readAt = r.text(u"read_at"_s);
    m.pinned = r.integer(u"pinned"_s);
    return m;
}

// An unset message is handed over as an empty text, while the other members go to the writer as
// optionals.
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
