/*
 * Converts one teacher course between JSON and a record, key by key. The read rule differs per
 * key: numbers, text, names, flags, and values kept as raw JSON. Other records embed this one,
 * such as AllCourse and HomeTeacher, so a changed rule here changes how their pages read as well.
 */
#include "models/teacherModels/courses.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::courses {

// A new field needs three edits: the member, a read here and an add in toJson. The compiler won't
// notice a missing one, and the field would then be lost on a round trip.
Courses Courses::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Courses");
    Courses c;
    c.id = r.integer(u"id"_s);
    c.nameAr = r.text(u"name_ar"_s);
    c.hasAttendance = r.integer(u"has_attendance"_s);
    c.isApproved = r.integer(u"is_approved"_s);
    c.attendancePrice = r.textForm(u"attendance_price"_s);
    c.descriptionAr = r.text(u"description_ar"_s);
    c.name = r.name(u"name"_s);
    c.description = r.name(u"description"_s);
    c.price = r.text(u"price"_s);
    // Kept as a JsonValue, so code that uses it must check which kind of value it holds. The plain
    // price above is text, and in Lectures the discounted price is text too.
    c.priceAfterDiscount = r.asIs(u"price_after_discount"_s);
    c.teacherId = r.integer(u"teacher_id"_s);
    c.introVideo = r.text(u"intro_video"_s);
    c.whatsappLink = r.asIs(u"whatsapp_link"_s);
    c.secondCategoryId = r.integer(u"second_category_id"_s);
    c.thirdCategoryId = r.integer(u"third_category_id"_s);
    c.firstCategoryId = r.integer(u"first_category_id"_s);
    c.semesterId = r.integer(u"semester_id"_s);
    c.parentId = r.integer(u"parent_id"_s);
    // Active and has_media are booleans, while is_approved, is_featured, is_recommended,
    // is_purchased and has_attendance stay integers. Compare those with numbers and test that they
    // are set: an optional holding 0 is still true in a condition.
    c.active = r.flag(u"active"_s);
    c.isFeatured = r.integer(u"is_featured"_s);
    c.isRecommended = r.integer(u"is_recommended"_s);
    c.deletedAt = r.asIs(u"deleted_at"_s);
    c.createdAt = r.text(u"created_at"_s);
    c.updatedAt = r.text(u"updated_at"_s);
    c.secondCategoryName = r.name(u"second_category_name"_s);
    c.subscribersCount = r.integer(u"subscribers_count"_s);
    c.discountPercentage = r.text(u"discount_percentage"_s);
    c.isPurchased = r.integer(u"is_purchased"_s);
    c.hasMedia = r.flag(u"has_media"_s);
    c.media = r.listOrNull<cart::Media>(u"media"_s);
    return c;
}

JsonValue Courses::toJson() const {
    ObjectWriter w;
    w.add("id", id)
        .add("is_approved", isApproved)
        .add("name_ar", nameAr)
        .add("description_ar", descriptionAr)
        .add("name", name)
        .add("description", description)
        .add("price", price)
        .add("price_after_discount", priceAfterDiscount)
        .add("teacher_id", teacherId)
        .add("intro_video", introVideo)
        .add("whatsapp_link", whatsappLink)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("first_category_id", firstCategoryId)
        .add("semester_id", semesterId)
        .add("parent_id", parentId)
        .add("active", active)
        .add("has_attendance", hasAttendance)
        .add("attendance_price", attendancePrice)
        .add("is_featured", isFeatured)
        .add("is_recommended", isRecommended)
        .add("deleted_at", deletedAt)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("second_category_name", secondCategoryName)
        .add("subscribers_count", subscribersCount)
        .add("discount_percentage", discountPercentage)
        .add("is_purchased", isPurchased)
        .add("has_media", hasMedia);
    // Media is dereferenced only when set. An empty list still counts as set and is handed to the
    // writer, so the key is left out only for an unset list.
    if (media)
        w.add("media", *media);
    return w.done();
}

} // namespace models::courses
