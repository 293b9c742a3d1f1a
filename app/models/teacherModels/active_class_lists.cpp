/*
 * Reads two lists, courses and rooms, and writes them back. ActiveClassLists::fromJson starts the
 * walk: a course brings its lectures and media with it, while a room is flat. The readers and
 * writers use the same keys in both directions. Course, Lecture and Media repeat names used for
 * the class details, but their fields and some of their read rules differ, so a change here does
 * not carry over there.
 */
#include "models/teacherModels/active_class_lists.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::active_class_lists {

// Four values are kept. An icon, size or uuid in the JSON has no field here and does not come back
// from toJson.
Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Media");
    Media m;
    m.id = r.integer(u"id"_s);
    m.name = r.textForm(u"name"_s);
    m.url = r.text(u"url"_s);
    m.thumb = r.text(u"thumb"_s);
    return m;
}

JsonValue Media::toJson() const {
    return ObjectWriter().add("id", id).add("name", name).add("url", url).add("thumb", thumb).done();
}

// A lecture carries its prices and its place among categories, semester and courses, all flat. Its
// name goes through the name rule into a Name, not into a plain text.
Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lecture");
    Lecture l;
    l.id = r.integer(u"id"_s);
    l.name = r.name(u"name"_s);
    l.firstCategoryId = r.integer(u"first_category_id"_s);
    l.secondCategoryId = r.integer(u"second_category_id"_s);
    l.thirdCategoryId = r.integer(u"third_category_id"_s);
    l.semesterId = r.integer(u"semester_id"_s);
    l.courseId = r.integer(u"course_id"_s);
    l.subCourseId = r.integer(u"sub_course_id"_s);
    // Prices and the discount percentage stay text, so nothing is rounded on the way through, but
    // a sum needs converting first.
    l.price = r.text(u"price"_s);
    l.parentId = r.integer(u"parent_id"_s);
    l.active = r.flag(u"active"_s);
    l.showOrder = r.integer(u"show_order"_s);
    l.priceAfterDiscount = r.text(u"price_after_discount"_s);
    l.discountPercentage = r.text(u"discount_percentage"_s);
    l.isPurchased = r.integer(u"is_purchased"_s);
    return l;
}

// Writes all fifteen keys that fromJson reads. A field added to the reader needs a matching line
// here to survive a trip through JSON.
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

// Fills the course's own values and then two nested lists. The lectures sit inside their course,
// so choosing a course already gives the lectures that came with it.
Course Course::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Course");
    Course c;
    c.id = r.integer(u"id"_s);
    c.name = r.name(u"name"_s);
    // The description uses the same rule as the name and is kept as a Name, unlike the class
    // details, where it is a record with one text.
    c.description = r.name(u"description"_s);
    c.price = r.text(u"price"_s);
    c.priceAfterDiscount = r.text(u"price_after_discount"_s);
    c.teacherId = r.integer(u"teacher_id"_s);
    c.introVideo = r.text(u"intro_video"_s);
    c.whatsappLink = r.text(u"whatsapp_link"_s);
    c.hasAttendance = r.integer(u"has_attendance"_s);
    c.attendancePrice = r.text(u"attendance_price"_s);
    // The category links are bare ids; no category record is read with them here.
    c.secondCategoryId = r.integer(u"second_category_id"_s);
    c.thirdCategoryId = r.integer(u"third_category_id"_s);
    c.firstCategoryId = r.integer(u"first_category_id"_s);
    c.semesterId = r.integer(u"semester_id"_s);
    c.parentId = r.integer(u"parent_id"_s);
    c.active = r.flag(u"active"_s);
    c.showOrder = r.integer(u"show_order"_s);
    c.isFeatured = r.integer(u"is_featured"_s);
    c.isRecommended = r.integer(u"is_recommended"_s);
    // Rows stay in the list as read. Nothing here sorts them by showOrder or checks that their
    // courseId equals this course's id.
    c.lectures = r.list<Lecture>(u"lectures"_s);
    c.discountPercentage = r.text(u"discount_percentage"_s);
    c.isPurchased = r.integer(u"is_purchased"_s);
    // Read from its own key and not from the size of media, so it can be true beside an empty
    // list.
    c.hasMedia = r.flag(u"has_media"_s);
    c.media = r.list<Media>(u"media"_s);
    return c;
}

// Writes back the same 24 keys, with lectures and media passed as whole lists. The two Name fields
// go through the writer like the rest, with no conversion here.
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

// The name uses textForm while the description uses plain text, so the two do not share one rule
// for unusual input.
Room Room::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Room");
    Room m;
    m.id = r.integer(u"id"_s);
    m.name = r.textForm(u"name"_s);
    m.description = r.text(u"description"_s);
    m.capacity = r.integer(u"capacity"_s);
    return m;
}

// Covers the four fields of the reader; the different order of the lines does not change which key
// a value goes under.
JsonValue Room::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("capacity", capacity)
        .add("description", description)
        .done();
}

// The entry point for the two lists. They are read from separate keys and nothing links a room to
// a course.
ActiveClassLists ActiveClassLists::fromJson(const JsonValue& json) {
    ObjectReader r(json, "ActiveClassLists");
    ActiveClassLists l;
    l.courses = r.list<Course>(u"courses"_s);
    l.rooms = r.list<Room>(u"rooms"_s);
    return l;
}

// Both keys are written without a check, because the lists are plain and can be empty but never
// missing.
JsonValue ActiveClassLists::toJson() const {
    return ObjectWriter().add("courses", courses).add("rooms", rooms).done();
}

} // namespace models::active_class_lists
