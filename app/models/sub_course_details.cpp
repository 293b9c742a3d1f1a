#include "models/sub_course_details.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::sub_course_details {

SubCourse SubCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourse");
    SubCourse s;
    s.id = r.integer("id");
    s.isFavorite = r.integer("is_favorite");
    s.isPurchased = r.integer("is_purchased");
    s.isPurchasedAttendance = r.integer("is_purchased_attendance");
    s.inCartAttendance = r.integer("in_cart_attendance");
    s.forSale = r.integer("for_sale");
    s.name = r.textForm("name");
    s.courseName = r.textOrEmpty("course_name");
    s.subCourseName = r.textOrEmpty("sub_course_name");
    s.hasAttendance = r.integer("has_attendance");
    s.attendancePrice = realFromTextFormOrZero(r, "attendance_price");
    s.firstCategoryId = r.integer("first_category_id");
    s.secondCategoryId = r.integer("second_category_id");
    s.thirdCategoryId = r.integer("third_category_id");
    s.semesterId = r.integer("semester_id");
    s.courseId = r.integer("course_id");
    s.subCourseId = r.integer("sub_course_id");
    s.price = r.text("price");
    s.isLocked = r.integer("is_locked");
    s.isBlocked = r.integer("is_blocked");
    s.parentId = r.integer("parent_id");
    s.active = r.flag("active");
    s.priceAfterDiscount = r.text("price_after_discount");
    s.inCart = r.integer("in_cart");
    s.notesCount = r.integer("notes_count");
    s.duration = r.text("duration");
    s.discountPercentage = r.text("discount_percentage");
    s.isOnline = r.flag("is_online");
    return s;
}

JsonValue SubCourse::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("for_sale", forSale)
        .add("name", name)
        .add("is_purchased", isPurchased)
        .add("first_category_id", firstCategoryId)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("sub_course_id", subCourseId)
        .add("price", price)
        .add("parent_id", parentId)
        .add("active", active)
        .add("is_blocked", isBlocked)
        .add("is_locked", isLocked)
        .add("price_after_discount", priceAfterDiscount)
        .add("description", JsonValue()) // no field holds a description
        .add("in_cart", inCart)
        .add("notes_count", notesCount)
        .add("duration", duration)
        .add("discount_percentage", discountPercentage)
        .add("is_online", isOnline)
        .add("is_favorite", isFavorite)
        .add("course_name", courseName)
        .add("sub_course_name", subCourseName)
        .done();
}

SubCourseDetails SubCourseDetails::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourseDetails");
    SubCourseDetails d;
    d.cartCount = r.integer("cart_count");
    d.inCart = r.integer("in_cart");
    d.isFavorite = r.integer("is_favorite");
    d.subCourse = r.record<SubCourse>("sub_course");
    d.lectures = r.list<SubCourse>("lectures");
    return d;
}

JsonValue SubCourseDetails::toJson() const {
    return ObjectWriter()
        .add("cart_count", cartCount)
        .add("is_favorite", isFavorite)
        .add("is_purchased", JsonValue()) // no field feeds it
        .add("in_cart", inCart)
        .add("sub_course", subCourse)
        .add("lectures", lectures)
        .done();
}

} // namespace models::sub_course_details
