/*
 * Turns an active class held in memory into a JSON object; course_name has no field behind it and
 * is written from a default-constructed JsonValue.
 */
#include "models/active_class_rooms.h"

#include "models/write_rules.h"

namespace models {

JsonValue ActiveClassRooms::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("is_blocked", isBlocked)
        .add("price", price)
        .add("course_name", JsonValue())
        .add("qr_url", qrUrl)
        .add("sessions", sessions)
        .done();
}

} // namespace models
