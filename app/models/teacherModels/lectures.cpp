/*
 * Converts one lecture between JSON and a record, key by key. LectureDetailsTeacher embeds the
 * result as its lecture part. Three names, for the lecture, the course and the sub-course, go
 * through the same name rule, while name_ar is read separately as plain text.
 */
#include "models/teacherModels/lectures.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::lectures {

Lectures Lectures::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lectures");
    Lectures l;
    l.id = r.integer(u"id"_s);
    // The OrZero rule is used for this key alone; the other integers here keep the plain rule, so
    // an unset value and 0 remain different for them.
    l.notes = r.integerOrZero(u"notes"_s);
    l.name = r.name(u"name"_s);
    l.subCourseName = r.name(u"sub_course_name"_s);
    l.courseName = r.name(u"course_name"_s);
    l.firstCategoryId = r.integer(u"first_category_id"_s);
    l.secondCategoryId = r.integer(u"second_category_id"_s);
    l.thirdCategoryId = r.integer(u"third_category_id"_s);
    l.semesterId = r.integer(u"semester_id"_s);
    l.courseId = r.integer(u"course_id"_s);
    l.subCourseId = r.integer(u"sub_course_id"_s);
    l.price = r.text(u"price"_s);
    l.nameAr = r.text(u"name_ar"_s);
    l.parentId = r.integer(u"parent_id"_s);
    // The only boolean in the record. The similar is_purchased is read as an integer.
    l.active = r.flag(u"active"_s);
    l.showOrder = r.integer(u"show_order"_s);
    l.priceAfterDiscount = r.text(u"price_after_discount"_s);
    // Passed on as raw JSON, whereas created_at and updated_at are text; code that treats the
    // three dates alike has to handle this one apart.
    l.deletedAt = r.asIs(u"deleted_at"_s);
    l.createdAt = r.text(u"created_at"_s);
    l.updatedAt = r.text(u"updated_at"_s);
    l.duration = r.text(u"duration"_s);
    l.subscribersCount = r.integer(u"subscribers_count"_s);
    l.discountPercentage = r.text(u"discount_percentage"_s);
    l.isPurchased = r.integer(u"is_purchased"_s);
    return l;
}

// The description key is written with a default JsonValue each time, as fromJson doesn't read one.
// Keys are added in a different order than they are read, which does no harm because they are
// looked up by name.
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
