/*
 * Converts the contact page's record between JSON and its struct, with the locations read through
 * the Locations record.
 */
#include "models/contactus.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

Contactus Contactus::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Contactus"));
    Contactus x;
    x.email = r.text("email");
    x.website = r.text("website");
    x.phone1 = r.text("phone1");
    x.phone2 = r.text("phone2");
    x.phone3 = r.text("phone3");
    x.locations = r.listOrNull<Locations>("locations");
    return x;
}

JsonValue Contactus::toJson() const {
    ObjectWriter w;
    w.add("email", email);
    w.add("website", website);
    w.add("phone1", phone1);
    w.add("phone2", phone2);
    w.add("phone3", phone3);
    // Missing locations leave the key out of the JSON, while a list that is there but empty is
    // still written.
    if (locations)
        w.add("locations", locations);
    return w.done();
}

} // namespace models
