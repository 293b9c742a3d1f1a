/*
 * Converts a student between the API's JSON and StudentsClass. The two directions are deliberately
 * uneven: fromJson looks at some keys whose values it drops, and toJson writes only what the
 * struct holds. A student that is read and written again therefore does not reproduce the whole
 * reply, so do not use the written object as a full copy of it.
 */
#include "models/teacherModels/students.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::students {

StudentsClass StudentsClass::fromJson(const JsonValue& json) {
    ObjectReader r(json, "StudentsClass");
    StudentsClass s;
    s.id = r.integer(u"id"_s);
    s.roleId = r.integer(u"role_id"_s);
    s.firstName = r.text(u"first_name"_s);
    s.lastName = r.text(u"last_name"_s);
    s.fatherName = r.text(u"father_name"_s);
    s.phoneCode = r.text(u"phone_code"_s);
    s.phone = r.text(u"phone"_s);
    // Kept as a raw JsonValue, as are both secondary phone fields, bio, job and locale; code that
    // uses them must look at the value's type first.
    s.email = r.asIs(u"email"_s);
    s.secondaryPhoneCode = r.asIs(u"secondary_phone_code"_s);
    s.secondaryPhone = r.asIs(u"secondary_phone"_s);
    s.country = r.text(u"country"_s);
    s.city = r.text(u"city"_s);
    s.street = r.text(u"street"_s);
    s.buildingNumber = r.text(u"building_number"_s);
    s.gender = r.text(u"gender"_s);
    s.bio = r.asIs(u"bio"_s);
    s.job = r.asIs(u"job"_s);
    s.firstCategoryId = r.integer(u"first_category_id"_s);
    s.secondCategoryId = r.integer(u"second_category_id"_s);
    s.thirdCategoryId = r.integer(u"third_category_id"_s);
    // "secondary_activation_code" and "email_activation_code" take any value: nothing to check.
    s.active = r.integer(u"active"_s);
    (void)realFromTextForm(r, u"balance"_s);
    s.coins = r.integer(u"coins"_s);
    s.lastLogin = r.dateTime(u"last_login"_s);
    // The result is not stored, and the struct has no member for it. The key must keep this exact
    // spelling, because other letters would look up another key.
    r.testedInteger(u"login_attemps"_s);
    s.notificationCount = r.integer(u"notification_count"_s);
    s.isFeatured = r.integer(u"is_featured"_s);
    // Called without keeping a result, as for the login attempts; storing it would bring the token
    // into the model and within reach of toJson.
    r.testedText(u"device_token"_s);
    s.locale = r.asIs(u"locale"_s);
    s.deviceNumber = r.text(u"device_number"_s);
    s.createdAt = r.dateTime(u"created_at"_s);
    s.updatedAt = r.dateTime(u"updated_at"_s);
    // Read with flag into a bool, unlike is_featured and active above, which stay integers.
    s.hasMedia = r.flag(u"has_media"_s);
    s.media = r.list<cart::Media>(u"media"_s);
    return s;
}

// Birthday is passed on here although fromJson does not set it, so it has a value only if other
// code assigned one. The balance, login attempts and device token have no line here because no
// member holds them.
JsonValue StudentsClass::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("role_id", roleId)
        .add("first_name", firstName)
        .add("last_name", lastName)
        .add("father_name", fatherName)
        .add("phone_code", phoneCode)
        .add("phone", phone)
        .add("email", email)
        .add("secondary_phone_code", secondaryPhoneCode)
        .add("secondary_phone", secondaryPhone)
        .add("country", country)
        .add("city", city)
        .add("street", street)
        .add("building_number", buildingNumber)
        .add("birthday", birthday)
        .add("gender", gender)
        .add("bio", bio)
        .add("job", job)
        .add("first_category_id", firstCategoryId)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("active", active)
        .add("coins", coins)
        .add("last_login", lastLogin)
        .add("notification_count", notificationCount)
        .add("is_featured", isFeatured)
        .add("locale", locale)
        .add("device_number", deviceNumber)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("has_media", hasMedia)
        .add("media", media)
        .done();
}

} // namespace models::students
