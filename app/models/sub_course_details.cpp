/*
 * Reads a term's page from JSON and builds JSON from it again. SubCourseDetails::fromJson takes
 * the page's own counters, then uses SubCourse both for the term and for its lecture rows, so a
 * change to SubCourse affects both. The writers are not exact mirrors of the readers: some keys
 * are written without a field behind them, and some fields are read but not written.
 */
#include "models/sub_course_details.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::sub_course_details {

// Fills one record with a read rule chosen per key. The rule has to fit the field's type: integer
// for the ids and most marks, flag for the two bool fields, and several text rules for names and
// prices.
SubCourse SubCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourse");
    SubCourse s;
    s.id = r.integer(u"id"_s);
    s.isFavorite = r.integer(u"is_favorite"_s);
    s.isPurchased = r.integer(u"is_purchased"_s);
    s.isPurchasedAttendance = r.integer(u"is_purchased_attendance"_s);
    s.inCartAttendance = r.integer(u"in_cart_attendance"_s);
    s.forSale = r.integer(u"for_sale"_s);
    s.name = r.textForm(u"name"_s);
    // courseName and subCourseName use textOrEmpty, while name above uses textForm, so the three
    // texts do not share one rule for unusual input.
    s.courseName = r.textOrEmpty(u"course_name"_s);
    s.subCourseName = r.textOrEmpty(u"sub_course_name"_s);
    s.hasAttendance = r.integer(u"has_attendance"_s);
    // This price becomes a double through a free helper that takes the reader, while price and
    // priceAfterDiscount below stay as text.
    s.attendancePrice = realFromTextFormOrZero(r, u"attendance_price"_s);
    s.firstCategoryId = r.integer(u"first_category_id"_s);
    s.secondCategoryId = r.integer(u"second_category_id"_s);
    s.thirdCategoryId = r.integer(u"third_category_id"_s);
    s.semesterId = r.integer(u"semester_id"_s);
    s.courseId = r.integer(u"course_id"_s);
    s.subCourseId = r.integer(u"sub_course_id"_s);
    s.price = r.text(u"price"_s);
    s.isLocked = r.integer(u"is_locked"_s);
    s.isBlocked = r.integer(u"is_blocked"_s);
    s.parentId = r.integer(u"parent_id"_s);
    s.active = r.flag(u"active"_s);
    s.priceAfterDiscount = r.text(u"price_after_discount"_s);
    s.inCart = r.integer(u"in_cart"_s);
    s.notesCount = r.integer(u"notes_count"_s);
    s.duration = r.text(u"duration"_s);
    s.discountPercentage = r.text(u"discount_percentage"_s);
    s.isOnline = r.flag(u"is_online"_s);
    return s;
}

// Writes 24 of the 28 fields. The two attendance marks, hasAttendance and attendancePrice are left
// out, so a record read back from this output does not get them from it.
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
    d.cartCount = r.integer(u"cart_count"_s);
    d.inCart = r.integer(u"in_cart"_s);
    d.isFavorite = r.integer(u"is_favorite"_s);
    // The term and the rows below go through the same type. SubCourse has no list of its own, so
    // the nesting ends at the rows.
    d.subCourse = r.record<SubCourse>(u"sub_course"_s);
    d.lectures = r.list<SubCourse>(u"lectures"_s);
    return d;
}

// The page's inCart and isFavorite are written from this record, not from subCourse, which writes
// its own values under the same key names one level down.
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
