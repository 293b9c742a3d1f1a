/*
 * Converts one country, an id and its English and Arabic names, between JSON and the struct.
 */
#include "models/countries.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

Country Country::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Country"));
    Country x;
    // Both names get empty text, not an empty optional, when missing.
    x.en = r.textOrEmpty("en");
    x.ar = r.textOrEmpty("ar");
    x.id = r.integer("id");
    return x;
}

JsonValue Country::toJson() const {
    ObjectWriter w;
    w.add("en", en);
    w.add("ar", ar);
    w.add("id", id);
    return w.done();
}

} // namespace models
