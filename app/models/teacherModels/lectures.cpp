#include "models/teacherModels/lectures.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::lectures {

Lectures Lectures::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lectures");
    Lectures l;
    l.id = r.integer("id");
    l.notes = r.integerOrZero("notes");
    l.name = r.name("name");
    l.subCourseName = r.name("sub_course_name");
    l.courseName = r.name("course_name");
    l.firstCategoryId = r.integer("first_category_id");
    l.secondCategoryId = r.integer("second_category_id");
    l.thirdCategoryId = r.integer("third_category_id");
    l.semesterId = r.integer("semester_id");
    l.courseId = r.integer("course_id");
    l.subCourseId = r.integer("sub_course_id");
    l.price = r.text("price");
    l.nameAr = r.text("name_ar");
    l.parentId = r.integer("parent_id");
    l.active = r.flag("active");
    l.showOrder = r.integer("show_order");
    l.priceAfterDiscount = r.text("price_after_discount");
    l.deletedAt = r.asIs("deleted_at");
    l.createdAt = r.text("created_at");
    l.updatedAt = r.text("updated_at");
    l.duration = r.text("duration");
    l.subscribersCount = r.integer("subscribers_count");
    l.discountPercentage = r.text("discount_percentage");
    l.isPurchased = r.integer("is_purchased");
    return l;
}

JsonValue Lectures::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("notes", notes)
        .add("first_category_id", firstCategoryId)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("sub_course_id", subCourseId)
        .add("price", price)
        .add("name_ar", nameAr)
        .add("parent_id", parentId)
        .add("active", active)
        .add("show_order", showOrder)
        .add("price_after_discount", priceAfterDiscount)
        .add("description", JsonValue()) // the record holds no description
        .add("deleted_at", deletedAt)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("duration", duration)
        .add("subscribers_count", subscribersCount)
        .add("discount_percentage", discountPercentage)
        .add("is_purchased", isPurchased)
        .add("sub_course_name", subCourseName)
        .add("course_name", courseName)
        .done();
}

} // namespace models::lectures
