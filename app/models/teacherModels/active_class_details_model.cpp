#include "models/teacherModels/active_class_details_model.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::active_class_details_model {

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Media");
    Media m;
    m.id = r.integer("id");
    m.name = r.textForm("name");
    m.url = r.text("url");
    m.thumb = r.text("thumb");
    m.icon = r.text("icon");
    m.formatedSize = r.text("formated_size");
    m.uuid = r.text("uuid");
    return m;
}

JsonValue Media::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("url", url)
        .add("thumb", thumb)
        .add("icon", icon)
        .add("formated_size", formatedSize)
        .add("uuid", uuid)
        .done();
}

Description Description::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Description");
    Description d;
    d.ar = r.text("ar");
    return d;
}

JsonValue Description::toJson() const {
    return ObjectWriter().add("ar", ar).done();
}

SecondCategory SecondCategory::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SecondCategory");
    SecondCategory s;
    s.id = r.integer("id");
    s.name = r.name("name");
    s.firstCategoryId = r.integer("first_category_id");
    s.hasMedia = r.flag("has_media");
    s.media = r.list<Media>("media");
    return s;
}

JsonValue SecondCategory::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("first_category_id", firstCategoryId)
        .add("has_media", hasMedia)
        .add("media", media)
        .done();
}

Course Course::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Course");
    Course c;
    c.id = r.integer("id");
    c.name = r.nameRequired("name");
    c.description = r.record<Description>("description");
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
    c.discountPercentage = r.text("discount_percentage");
    c.isPurchased = r.integer("is_purchased");
    c.isLocked = r.integer("is_locked");
    c.isBlocked = r.integer("is_blocked");
    c.hasMedia = r.flag("has_media");
    c.secondCategory = r.record<SecondCategory>("second_category");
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
        .add("discount_percentage", discountPercentage)
        .add("is_purchased", isPurchased)
        .add("is_locked", isLocked)
        .add("is_blocked", isBlocked)
        .add("has_media", hasMedia)
        .add("second_category", secondCategory)
        .add("media", media)
        .done();
}

Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lecture");
    Lecture l;
    l.id = r.integer("id");
    l.name = r.textForm("name");
    return l;
}

JsonValue Lecture::toJson() const {
    return ObjectWriter().add("id", id).add("name", name).done();
}

Student Student::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Student");
    Student s;
    s.id = r.integer("id");
    s.firstName = r.text("first_name");
    s.lastName = r.text("last_name");
    s.phoneCode = r.text("phone_code");
    s.phone = r.text("phone");
    return s;
}

JsonValue Student::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("first_name", firstName)
        .add("last_name", lastName)
        .add("phone_code", phoneCode)
        .add("phone", phone)
        .done();
}

Session Session::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Session");
    Session s;
    s.id = r.integer("id");
    // A day alone reads as its local midnight.
    s.date = r.dateTime("date");
    s.from = r.text("from");
    s.to = r.text("to");
    s.roomId = r.integer("room_id");
    s.active = r.flag("active");
    s.activeClassId = r.integer("active_class_id");
    s.roomName = r.text("room_name");
    s.students = r.list<Student>("students");
    return s;
}

JsonValue Session::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("date", date ? JsonValue(dateText(*date)) : JsonValue())
        .add("from", from)
        .add("to", to)
        .add("room_id", roomId)
        .add("active", active)
        .add("active_class_id", activeClassId)
        .add("room_name", roomName)
        .add("students", students)
        .done();
}

ActiveClassDetailsModel ActiveClassDetailsModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, "ActiveClassDetailsModel");
    ActiveClassDetailsModel m;
    m.id = r.integer("id");
    m.name = r.textForm("name");
    m.price = r.text("price");
    m.semesterId = r.integer("semester_id");
    m.courseId = r.integer("course_id");
    m.subCourseId = r.integer("sub_course_id");
    m.qrUrl = r.text("qr_url");
    m.active = r.flag("active");
    m.secondCategoryName = r.text("second_category_name");
    m.currentStudentsNumber = r.integer("current_students_number");
    m.lectures = r.list<Lecture>("lectures");
    m.students = r.list<Student>("students");
    m.sessions = r.list<Session>("sessions");
    m.course = r.record<Course>("course");
    return m;
}

JsonValue ActiveClassDetailsModel::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("price", price)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("sub_course_id", subCourseId)
        .add("qr_url", qrUrl)
        .add("active", active)
        .add("second_category_name", secondCategoryName)
        .add("current_students_number", currentStudentsNumber)
        .add("lectures", lectures)
        .add("students", students)
        .add("sessions", sessions)
        .add("course", course)
        .done();
}

} // namespace models::active_class_details_model
