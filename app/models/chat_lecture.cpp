/*
 * Converts the lecture that a chat is about between JSON and a struct, and also a small wrapper
 * that holds such a lecture. Chat uses the Lecture type for its own lecture key, so a change to
 * the keys here changes the JSON of a conversation too.
 */
#include "models/chat_lecture.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::chat_lecture {

// Reads the same 24 keys that toJson writes, in the same order. A key added here needs a line
// there too, or its value is lost when the lecture is written.
Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lecture");
    Lecture l;
    l.id = r.integer(u"id"_s);
    l.name = r.name(u"name"_s);
    l.firstCategoryId = r.integer(u"first_category_id"_s);
    l.secondCategoryId = r.integer(u"second_category_id"_s);
    l.thirdCategoryId = r.integer(u"third_category_id"_s);
    l.semesterId = r.integer(u"semester_id"_s);
    l.courseId = r.integer(u"course_id"_s);
    l.subCourseId = r.integer(u"sub_course_id"_s);
    l.price = r.text(u"price"_s);
    // Taken with asIs, as are description and deleted_at below, so this code does not settle what
    // kind of JSON value they hold; callers have to find out before using them.
    l.parentId = r.asIs(u"parent_id"_s);
    l.active = r.flag(u"active"_s);
    l.showOrder = r.integer(u"show_order"_s);
    l.priceAfterDiscount = r.text(u"price_after_discount"_s);
    l.description = r.asIs(u"description"_s);
    l.deletedAt = r.asIs(u"deleted_at"_s);
    // The two stamps go through dateTime, unlike deleted_at just above, so the three do not follow
    // one rule although their keys look alike.
    l.createdAt = r.dateTime(u"created_at"_s);
    l.updatedAt = r.dateTime(u"updated_at"_s);
    l.courseName = r.name(u"course_name"_s);
    l.subCourseName = r.name(u"sub_course_name"_s);
    l.discountPercentage = r.text(u"discount_percentage"_s);
    l.isPurchased = r.integer(u"is_purchased"_s);
    // A free function does this read and is given the reader itself, so the key is looked up
    // through the same reader as the other fields.
    l.customFields = valueListOrEmpty(r, u"custom_fields"_s);
    l.isBlocked = r.integer(u"is_blocked"_s);
    l.isLocked = r.integer(u"is_locked"_s);
    return l;
}

JsonValue Lecture::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("first_category_id", firstCategoryId)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("sub_course_id", subCourseId)
        .add("price", price)
        .add("parent_id", parentId)
        .add("active", active)
        .add("show_order", showOrder)
        .add("price_after_discount", priceAfterDiscount)
        .add("description", description)
        .add("deleted_at", deletedAt)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("course_name", courseName)
        .add("sub_course_name", subCourseName)
        .add("discount_percentage", discountPercentage)
        .add("is_purchased", isPurchased)
        .add("custom_fields", customFields)
        .add("is_blocked", isBlocked)
        .add("is_locked", isLocked)
        .done();
}

// Expects the lecture under the single key lecture. It uses record, while Chat reads a key of the
// same name with recordOrEmpty, so the two follow different rules.
LectureChat LectureChat::fromJson(const JsonValue& json) {
    ObjectReader r(json, "LectureChat");
    LectureChat c;
    c.lecture = r.record<Lecture>(u"lecture"_s);
    return c;
}

JsonValue LectureChat::toJson() const {
    return ObjectWriter().add("lecture", lecture).done();
}

} // namespace models::chat_lecture
