#include "models/teacherModels/active_class_lists.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::active_class_lists {

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Media");
    Media m;
    m.id = r.integer("id");
    m.name = r.textForm("name");
    m.url = r.text("url");
    m.thumb = r.text("thumb");
    return m;
}

JsonValue Media::toJson() const {
    return ObjectWriter().add("id", id).add("name", name).add("url", url).add("thumb", thumb).done();
}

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
    l.parentId = r.integer("parent_id");
    l.active = r.flag("active");
    l.showOrder = r.integer("show_order");
    l.priceAfterDiscount = r.text("price_after_discount");
    l.discountPercentage = r.text("discount_percentage");
    l.isPurchased = r.integer("is_purchased");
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
        .add("discount_percentage", discountPercentage)
        .add("is_purchased", isPurchased)
        .done();
}

Course Course::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Course");
    Course c;
    c.id = r.integer("id");
    c.name = r.name("name");
    c.description = r.name("description");
    c.price = r.text("price");
    c.priceAfterDiscount = r.text("price_after_discount");
    c.teacherId = r.integer("teacher_id");
    c.introVideo = r.text("intro_video");
    c.whatsappLink = r.text("whatsapp_link");
    c.hasAttendance = r.integer("has_attendance");
    c.attendancePrice = r.text("attendance_price");
    c.secondCategoryId = r.integer("second_category_id");
    c.thirdCategoryId = r.integer("third_category_id");
    c.firstCategoryId = r.integer("first_category_id");
    c.semesterId = r.integer("semester_id");
    c.parentId = r.integer("parent_id");
    c.active = r.flag("active");
    c.showOrder = r.integer("show_order");
    c.isFeatured = r.integer("is_featured");
    c.isRecommended = r.integer("is_recommended");
    c.lectures = r.list<Lecture>("lectures");
    c.discountPercentage = r.text("discount_percentage");
    c.isPurchased = r.integer("is_purchased");
    c.hasMedia = r.flag("has_media");
    c.media = r.list<Media>("media");
    return c;
}

JsonValue Course::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("description", description)
        .add("price", price)
        .add("price_after_discount", priceAfterDiscount)
        .add("teacher_id", teacherId)
        .add("intro_video", introVideo)
        .add("whatsapp_link", whatsappLink)
        .add("has_attendance", hasAttendance)
        .add("attendance_price", attendancePrice)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("first_category_id", firstCategoryId)
        .add("semester_id", semesterId)
        .add("parent_id", parentId)
        .add("active", active)
        .add("show_order", showOrder)
        .add("is_featured", isFeatured)
        .add("is_recommended", isRecommended)
        .add("lectures", lectures)
        .add("discount_percentage", discountPercentage)
        .add("is_purchased", isPurchased)
        .add("has_media", hasMedia)
        .add("media", media)
        .done();
}

Room Room::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Room");
    Room m;
    m.id = r.integer("id");
    m.name = r.textForm("name");
    m.description = r.text("description");
    m.capacity = r.integer("capacity");
    return m;
}

JsonValue Room::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("capacity", capacity)
        .add("description", description)
        .done();
}

ActiveClassLists ActiveClassLists::fromJson(const JsonValue& json) {
    ObjectReader r(json, "ActiveClassLists");
    ActiveClassLists l;
    l.courses = r.list<Course>("courses");
    l.rooms = r.list<Room>("rooms");
    return l;
}

JsonValue ActiveClassLists::toJson() const {
    return ObjectWriter().add("courses", courses).add("rooms", rooms).done();
}

} // namespace models::active_class_lists
