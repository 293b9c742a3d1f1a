#include "models/teacherModels/sub_courses.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::sub_courses {

SubCourses SubCourses::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourses");
    SubCourses s;
    s.id = r.integer("id");
    s.name = r.name("name");
    s.courseName = r.name("course_name");
    s.price = r.text("price");
    s.nameAr = r.text("name_ar");
    s.descriptionAr = r.text("description_ar");
    s.hasAttendance = r.integer("has_attendance");
    s.attendancePrice = r.textForm("attendance_price");
    s.priceAfterDiscount = r.text("price_after_discount");
    s.firstCategoryId = r.integer("first_category_id");
    s.secondCategoryId = r.integer("second_category_id");
    s.thirdCategoryId = r.integer("third_category_id");
    s.semesterId = r.integer("semester_id");
    s.courseId = r.integer("course_id");
    s.startDate = r.dateTimeOrNull("start_date");
    s.endDate = r.dateTimeOrNull("end_date");
    s.isOnline = r.flag("is_online");
    s.parentId = r.integer("parent_id");
    s.active = r.flag("active");
    s.description = r.name("description");
    s.deletedAt = r.asIs("deleted_at");
    s.createdAt = r.text("created_at");
    s.updatedAt = r.text("updated_at");
    s.lectures = r.integer("lectures");
    s.discountPercentage = r.text("discount_percentage");
    s.isPurchased = r.integer("is_purchased");
    return s;
}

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
