/*
 * Converts the coin amounts of the profile fields between JSON and the struct, one integer per key
 * and the same seven keys each way.
 */
#include "models/fieldcoins.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

Fieldcoins Fieldcoins::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Fieldcoins"));
    Fieldcoins x;
    // Named after the profile field but holds a coin amount, not a picture; the same goes for the
    // members below.
    x.image = r.integer("image");
    x.secondaryPhone = r.integer("secondary_phone");
    x.birthday = r.integer("birthday");
    x.gender = r.integer("gender");
    x.bio = r.integer("bio");
    x.address = r.integer("address");
    x.email = r.integer("email");
    return x;
}

JsonValue Fieldcoins::toJson() const {
    ObjectWriter w;
    w.add("image", image);
    w.add("secondary_phone", secondaryPhone);
    w.add("birthday", birthday);
    w.add("gender", gender);
    w.add("bio", bio);
    w.add("address", address);
    w.add("email", email);
    return w.done();
}

} // namespace models
