/*
 * Converts a coin balance and the value of a coin between JSON and a struct, keeping the value as
 * text whether it arrived as a number or a text.
 */
#include "models/mycoins.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

Mycoins Mycoins::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Mycoins"));
    Mycoins x;
    x.coins = r.integer("coins");
    // The value is tested first because textForm turns a missing or null member into the text
    // "null". A real 2.0 gives "2.0", an integer 2 gives "2".
    x.coinToDinar = r.value(u"coin_to_dinar") ? r.textForm("coin_to_dinar") : QStringLiteral("0.0");
    return x;
}

JsonValue Mycoins::toJson() const {
    ObjectWriter w;
    w.add("coins", coins);
    w.add("coin_to_dinar", coinToDinar);
    return w.done();
}

} // namespace models
