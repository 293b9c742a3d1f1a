#include "models/teachers_details.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::teachers_details {

SecondCategory SecondCategory::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SecondCategory");
    SecondCategory s;
    s.name = r.name("name");
    s.year = r.integer("year");
    s.id = r.integer("id");
    s.secondCategoryId = r.integer("second_category_id");
    s.image = r.text("image");
    return s;
}

JsonValue SecondCategory::toJson() const {
    return ObjectWriter()
        .add("name", name)
        .add("year", year)
        .add("image", image)
        .add("id", id)
        .add("second_category_id", secondCategoryId)
        .done();
}

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Media");
    Media m;
    m.id = r.integer("id");
    m.name = r.textForm("name");
    m.url = r.text("url");
    m.thumb = r.text("thumb");
    m.icon = r.text("icon");
    m.formatedSize = r.text("formated_size");
    return m;
}

JsonValue Media::toJson() const {
    // One writer serves every media record with these six fields.
    return home::Media{id, name, url, thumb, icon, formatedSize}.toJson();
}

TeachersDetails TeachersDetails::fromJson(const JsonValue& json) {
    ObjectReader r(json, "TeachersDetails");
    TeachersDetails t;
    t.phoneCode = r.text("phone_code");
    t.phone = r.text("phone");
    t.id = r.integer("id");
    t.roleId = r.integer("role_id");
    t.firstName = r.text("first_name");
    t.lastName = r.text("last_name");
    t.image = r.text("image");
    t.bio = r.text("bio");
    t.job = r.textOrEmpty("job");
    t.active = r.integer("active");
    t.isFollowing = r.integer("is_following");
    t.followers = r.integer("followers");
    t.coursesCount = r.integer("courses_count");
    t.secondCategory = r.list<SecondCategory>("second_category");
    t.courses = r.list<home::Course>("courses");
    t.totalCourses = r.integer("total_courses");
    t.hasMedia = r.flag("has_media");
    t.media = r.list<Media>("media");
    return t;
}

JsonValue TeachersDetails::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("image", image)
        .add("phone", phone)
        .add("phone_code", phoneCode)
        .add("role_id", roleId)
        .add("first_name", firstName)
        .add("last_name", lastName)
        .add("bio", bio)
        .add("job", job)
        .add("active", active)
        .add("is_following", isFollowing)
        .add("followers", followers)
        .add("courses_count", coursesCount)
        .add("second_category", secondCategory)
        .add("courses", courses)
        .add("total_courses", totalCourses)
        .add("has_media", hasMedia)
        .add("media", media)
        .done();
}

} // namespace models::teachers_details
