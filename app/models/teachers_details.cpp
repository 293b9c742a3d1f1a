/*
 * Converts a teacher's page, with its categories, courses and media, between JSON and records.
 * TeachersDetails::fromJson reads the nested lists through the reader's list template, and toJson
 * hands each list to writeValue, which calls the toJson of each element in list order. Reading
 * order and writing order differ in places; only the order of the add calls shapes the output.
 */
#include "models/teachers_details.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::teachers_details {

SecondCategory SecondCategory::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SecondCategory");
    SecondCategory s;
    s.name = r.name(u"name"_s);
    s.year = r.integer(u"year"_s);
    s.id = r.integer(u"id"_s);
    s.secondCategoryId = r.integer(u"second_category_id"_s);
    s.image = r.text(u"image"_s);
    return s;
}

JsonValue SecondCategory::toJson() const {
    // Image stands before the ids, unlike in fromJson. With only year set to 2, the members after
    // name are "year": 2, then image, id and second_category_id, each null.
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
    m.id = r.integer(u"id"_s);
    // Read with textForm, where the other texts of this record use text; keep the two rules apart
    // when editing.
    m.name = r.textForm(u"name"_s);
    m.url = r.text(u"url"_s);
    m.thumb = r.text(u"thumb"_s);
    m.icon = r.text(u"icon"_s);
    m.formatedSize = r.text(u"formated_size"_s);
    return m;
}

// The braces fill home::Media by position. Five of the six values have the same type, so swapping
// two of them, say url and thumb, would still compile and write each under the other's key.
JsonValue Media::toJson() const {
    // One writer serves every media record with these six fields.
    return home::Media{id, name, url, thumb, icon, formatedSize}.toJson();
}

TeachersDetails TeachersDetails::fromJson(const JsonValue& json) {
    ObjectReader r(json, "TeachersDetails");
    TeachersDetails t;
    t.phoneCode = r.text(u"phone_code"_s);
    t.phone = r.text(u"phone"_s);
    t.id = r.integer(u"id"_s);
    t.roleId = r.integer(u"role_id"_s);
    t.firstName = r.text(u"first_name"_s);
    t.lastName = r.text(u"last_name"_s);
    t.image = r.text(u"image"_s);
    t.bio = r.text(u"bio"_s);
    // Follows textOrEmpty, not the text rule of the fields around it.
    t.job = r.textOrEmpty(u"job"_s);
    t.active = r.integer(u"active"_s);
    t.isFollowing = r.integer(u"is_following"_s);
    t.followers = r.integer(u"followers"_s);
    t.coursesCount = r.integer(u"courses_count"_s);
    // The three lists are plain QLists with no optional around them, so the record cannot tell a
    // missing list from an empty one.
    t.secondCategory = r.list<SecondCategory>(u"second_category"_s);
    t.courses = r.list<home::Course>(u"courses"_s);
    t.totalCourses = r.integer(u"total_courses"_s);
    t.hasMedia = r.flag(u"has_media"_s);
    t.media = r.list<Media>(u"media"_s);
    return t;
}

JsonValue TeachersDetails::toJson() const {
    // An optional without a value still gets its key, with null. An empty list is written as [],
    // since writeValue builds an array whatever the length.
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
