/*
 * Converts one sub-course between JSON and a flat struct; the search result and the course details
 * hold lists of these. Each key has its own reading rule, chosen by the type of the member it
 * fills, and toJson passes every member on under the same key. A new field needs a member and a
 * line in both methods.
 */
#include "models/teacherModels/sub_courses.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::sub_courses {

SubCourses SubCourses::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourses");
    SubCourses s;
    s.id = r.integer(u"id"_s);
    s.name = r.name(u"name"_s);
    s.courseName = r.name(u"course_name"_s);
    s.price = r.text(u"price"_s);
    s.nameAr = r.text(u"name_ar"_s);
    s.descriptionAr = r.text(u"description_ar"_s);
    s.hasAttendance = r.integer(u"has_attendance"_s);
    // Read with textForm, whereas price and price_after_discount use text, so do not merge the
    // three into one rule.
    s.attendancePrice = r.textForm(u"attendance_price"_s);
    s.priceAfterDiscount = r.text(u"price_after_discount"_s);
    s.firstCategoryId = r.integer(u"first_category_id"_s);
    s.secondCategoryId = r.integer(u"second_category_id"_s);
    s.thirdCategoryId = r.integer(u"third_category_id"_s);
    s.semesterId = r.integer(u"semester_id"_s);
    s.courseId = r.integer(u"course_id"_s);
    // Start and end are parsed into QDateTime, while created_at and updated_at below stay text;
    // only the first pair can be compared as dates directly.
    s.startDate = r.dateTimeOrNull(u"start_date"_s);
    s.endDate = r.dateTimeOrNull(u"end_date"_s);
    s.isOnline = r.flag(u"is_online"_s);
    s.parentId = r.integer(u"parent_id"_s);
    s.active = r.flag(u"active"_s);
    s.description = r.name(u"description"_s);
    s.deletedAt = r.asIs(u"deleted_at"_s);
    s.createdAt = r.text(u"created_at"_s);
    s.updatedAt = r.text(u"updated_at"_s);
    // Here the key holds a number, while in SubCourseDetailsModel the same key holds a list of
    // lectures; the two models cannot read each other's value.
    s.lectures = r.integer(u"lectures"_s);
    s.discountPercentage = r.text(u"discount_percentage"_s);
    s.isPurchased = r.integer(u"is_purchased"_s);
    return s;
}

// No member is a list, so one unbroken chain does, with no presence checks. The calls stand in
// another order than the reads: start_date and end_date, for example, come last here.
JsonValue SubCourses::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("description_ar", descriptionAr)
        .add("name", name)
        .add("course_name", courseName)
        .add("price", price)
        .add("has_attendance", hasAttendance)
        .add("attendance_price", attendancePrice)
        .add("price_after_discount", priceAfterDiscount)
        .add("first_category_id", firstCategoryId)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("is_online", isOnline)
        .add("parent_id", parentId)
        .add("active", active)
        .add("name_ar", nameAr)
        .add("description", description)
        .add("deleted_at", deletedAt)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("lectures", lectures)
        .add("discount_percentage", discountPercentage)
        .add("is_purchased", isPurchased)
        .add("start_date", startDate)
        .add("end_date", endDate)
        .done();
}

} // namespace models::sub_courses
