/*
 * Reads a user's profile from JSON and writes it back, keeping secrets out of the record. fromJson
 * reduces the two activation codes to flags and runs the device token through a check without
 * storing it, so toJson has no secret of these to write. The output is not a full copy of the
 * record either: the flags and the image are not among its members.
 */
#include "models/user.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

namespace {
// Whether a secret text was sent; its value is checked for kind and dropped.
bool presentText(const ObjectReader& r, const QString& key) {
    // Only the yes or no leaves this function; the text itself goes away with the temporary
    // optional.
    return r.text(key).has_value();
}
} // namespace

User User::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("User"));
    User x;
    x.id = r.integer("id");
    x.roleId = r.integer("role_id");
    x.firstName = r.text("first_name");
    x.lastName = r.text("last_name");
    x.fatherName = r.text("father_name");
    x.phoneCode = r.text("phone_code");
    x.phone = r.text("phone");
    x.email = r.text("email");
    // Uses textOrEmpty, while the main phone code above uses text.
    x.secondaryPhoneCode = r.textOrEmpty("secondary_phone_code");
    x.secondaryPhone = r.text("secondary_phone");
    x.country = r.text("country");
    x.city = r.text("city");
    x.street = r.text("street");
    x.buildingNumber = r.text("building_number");
    x.birthday = r.text("birthday");
    x.gender = r.text("gender");
    x.bio = r.text("bio");
    x.job = r.text("job");
    x.firstCategoryId = r.integer("first_category_id");
    x.secondCategoryId = r.integer("second_category_id");
    x.thirdCategoryId = r.integer("third_category_id");
    // User gives its two flags no starting value, so both of these assignments are needed before
    // the record is returned.
    x.hasSecondaryActivationCode = presentText(r, "secondary_activation_code");
    x.hasEmailActivationCode = presentText(r, "email_activation_code");
    x.active = r.integer("active");
    x.lastLogin = r.text("last_login");
    // The key has this spelling in toJson as well; changing it in one place alone would lose the
    // number when written output is read again.
    x.loginAttemps = r.integer("login_attemps");
    // Called for its check alone: nothing is assigned, and User has no field for the token.
    r.testedText("device_token");
    x.deviceNumber = r.text("device_number");
    x.createdAt = r.text("created_at");
    x.updatedAt = r.text("updated_at");
    x.hasMedia = r.flag("has_media");
    x.media = r.listOrNull<media::Media>("media");
    x.image = r.text("image");
    return x;
}

JsonValue User::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("role_id", roleId);
    w.add("first_name", firstName);
    w.add("last_name", lastName);
    w.add("father_name", fatherName);
    w.add("phone_code", phoneCode);
    w.add("phone", phone);
    w.add("email", email);
    w.add("secondary_phone_code", secondaryPhoneCode);
    w.add("secondary_phone", secondaryPhone);
    w.add("country", country);
    w.add("city", city);
    w.add("street", street);
    w.add("building_number", buildingNumber);
    w.add("birthday", birthday);
    w.add("gender", gender);
    w.add("bio", bio);
    w.add("job", job);
    w.add("first_category_id", firstCategoryId);
    w.add("second_category_id", secondCategoryId);
    w.add("third_category_id", thirdCategoryId);
    w.add("active", active);
    w.add("last_login", lastLogin);
    w.add("login_attemps", loginAttemps);
    w.add("device_number", deviceNumber);
    w.add("created_at", createdAt);
    w.add("updated_at", updatedAt);
    w.add("has_media", hasMedia);
    // Without this test add would write "media": null for an empty optional. As it stands the key
    // is left out, while a list with no elements is still written as [].
    if (media)
        w.add("media", media);
    return w.done();
}

} // namespace models
