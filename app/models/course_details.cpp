/*
 * Reads a course page's JSON into nested records and writes them out again.
 * CourseDetails::fromJson is the way in: its list reads convert each element with that type's own
 * fromJson, so a course pulls in its add-ons, media and terms, and a term its lectures. Each
 * reader wraps its value in an ObjectReader named after the type and fetches the members by key.
 * The writers pass their fields to an ObjectWriter, and those of SubCourse and CourseDetails leave
 * out some of what was read, so JSON written here is not a full copy of the input.
 */
#include "models/course_details.h"

#include "models/extra_read_rules.h"
#include "models/home.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::course_details {

// isSelected is not read and keeps its false default, so an add-on read afresh starts unticked.
AddOn AddOn::fromJson(const JsonValue& json) {
    ObjectReader r(json, "AddOn");
    AddOn a;
    a.name = r.name(u"name"_s);
    a.description = r.name(u"description"_s);
    // The price stays text, so the decimals of a value such as "7.500" are kept as sent.
    a.price = r.text(u"price"_s);
    a.isOnline = r.flag(u"is_online"_s);
    a.active = r.flag(u"active"_s);
    a.courseId = r.integer(u"course_id"_s);
    a.id = r.integer(u"id"_s);
    a.forSale = r.integer(u"for_sale"_s);
    a.discountPercentage = r.text(u"discount_percentage"_s);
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

// Course and term are linked by id alone; nothing here checks that the ids match the enclosing
// term.
SubCourseLecture SubCourseLecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourseLecture");
    SubCourseLecture l;
    l.id = r.integer(u"id"_s);
    l.courseId = r.integer(u"course_id"_s);
    l.subCourseId = r.integer(u"sub_course_id"_s);
    l.name = r.name(u"name"_s);
    l.price = r.text(u"price"_s);
    l.duration = r.text(u"duration"_s);
    l.notesCount = r.integer(u"notes_count"_s);
    l.inCart = r.integer(u"in_cart"_s);
    l.forSale = r.integer(u"for_sale"_s);
    l.isPurchased = r.integer(u"is_purchased"_s);
    return l;
}

// Writes the same ten keys that fromJson reads, in another order; a key added to one needs adding
// to the other to survive a round trip.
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

// Serves the sub_courses and the services of a course, and the favourite terms too, so a stricter
// read here affects all three.
SubCourse SubCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubCourse");
    SubCourse s;
    s.id = r.integer(u"id"_s);
    s.name = r.name(u"name"_s);
    s.price = r.text(u"price"_s);
    s.priceAfterDiscount = r.text(u"price_after_discount"_s);
    s.firstCategoryId = r.integer(u"first_category_id"_s);
    s.secondCategoryId = r.integer(u"second_category_id"_s);
    s.thirdCategoryId = r.integer(u"third_category_id"_s);
    s.hasAttendance = r.integer(u"has_attendance"_s);
    // A price of 12 or "7.500" becomes 12.0 or 7.5; a missing or null one has the text form "null"
    // and is refused, unlike the prices above, which stay text.
    s.attendancePrice = realFromTextForm(r, u"attendance_price"_s);
    s.semesterId = r.integer(u"semester_id"_s);
    s.courseId = r.integer(u"course_id"_s);
    s.isOnline = r.flag(u"is_online"_s);
    s.parentId = r.integer(u"parent_id"_s);
    // The dates of a term are kept as text and not parsed, unlike created_at in home::Course,
    // which is read with dateTime.
    s.startDate = r.text(u"start_date"_s);
    s.endDate = r.text(u"end_date"_s);
    s.active = r.flag(u"active"_s);
    s.forSale = r.integer(u"for_sale"_s);
    s.showOrder = r.integer(u"show_order"_s);
    s.description = r.name(u"description"_s);
    s.deletedAt = r.text(u"deleted_at"_s);
    s.createdAt = r.text(u"created_at"_s);
    s.updatedAt = r.text(u"updated_at"_s);
    s.inCartAttendance = r.integer(u"in_cart_attendance"_s);
    // Falls back to 0, so after a read this field is set even where the server sent none;
    // CourseDetails leaves its own isFavorite empty in that case.
    s.isFavorite = r.integerOrZero(u"is_favorite"_s);
    s.inCart = r.integer(u"in_cart"_s);
    s.lecturesCount = r.integer(u"lectures_count"_s);
    // A term sent without classes gets an empty list, so callers cannot tell that from a term with
    // no lectures.
    s.classes = r.listOrEmpty<SubCourseLecture>(u"classes"_s);
    s.discountPercentage = r.text(u"discount_percentage"_s);
    s.totalSubCoursePrice = r.text(u"total_sub_course_price"_s);
    s.isPurchased = r.integer(u"is_purchased"_s);
    s.isLocked = r.integer(u"is_locked"_s);
    s.isBlocked = r.integer(u"is_blocked"_s);
    s.courseName = r.name(u"course_name"_s);
    return s;
}

// Writes 29 of the 33 members that fromJson takes: classes, in_cart_attendance,
// total_sub_course_price and course_name stay out, so a term read back from this JSON has an empty
// lecture list.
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
    m.id = r.integer(u"id"_s);
    // Any kind of value is taken in its text form: a name sent as the number 12 becomes "12", and
    // a missing one becomes the text "null", not an empty optional.
    m.name = r.textForm(u"name"_s);
    m.url = r.text(u"url"_s);
    m.thumb = r.text(u"thumb"_s);
    m.icon = r.text(u"icon"_s);
    m.formatedSize = r.text(u"formated_size"_s);
    return m;
}

// The values are passed by position, so their order must match the members of home::Media. Five of
// the six are texts, so a swapped pair would compile and put a value under the wrong key.
JsonValue Media::toJson() const {
    // One writer serves every media record with these six fields.
    return home::Media{id, name, url, thumb, icon, formatedSize}.toJson();
}

CourseDetails CourseDetails::fromJson(const JsonValue& json) {
    ObjectReader r(json, "CourseDetails");
    CourseDetails c;
    c.id = r.integer(u"id"_s);
    c.name = r.name(u"name"_s);
    c.description = r.name(u"description"_s);
    c.price = r.text(u"price"_s);
    c.priceAfterDiscount = r.text(u"price_after_discount"_s);
    c.teacherId = r.integer(u"teacher_id"_s);
    c.introVideo = r.text(u"intro_video"_s);
    c.whatsappLink = r.text(u"whatsapp_link"_s);
    c.secondCategoryId = r.integer(u"second_category_id"_s);
    c.thirdCategoryId = r.integer(u"third_category_id"_s);
    c.firstCategoryId = r.integer(u"first_category_id"_s);
    c.semesterId = r.integer(u"semester_id"_s);
    c.parentId = r.integer(u"parent_id"_s);
    c.active = r.flag(u"active"_s);
    c.isFeatured = r.integer(u"is_featured"_s);
    c.isRecommended = r.integer(u"is_recommended"_s);
    c.forSale = r.integer(u"for_sale"_s);
    // Falls back to an empty list, as do services and sub_courses; media below uses the plain list
    // read without that fallback.
    c.addOns = r.listOrEmpty<AddOn>(u"add_ons"_s);
    c.cartCount = r.integer(u"cart_count"_s);
    c.inCart = r.integer(u"in_cart"_s);
    c.isFavorite = r.integer(u"is_favorite"_s);
    c.termsCount = r.integer(u"terms_count"_s);
    c.subscribersCount = r.integer(u"subscribers_count"_s);
    c.duration = r.text(u"duration"_s);
    c.teacherFirstName = r.text(u"teacher_first_name"_s);
    c.teacherLastName = r.text(u"teacher_last_name"_s);
    c.teacherImage = r.text(u"teacher_image"_s);
    c.autoIntro = r.integer(u"auto_intro"_s);
    // Services have the same shape as terms and go through SubCourse::fromJson, its
    // attendance_price check included.
    c.services = r.listOrEmpty<SubCourse>(u"services"_s);
    c.discountPercentage = r.text(u"discount_percentage"_s);
    c.isPurchased = r.integer(u"is_purchased"_s);
    c.hasMedia = r.flag(u"has_media"_s);
    c.isBlocked = r.integer(u"is_blocked"_s);
    c.isLocked = r.integer(u"is_locked"_s);
    c.thumbnail = r.text(u"thumbnail"_s);
    c.subCourses = r.listOrEmpty<SubCourse>(u"sub_courses"_s);
    c.media = r.list<Media>(u"media"_s);
    // Checked for kind so that a malformed course is refused, though nothing keeps them.
    r.testedText(u"attendance_price"_s);
    r.testedInteger(u"has_attendance"_s);
    r.testedText(u"created_at"_s);
    r.testedText(u"updated_at"_s);
    r.testedText(u"deleted_at"_s);
    r.testedFlag(u"fix_media"_s);
    r.testedInteger(u"is_approved"_s);
    r.testedText(u"project_uri"_s);
    r.testedInteger(u"show_order"_s);
    return c;
}

// isBlocked is read but not written, so it is empty in a course read back from this JSON. Services
// and terms are written by SubCourse::toJson, so the four members it leaves out are absent here as
// well.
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
