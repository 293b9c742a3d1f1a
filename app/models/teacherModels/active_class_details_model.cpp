/*
 * Reads a whole class from nested JSON and writes the same tree back.
 * ActiveClassDetailsModel::fromJson starts at the top and goes down through lectures, students,
 * sessions and the course; a session brings its own students, and a course its description, second
 * category and media. The writers go down the same tree with matching keys. Students and media are
 * each used in two places, so a change to either type shows up in both.
 */
#include "models/teacherModels/active_class_details_model.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::active_class_details_model {

// The name goes through textForm, while the other texts use the plain text rule. The key and the
// field share the spelling "formated", and the key must keep it to match the JSON.
Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Media");
    Media m;
    m.id = r.integer(u"id"_s);
    m.name = r.textForm(u"name"_s);
    m.url = r.text(u"url"_s);
    m.thumb = r.text(u"thumb"_s);
    m.icon = r.text(u"icon"_s);
    m.formatedSize = r.text(u"formated_size"_s);
    m.uuid = r.text(u"uuid"_s);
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
    d.ar = r.text(u"ar"_s);
    return d;
}

// Writes one key only. A description that came in as {"ar": "x", "en": "y"} goes out as {"ar":
// "x"}, because no field holds the other text.
JsonValue Description::toJson() const {
    return ObjectWriter().add("ar", ar).done();
}

SecondCategory SecondCategory::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SecondCategory");
    SecondCategory s;
    s.id = r.integer(u"id"_s);
    // Read with the name rule into a Name, not into an optional text as Media does.
    s.name = r.name(u"name"_s);
    s.firstCategoryId = r.integer(u"first_category_id"_s);
    // The mark has its own key and is not worked out from the list below, so the two can disagree.
    s.hasMedia = r.flag(u"has_media"_s);
    s.media = r.list<Media>(u"media"_s);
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

// Fills the largest record of the tree, mixing plain values with three nested parts: the
// description, the second category and the media list.
Course Course::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Course");
    Course c;
    c.id = r.integer(u"id"_s);
    // The course takes the required form of the name rule, while the second category takes the
    // plain one; swapping them changes how the key is handled.
    c.name = r.nameRequired(u"name"_s);
    c.description = r.record<Description>(u"description"_s);
    c.price = r.text(u"price"_s);
    c.priceAfterDiscount = r.text(u"price_after_discount"_s);
    c.teacherId = r.integer(u"teacher_id"_s);
    c.introVideo = r.text(u"intro_video"_s);
    c.whatsappLink = r.text(u"whatsapp_link"_s);
    c.hasAttendance = r.integer(u"has_attendance"_s);
    // Stays text here, as the other two course prices do.
    c.attendancePrice = r.text(u"attendance_price"_s);
    c.secondCategoryId = r.integer(u"second_category_id"_s);
    c.thirdCategoryId = r.integer(u"third_category_id"_s);
    c.firstCategoryId = r.integer(u"first_category_id"_s);
    c.semesterId = r.integer(u"semester_id"_s);
    c.parentId = r.integer(u"parent_id"_s);
    c.active = r.flag(u"active"_s);
    c.showOrder = r.integer(u"show_order"_s);
    c.isFeatured = r.integer(u"is_featured"_s);
    c.isRecommended = r.integer(u"is_recommended"_s);
    c.discountPercentage = r.text(u"discount_percentage"_s);
    c.isPurchased = r.integer(u"is_purchased"_s);
    c.isLocked = r.integer(u"is_locked"_s);
    c.isBlocked = r.integer(u"is_blocked"_s);
    c.hasMedia = r.flag(u"has_media"_s);
    // The full category record sits beside secondCategoryId, which comes from its own key. Nothing
    // here checks that the two ids agree.
    c.secondCategory = r.record<SecondCategory>(u"second_category"_s);
    c.media = r.list<Media>(u"media"_s);
    return c;
}

// Gives back all 26 keys that fromJson reads, with nested records and lists passed whole to the
// writer. A field added above needs its own line here, or it is lost when the course is written.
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

// A lecture is cut down to its id and name here; other keys in its JSON have no field and do not
// come back from toJson.
Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lecture");
    Lecture l;
    l.id = r.integer(u"id"_s);
    l.name = r.textForm(u"name"_s);
    return l;
}

JsonValue Lecture::toJson() const {
    return ObjectWriter().add("id", id).add("name", name).done();
}

// Used for the class's own list and for the lists inside sessions, so both kinds of row carry the
// same five values.
Student Student::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Student");
    Student s;
    s.id = r.integer(u"id"_s);
    s.firstName = r.text(u"first_name"_s);
    s.lastName = r.text(u"last_name"_s);
    s.phoneCode = r.text(u"phone_code"_s);
    s.phone = r.text(u"phone"_s);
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
    s.id = r.integer(u"id"_s);
    // A day alone reads as its local midnight.
    s.date = r.dateTime(u"date"_s);
    // The start and end stay as text and are not joined with date, so date alone does not give the
    // moment the session starts.
    s.from = r.text(u"from"_s);
    s.to = r.text(u"to"_s);
    s.roomId = r.integer(u"room_id"_s);
    s.active = r.flag(u"active"_s);
    s.activeClassId = r.integer(u"active_class_id"_s);
    s.roomName = r.text(u"room_name"_s);
    // Read from the session's own key, apart from the class's list; nothing here compares the two.
    s.students = r.list<Student>(u"students"_s);
    return s;
}

// The date is the one value that needs converting, because the record holds a QDateTime and the
// JSON gets text. The check keeps an empty date from being dereferenced and puts an empty
// JsonValue under the key instead. Both branches are wrapped as JsonValue so that the conditional
// has a single type.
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

// Builds the top of the tree. The ids of the semester, course and sub-course are read beside the
// full course record and are not taken from it.
ActiveClassDetailsModel ActiveClassDetailsModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, "ActiveClassDetailsModel");
    ActiveClassDetailsModel m;
    m.id = r.integer(u"id"_s);
    m.name = r.textForm(u"name"_s);
    m.price = r.text(u"price"_s);
    m.semesterId = r.integer(u"semester_id"_s);
    m.courseId = r.integer(u"course_id"_s);
    m.subCourseId = r.integer(u"sub_course_id"_s);
    m.qrUrl = r.text(u"qr_url"_s);
    m.active = r.flag(u"active"_s);
    m.secondCategoryName = r.text(u"second_category_name"_s);
    // Comes from its own key and is not counted from students, so with 12 in the JSON and 10 rows
    // in the list it stays 12.
    m.currentStudentsNumber = r.integer(u"current_students_number"_s);
    m.lectures = r.list<Lecture>(u"lectures"_s);
    m.students = r.list<Student>(u"students"_s);
    m.sessions = r.list<Session>(u"sessions"_s);
    m.course = r.record<Course>(u"course"_s);
    return m;
}

// Writes the stored values as they are. After a change to students, currentStudentsNumber keeps
// its old value unless the caller sets it too.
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
