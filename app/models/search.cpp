/*
 * Turns a search reply into records and back. Search::fromJson starts the read and hands each
 * array element to the fromJson of Course, Teacher or Lecture; Course does the same for its media.
 * Each reader fills a local record and returns it at the end, so a ReadError from any depth leaves
 * nothing half filled. The toJson methods walk the same tree and leave the records unchanged.
 */
#include "models/search.h"

#include "models/read_rules.h"
#include "models/teachers.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::search {

// A missing number or text stays empty instead of becoming 0 or an empty string, so callers can
// tell "not sent" from zero.
Teacher Teacher::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Teacher");
    Teacher t;
    t.id = r.integer(u"id"_s);
    t.firstName = r.text(u"first_name"_s);
    t.lastName = r.text(u"last_name"_s);
    t.isFollowing = r.integer(u"is_following"_s);
    t.secondCategoryName = r.name(u"second_category_name"_s);
    t.image = r.text(u"image"_s);
    return t;
}

// The braces fill teachers::Teachers by position. First and last name share a type, so a changed
// member order there could swap them and still compile; keep this list in step with that struct.
JsonValue Teacher::toJson() const {
    // The home teacher card has the same fields and writes them the same way.
    return teachers::Teachers{id, firstName, lastName, isFollowing, secondCategoryName, image}.toJson();
}

Course Course::fromJson(const JsonValue& json) {
    // The reader starts each lookup just after the last member it found, so reads follow the
    // text's rough order. Another order gives the same record, but may report a different member
    // when several are bad.
    ObjectReader r(json, "Course");
    Course c;
    c.id = r.integer(u"id"_s);
    // The one number here that turns a missing or null member into 0; is_blocked below stays
    // empty. A course read without is_locked is therefore written with 0.
    c.isLocked = r.integerOrZero(u"is_locked"_s);
    c.isBlocked = r.integer(u"is_blocked"_s);
    c.name = r.name(u"name"_s);
    c.description = r.name(u"description"_s);
    c.price = r.text(u"price"_s);
    c.priceAfterDiscount = r.text(u"price_after_discount"_s);
    c.teacherId = r.integer(u"teacher_id"_s);
    c.secondCategoryId = r.integer(u"second_category_id"_s);
    c.thirdCategoryId = r.integer(u"third_category_id"_s);
    c.firstCategoryId = r.integer(u"first_category_id"_s);
    c.semesterId = r.integer(u"semester_id"_s);
    c.parentId = r.integer(u"parent_id"_s);
    // Must be true or false when present, since flag refuses 0 and 1; is_featured and
    // is_recommended are integers instead.
    c.active = r.flag(u"active"_s);
    c.isFeatured = r.integer(u"is_featured"_s);
    c.isRecommended = r.integer(u"is_recommended"_s);
    c.createdAt = r.dateTime(u"created_at"_s);
    c.updatedAt = r.dateTime(u"updated_at"_s);
    c.secondCategoryName = r.name(u"second_category_name"_s);
    c.teacherFirstName = r.text(u"teacher_first_name"_s);
    c.teacherLastName = r.text(u"teacher_last_name"_s);
    c.teacherImage = r.text(u"teacher_image"_s);
    c.isFavorite = r.integer(u"is_favorite"_s);
    c.inCart = r.integer(u"in_cart"_s);
    c.discountPercentage = r.text(u"discount_percentage"_s);
    c.hasMedia = r.flag(u"has_media"_s);
    // The array must be there, even if empty: a missing or null media makes the whole course fail.
    // For the third course of a search, this reader reports the path media and the list in Search
    // puts courses[2] before it, giving Search.courses[2].media.
    c.media = r.list<Media>(u"media"_s);
    return c;
}

JsonValue Course::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("is_blocked", isBlocked)
        .add("is_locked", isLocked)
        .add("name", name)
        .add("description", description)
        .add("price", price)
        .add("price_after_discount", priceAfterDiscount)
        .add("teacher_id", teacherId)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("first_category_id", firstCategoryId)
        .add("semester_id", semesterId)
        .add("parent_id", parentId)
        .add("active", active)
        .add("is_featured", isFeatured)
        .add("is_recommended", isRecommended)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("second_category_name", secondCategoryName)
        .add("teacher_first_name", teacherFirstName)
        .add("teacher_last_name", teacherLastName)
        .add("teacher_image", teacherImage)
        .add("is_favorite", isFavorite)
        .add("in_cart", inCart)
        .add("discount_percentage", discountPercentage)
        .add("has_media", hasMedia)
        .add("media", media)
        .done();
}

// Leaves a description in the JSON unread, so its kind cannot make the row fail. Unlike in Course,
// a missing is_locked stays empty here.
Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lecture");
    Lecture l;
    l.isEmpty = r.integer(u"is_empty"_s);
    l.isLocked = r.integer(u"is_locked"_s);
    l.isBlocked = r.integer(u"is_blocked"_s);
    l.id = r.integer(u"id"_s);
    l.isPurchased = r.integer(u"is_purchased"_s);
    l.name = r.name(u"name"_s);
    l.courseName = r.name(u"course_name"_s);
    l.subCourseName = r.name(u"sub_course_name"_s);
    l.firstCategoryId = r.integer(u"first_category_id"_s);
    l.secondCategoryId = r.integer(u"second_category_id"_s);
    l.thirdCategoryId = r.integer(u"third_category_id"_s);
    l.semesterId = r.integer(u"semester_id"_s);
    l.courseId = r.integer(u"course_id"_s);
    l.subCourseId = r.integer(u"sub_course_id"_s);
    l.price = r.text(u"price"_s);
    l.parentId = r.integer(u"parent_id"_s);
    l.active = r.flag(u"active"_s);
    l.priceAfterDiscount = r.text(u"price_after_discount"_s);
    l.createdAt = r.dateTime(u"created_at"_s);
    l.updatedAt = r.dateTime(u"updated_at"_s);
    l.secondCategoryName = r.name(u"second_category_name"_s);
    l.teacherFirstName = r.text(u"teacher_first_name"_s);
    l.teacherLastName = r.text(u"teacher_last_name"_s);
    l.teacherImage = r.text(u"teacher_image"_s);
    l.isOnline = r.flag(u"is_online"_s);
    l.discountPercentage = r.text(u"discount_percentage"_s);
    return l;
}

// Writes description from the field, which fromJson never fills, so reading a row and writing it
// back drops the server's text.
JsonValue Lecture::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("course_name", courseName)
        .add("sub_course_name", subCourseName)
        .add("is_purchased", isPurchased)
        .add("name", name)
        .add("is_empty", isEmpty)
        .add("first_category_id", firstCategoryId)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("semester_id", semesterId)
        .add("is_blocked", isBlocked)
        .add("is_locked", isLocked)
        .add("course_id", courseId)
        .add("sub_course_id", subCourseId)
        .add("price", price)
        .add("parent_id", parentId)
        .add("active", active)
        .add("price_after_discount", priceAfterDiscount)
        .add("description", description)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("second_category_name", secondCategoryName)
        .add("teacher_first_name", teacherFirstName)
        .add("teacher_last_name", teacherLastName)
        .add("teacher_image", teacherImage)
        .add("is_online", isOnline)
        .add("discount_percentage", discountPercentage)
        .done();
}

Search Search::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Search");
    Search s;
    // All four lists are required: a search without hits needs empty arrays, and one bad element
    // in any of them fails the whole search.
    s.courses = r.list<Course>(u"courses"_s);
    s.teachers = r.list<Teacher>(u"teachers"_s);
    s.subCourses = r.list<Lecture>(u"sub_courses"_s);
    s.lectures = r.list<Lecture>(u"lectures"_s);
    return s;
}

JsonValue Search::toJson() const {
    return ObjectWriter()
        .add("courses", courses)
        .add("teachers", teachers)
        .add("sub_courses", subCourses)
        .add("lectures", lectures)
        .done();
}

} // namespace models::search
