/*
 * Converts a flat JSON object into a Shortprofile and back. fromJson pulls the values out through
 * one ObjectReader, which is also given the record's name, and toJson hands the same fifteen keys
 * to an ObjectWriter. The key strings are the only link between the two directions, so a renamed
 * key has to change in both.
 */
#include "models/shortprofile.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

Shortprofile Shortprofile::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Shortprofile"));
    Shortprofile x;
    x.id = r.integer("id");
    x.profileCompleted = r.integer("profile_completed");
    x.firstName = r.text("first_name");
    x.lastName = r.text("last_name");
    x.phoneCode = r.text("phone_code");
    x.phone = r.text("phone");
    x.image = r.text("image");
    x.coins = r.integer("coins");
    x.profileCompletedPercentage = r.integer("profile_completed_percentage");
    // The one fractional value in the record, so it goes through realFromNumber; coins and toDebt
    // are read as whole numbers.
    x.balance = r.realFromNumber("balance");
    x.status = r.text("status");
    x.color = r.text("color");
    x.googlePlay = r.text("google_play");
    x.appleStore = r.text("apple_store");
    x.toDebt = r.integer("to_debt");
    return x;
}

JsonValue Shortprofile::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("to_debt", toDebt);
    w.add("google_play", googlePlay);
    w.add("apple_store", appleStore);
    w.add("profile_completed", profileCompleted);
    w.add("profile_completed_percentage", profileCompletedPercentage);
    w.add("first_name", firstName);
    w.add("last_name", lastName);
    w.add("phone_code", phoneCode);
    w.add("phone", phone);
    w.add("image", image);
    w.add("coins", coins);
    w.add("status", status);
    w.add("color", color);
    w.add("balance", balance);
    return w.done();
}

} // namespace models
