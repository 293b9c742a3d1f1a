/*
 * Writes one session row as JSON; an untouched new row passes room_id 0 and an unset id.
 */
#include "models/teacherModels/session_create.h"

#include "models/write_rules.h"

namespace models::session_create {

JsonValue SessionCreate::toJson() const {
    return ObjectWriter()
        .add("date", date)
        .add("from", from)
        .add("to", to)
        .add("id", id)
        .add("room_id", roomId)
        .done();
}

} // namespace models::session_create
