#include "models/teacherModels/courses.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::courses {

Courses Courses::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Courses");
    Courses c;
    c.id = r.integer("id");
    c.nameAr = r.text("name_ar");
    c.hasAttendance = r.integer("has_attendance");
    c.isApproved = r.integer("is_approved");
    c.attendancePrice = r.textForm("attendance_price");
    c.descriptionAr = r.text("description_ar");
    c.name = r.name("name");
    c.description = r.name("description");
    c.price = r.text("price");
    c.priceAfterDiscount = r.asIs("price_after_discount");
    c.teacherId = r.integer("teacher_id");
    c.introVideo = r.text("intro_video");
    c.whatsappLink = r.asIs("whatsapp_link");
    c.secondCategoryId = r.integer("second_category_id");
    c.thirdCategoryId = r.integer("third_category_id");
    c.firstCategoryId = r.integer("first_category_id");
    c.semesterId = r.integer("semester_id");
    c.parentId = r.integer("parent_id");
    c.active = r.flag("active");
    c.isFeatured = r.integer("is_featured");
    c.isRecommended = r.integer("is_recommended");
    c.deletedAt = r.asIs("deleted_at");
    c.createdAt = r.text("created_at");
    c.updatedAt = r.text("updated_at");
    c.secondCategoryName = r.name("second_category_name");
    c.subscribersCount = r.integer("subscribers_count");
    c.discountPercentage = r.text("discount_percentage");
    c.isPurchased = r.integer("is_purchased");
    c.hasMedia = r.flag("has_media");
    c.media = r.listOrNull<cart::Media>("media");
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
    if (media)
        w.add("media", *media);
    return w.done();
}

} // namespace models::courses
