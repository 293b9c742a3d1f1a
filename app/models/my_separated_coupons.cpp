/*
 * Converts a coupons page, split into own and friends' coupons, between JSON and structs.
 * MySeparatedCoupons is the root: it requests both lists, FriendsCoupons requests its Students in
 * turn, and each level opens its own ObjectReader. The levels differ in how they treat absence,
 * since some members stay unset while others take a zero or an empty text. A wrong kind at any of
 * these levels throws ReadError.
 */
#include "models/my_separated_coupons.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

Coupons Coupons::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Coupons"));
    Coupons x;
    x.id = r.integer("id");
    x.code = r.text("code");
    x.amount = r.text("amount");
    x.forFriends = r.integer("for_friends");
    // The expiry stays a text and is not parsed, so a malformed date passes here and first shows
    // where the text is used.
    x.expiresAt = r.text("expires_at");
    return x;
}

JsonValue Coupons::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("code", code);
    w.add("amount", amount);
    w.add("for_friends", forFriends);
    w.add("expires_at", expiresAt);
    return w.done();
}

Students Students::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Students"));
    Students x;
    x.firstName = r.text("first_name");
    x.lastName = r.text("last_name");
    x.image = r.text("image");
    x.isWithdrawn = r.integer("is_withdrawn");
    return x;
}

JsonValue Students::toJson() const {
    ObjectWriter w;
    w.add("first_name", firstName);
    w.add("last_name", lastName);
    w.add("image", image);
    w.add("is_withdrawn", isWithdrawn);
    return w.done();
}

FriendsCoupons FriendsCoupons::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("FriendsCoupons"));
    FriendsCoupons x;
    x.id = r.integer("id");
    x.code = r.text("code");
    x.amount = r.text("amount");
    x.forFriends = r.integer("for_friends");
    x.studentsLeft = r.integer("students_left");
    // Missing or null becomes 0 here, so cartCount is set after every successful read; the page's
    // own cart_count below stays unset in the same case.
    x.cartCount = r.integerOrZero("cart_count");
    // Must arrive as a text despite its name: "3" is accepted and the number 3 throws. Missing or
    // null becomes an empty text.
    x.studentsNumber = r.textOrEmpty("students_number");
    x.students = r.listOrEmpty<Students>("students");
    return x;
}

JsonValue FriendsCoupons::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("code", code);
    w.add("amount", amount);
    w.add("for_friends", forFriends);
    w.add("students_left", studentsLeft);
    w.add("cart_count", cartCount);
    w.add("students_number", studentsNumber);
    w.add("students", students);
    return w.done();
}

MySeparatedCoupons MySeparatedCoupons::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("MySeparatedCoupons"));
    MySeparatedCoupons x;
    x.coupons = r.listOrNull<Coupons>("coupons");
    x.friendsCoupons = r.listOrNull<FriendsCoupons>("friends_coupons");
    x.cartCount = r.integer("cart_count");
    return x;
}

JsonValue MySeparatedCoupons::toJson() const {
    ObjectWriter w;
    // An unset list is left out of the object altogether. The test is on the optional, not on the
    // length, so a list that is set but empty is still written.
    if (coupons)
        w.add("coupons", coupons);
    if (friendsCoupons)
        w.add("friends_coupons", friendsCoupons);
    w.add("cart_count", cartCount);
    return w.done();
}

} // namespace models
