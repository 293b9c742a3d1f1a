/*
 * Converts one map location between JSON and a struct of optional fields, using the same four keys
 * both ways.
 */
#include "models/locations.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

Locations Locations::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Locations"));
    Locations x;
    x.id = r.integer("id");
    x.name = r.text("name");
    // The underscore avoids the C++ keyword; the key stays "long".
    x.long_ = r.text("long");
    x.lat = r.text("lat");
    return x;
}

JsonValue Locations::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("long", long_);
    w.add("lat", lat);
    return w.done();
}

} // namespace models
