#include "models/teacherModels/students.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::students {

StudentsClass StudentsClass::fromJson(const JsonValue& json) {
    ObjectReader r(json, "StudentsClass");
    StudentsClass s;
    s.id = r.integer("id");
    s.roleId = r.integer("role_id");
    s.firstName = r.text("first_name");
    s.lastName = r.text("last_name");
    s.fatherName = r.text("father_name");
    s.phoneCode = r.text("phone_code");
    s.phone = r.text("phone");
    s.email = r.asIs("email");
    s.secondaryPhoneCode = r.asIs("secondary_phone_code");
    s.secondaryPhone = r.asIs("secondary_phone");
    s.country = r.text("country");
    s.city = r.text("city");
    s.street = r.text("street");
    s.buildingNumber = r.text("building_number");
    s.gender = r.text("gender");
    s.bio = r.asIs("bio");
    s.job = r.asIs("job");
    s.firstCategoryId = r.integer("first_category_id");
    s.secondCategoryId = r.integer("second_category_id");
    s.thirdCategoryId = r.integer("third_category_id");
    // "secondary_activation_code" and "email_activation_code" take any value: nothing to check.
    s.active = r.integer("active");
    (void)realFromTextForm(r, "balance");
    s.coins = r.integer("coins");
    s.lastLogin = r.dateTime("last_login");
    r.testedInteger("login_attemps");
    s.notificationCount = r.integer("notification_count");
    s.isFeatured = r.integer("is_featured");
    r.testedText("device_token");
    s.locale = r.asIs("locale");
    s.deviceNumber = r.text("device_number");
    s.createdAt = r.dateTime("created_at");
    s.updatedAt = r.dateTime("updated_at");
    s.hasMedia = r.flag("has_media");
    s.media = r.list<cart::Media>("media");
    return s;
}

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
