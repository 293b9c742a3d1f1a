#include "models/chat_lecture.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::chat_lecture {

Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lecture");
    Lecture l;
    l.id = r.integer("id");
    l.name = r.name("name");
    l.firstCategoryId = r.integer("first_category_id");
    l.secondCategoryId = r.integer("second_category_id");
    l.thirdCategoryId = r.integer("third_category_id");
    l.semesterId = r.integer("semester_id");
    l.courseId = r.integer("course_id");
    l.subCourseId = r.integer("sub_course_id");
    l.price = r.text("price");
    l.parentId = r.asIs("parent_id");
    l.active = r.flag("active");
    l.showOrder = r.integer("show_order");
    l.priceAfterDiscount = r.text("price_after_discount");
    l.description = r.asIs("description");
    l.deletedAt = r.asIs("deleted_at");
    l.createdAt = r.dateTime("created_at");
    l.updatedAt = r.dateTime("updated_at");
    l.courseName = r.name("course_name");
    l.subCourseName = r.name("sub_course_name");
    l.discountPercentage = r.text("discount_percentage");
    l.isPurchased = r.integer("is_purchased");
    l.customFields = valueListOrEmpty(r, "custom_fields");
    l.isBlocked = r.integer("is_blocked");
    l.isLocked = r.integer("is_locked");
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

LectureChat LectureChat::fromJson(const JsonValue& json) {
    ObjectReader r(json, "LectureChat");
    LectureChat c;
    c.lecture = r.record<Lecture>("lecture");
    return c;
}

JsonValue LectureChat::toJson() const {
    return ObjectWriter().add("lecture", lecture).done();
}

} // namespace models::chat_lecture
