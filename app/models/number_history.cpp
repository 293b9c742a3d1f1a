/*
 * Converts a list of phone numbers and a password text between JSON and a struct.
 */
#include "models/number_history.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

NumberHistory NumberHistory::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("NumberHistory"));
    NumberHistory x;
    // The list is required: a missing or null member throws, as does an element that is not a
    // text.
    x.phoneNumbers = r.textList("phone_numbers");
    // Missing or null yields the text "null", so the optional is set after every read.
    x.savedPassword = r.textForm("saved_password");
    return x;
}

JsonValue NumberHistory::toJson() const {
    ObjectWriter w;
    w.add("phone_numbers", phoneNumbers);
    w.add("saved_password", savedPassword);
    return w.done();
}

} // namespace models
