/*
 * Converts checkout coupons and the students registered on them between JSON and structs.
 * MyCoupons reads its scalar members with readers that tolerate missing and null, then asks for
 * the nested list with Student as the element type. A member of the wrong kind throws ReadError,
 * so a half-read coupon never reaches the caller.
 */
#include "models/my_coupons.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::my_coupons {

Student Student::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Student"));
    Student x;
    x.firstName = r.text("first_name");
    x.lastName = r.text("last_name");
    return x;
}

JsonValue Student::toJson() const {
    ObjectWriter w;
    w.add("first_name", firstName);
    w.add("last_name", lastName);
    return w.done();
}

MyCoupons MyCoupons::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("MyCoupons"));
    MyCoupons x;
    x.id = r.integer("id");
    x.code = r.text("code");
    // The amount must arrive as a text: "5.000" is kept as it stands, while a bare number 5
    // throws.
    x.amount = r.text("amount");
    x.forFriends = r.integer("for_friends");
    x.isFixed = r.integer("is_fixed");
    x.registeredCount = r.integer("registered_count");
    x.studentsLeft = r.integer("students_left");
    x.students = r.listOrEmpty<Student>("students");
    return x;
}

JsonValue MyCoupons::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("code", code);
    w.add("amount", amount);
    w.add("for_friends", forFriends);
    w.add("is_fixed", isFixed);
    w.add("registered_count", registeredCount);
    return w.done();
}

} // namespace models::my_coupons
