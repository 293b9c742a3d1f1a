#include "models/course_details.h"

#include "models/extra_read_rules.h"
#include "models/home.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::course_details {

AddOn AddOn::fromJson(const JsonValue& json) {
    ObjectReader r(json, "AddOn");
    AddOn a;
    a.name = r.name("name");
    a.description = r.name("description");
    a.price = r.text("price");
    a.isOnline = r.flag("is_online");
    a.active = r.flag("active");
    a.courseId = r.integer("course_id");
    a.id = r.integer("id");
    a.forSale = r.integer("for_sale");
    a.discountPercentage = r.text("discount_percentage");
    return a;
}

JsonValue AddOn::toJson() const {
    return ObjectWriter()
        .add("name", name)
        .add("description", description)
        .add("for_sale", forSale)
        .add("price", price)
        .add("is_online", isOnline)
        .add("active", active)
        .add("course_id", courseId)
        .add("discount_percentage", discountPercentage)
        .add("id", id)
        .done();
}

SubCourseLecture SubCourseLecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourseLecture");
    SubCourseLecture l;
    l.id = r.integer("id");
    l.courseId = r.integer("course_id");
    l.subCourseId = r.integer("sub_course_id");
    l.name = r.name("name");
    l.price = r.text("price");
    l.duration = r.text("duration");
    l.notesCount = r.integer("notes_count");
    l.inCart = r.integer("in_cart");
    l.forSale = r.integer("for_sale");
    l.isPurchased = r.integer("is_purchased");
    return l;
}

JsonValue SubCourseLecture::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("price", price)
        .add("duration", duration)
        .add("notes_count", notesCount)
        .add("in_cart", inCart)
        .add("for_sale", forSale)
        .add("is_purchased", isPurchased)
        .add("course_id", courseId)
        .add("sub_course_id", subCourseId)
        .done();
}

SubCourse SubCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourse");
    SubCourse s;
    s.id = r.integer("id");
    s.name = r.name("name");
    s.price = r.text("price");
    s.priceAfterDiscount = r.text("price_after_discount");
    s.firstCategoryId = r.integer("first_category_id");
    s.secondCategoryId = r.integer("second_category_id");
    s.thirdCategoryId = r.integer("third_category_id");
    s.hasAttendance = r.integer("has_attendance");
    s.attendancePrice = realFromTextForm(r, "attendance_price");
    s.semesterId = r.integer("semester_id");
    s.courseId = r.integer("course_id");
    s.isOnline = r.flag("is_online");
    s.parentId = r.integer("parent_id");
    s.startDate = r.text("start_date");
    s.endDate = r.text("end_date");
    s.active = r.flag("active");
    s.forSale = r.integer("for_sale");
    s.showOrder = r.integer("show_order");
    s.description = r.name("description");
    s.deletedAt = r.text("deleted_at");
    s.createdAt = r.text("created_at");
    s.updatedAt = r.text("updated_at");
    s.inCartAttendance = r.integer("in_cart_attendance");
    s.isFavorite = r.integerOrZero("is_favorite");
    s.inCart = r.integer("in_cart");
    s.lecturesCount = r.integer("lectures_count");
    s.classes = r.listOrEmpty<SubCourseLecture>("classes");
    s.discountPercentage = r.text("discount_percentage");
    s.totalSubCoursePrice = r.text("total_sub_course_price");
    s.isPurchased = r.integer("is_purchased");
    s.isLocked = r.integer("is_locked");
    s.isBlocked = r.integer("is_blocked");
    s.courseName = r.name("course_name");
    return s;
}

JsonValue SubCourse::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("for_sale", forSale)
        .add("is_purchased", isPurchased)
        .add("name", name)
        .add("is_blocked", isBlocked)
        .add("is_locked", isLocked)
        .add("price", price)
        .add("price_after_discount", priceAfterDiscount)
        .add("first_category_id", firstCategoryId)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("is_online", isOnline)
        .add("parent_id", parentId)
        .add("active", active)
        .add("description", description)
        .add("in_cart", inCart)
        .add("lectures_count", lecturesCount)
        .add("discount_percentage", discountPercentage)
        .add("is_favorite", isFavorite)
        .add("has_attendance", hasAttendance)
        .add("attendance_price", attendancePrice)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("deleted_at", deletedAt)
        .add("start_date", startDate)
        .add("end_date", endDate)
        .add("show_order", showOrder)
        .done();
}

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Media");
    Media m;
    m.id = r.integer("id");
    m.name = r.textForm("name");
    m.url = r.text("url");
    m.thumb = r.text("thumb");
    m.icon = r.text("icon");
    m.formatedSize = r.text("formated_size");
    return m;
}

JsonValue Media::toJson() const {
    // One writer serves every media record with these six fields.
    return home::Media{id, name, url, thumb, icon, formatedSize}.toJson();
}

CourseDetails CourseDetails::fromJson(const JsonValue& json) {
    ObjectReader r(json, "CourseDetails");
    CourseDetails c;
    c.id = r.integer("id");
    c.name = r.name("name");
    c.description = r.name("description");
    c.price = r.text("price");
    c.priceAfterDiscount = r.text("price_after_discount");
    c.teacherId = r.integer("teacher_id");
    c.introVideo = r.text("intro_video");
    c.whatsappLink = r.text("whatsapp_link");
    c.secondCategoryId = r.integer("second_category_id");
    c.thirdCategoryId = r.integer("third_category_id");
    c.firstCategoryId = r.integer("first_category_id");
    c.semesterId = r.integer("semester_id");
    c.parentId = r.integer("parent_id");
    c.active = r.flag("active");
    c.isFeatured = r.integer("is_featured");
    c.isRecommended = r.integer("is_recommended");
    c.forSale = r.integer("for_sale");
    c.addOns = r.listOrEmpty<AddOn>("add_ons");
    c.cartCount = r.integer("cart_count");
    c.inCart = r.integer("in_cart");
    c.isFavorite = r.integer("is_favorite");
    c.termsCount = r.integer("terms_count");
    c.subscribersCount = r.integer("subscribers_count");
    c.duration = r.text("duration");
    c.teacherFirstName = r.text("teacher_first_name");
    c.teacherLastName = r.text("teacher_last_name");
    c.teacherImage = r.text("teacher_image");
    c.autoIntro = r.integer("auto_intro");
    c.services = r.listOrEmpty<SubCourse>("services");
    c.discountPercentage = r.text("discount_percentage");
    c.isPurchased = r.integer("is_purchased");
    c.hasMedia = r.flag("has_media");
    c.isBlocked = r.integer("is_blocked");
    c.isLocked = r.integer("is_locked");
    c.thumbnail = r.text("thumbnail");
    c.subCourses = r.listOrEmpty<SubCourse>("sub_courses");
    c.media = r.list<Media>("media");
    // Checked for kind so that a malformed course is refused, though nothing keeps them.
    r.testedText("attendance_price");
    r.testedInteger("has_attendance");
    r.testedText("created_at");
    r.testedText("updated_at");
    r.testedText("deleted_at");
    r.testedFlag("fix_media");
    r.testedInteger("is_approved");
    r.testedText("project_uri");
    r.testedInteger("show_order");
    return c;
}

JsonValue CourseDetails::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("auto_intro", autoIntro)
        .add("for_sale", forSale)
        .add("whatsapp_link", whatsappLink)
        .add("is_purchased", isPurchased)
        .add("name", name)
        .add("description", description)
        .add("price", price)
        .add("price_after_discount", priceAfterDiscount)
        .add("teacher_id", teacherId)
        .add("intro_video", introVideo)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("first_category_id", firstCategoryId)
        .add("semester_id", semesterId)
        .add("parent_id", parentId)
        .add("active", active)
        .add("is_featured", isFeatured)
        .add("is_recommended", isRecommended)
        .add("cart_count", cartCount)
        .add("in_cart", inCart)
        .add("is_favorite", isFavorite)
        .add("terms_count", termsCount)
        .add("subscribers_count", subscribersCount)
        .add("duration", duration)
        .add("teacher_first_name", teacherFirstName)
        .add("teacher_last_name", teacherLastName)
        .add("teacher_image", teacherImage)
        .add("add_ons", addOns)
        .add("discount_percentage", discountPercentage)
        .add("has_media", hasMedia)
        .add("services", services)
        .add("sub_courses", subCourses)
        .add("media", media)
        .add("is_locked", isLocked)
        .add("thumbnail", thumbnail)
        .done();
}

} // namespace models::course_details
