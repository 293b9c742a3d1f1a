#include "models/search.h"

#include "models/read_rules.h"
#include "models/teachers.h"
#include "models/write_rules.h"

namespace models::search {

Teacher Teacher::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Teacher");
    Teacher t;
    t.id = r.integer("id");
    t.firstName = r.text("first_name");
    t.lastName = r.text("last_name");
    t.isFollowing = r.integer("is_following");
    t.secondCategoryName = r.name("second_category_name");
    t.image = r.text("image");
    return t;
}

JsonValue Teacher::toJson() const {
    // The home teacher card has the same fields and writes them the same way.
    return teachers::Teachers{id, firstName, lastName, isFollowing, secondCategoryName, image}.toJson();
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
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("url", url)
        .add("thumb", thumb)
        .add("icon", icon)
        .add("formated_size", formatedSize)
        .done();
}

Course Course::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Course");
    Course c;
    c.id = r.integer("id");
    c.isLocked = r.integerOrZero("is_locked");
    c.isBlocked = r.integer("is_blocked");
    c.name = r.name("name");
    c.description = r.name("description");
    c.price = r.text("price");
    c.priceAfterDiscount = r.text("price_after_discount");
    c.teacherId = r.integer("teacher_id");
    c.secondCategoryId = r.integer("second_category_id");
    c.thirdCategoryId = r.integer("third_category_id");
    c.firstCategoryId = r.integer("first_category_id");
    c.semesterId = r.integer("semester_id");
    c.parentId = r.integer("parent_id");
    c.active = r.flag("active");
    c.isFeatured = r.integer("is_featured");
    c.isRecommended = r.integer("is_recommended");
    c.createdAt = r.dateTime("created_at");
    c.updatedAt = r.dateTime("updated_at");
    c.secondCategoryName = r.name("second_category_name");
    c.teacherFirstName = r.text("teacher_first_name");
    c.teacherLastName = r.text("teacher_last_name");
    c.teacherImage = r.text("teacher_image");
    c.isFavorite = r.integer("is_favorite");
    c.inCart = r.integer("in_cart");
    c.discountPercentage = r.text("discount_percentage");
    c.hasMedia = r.flag("has_media");
    c.media = r.list<Media>("media");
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

Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lecture");
    Lecture l;
    l.isEmpty = r.integer("is_empty");
    l.isLocked = r.integer("is_locked");
    l.isBlocked = r.integer("is_blocked");
    l.id = r.integer("id");
    l.isPurchased = r.integer("is_purchased");
    l.name = r.name("name");
    l.courseName = r.name("course_name");
    l.subCourseName = r.name("sub_course_name");
    l.firstCategoryId = r.integer("first_category_id");
    l.secondCategoryId = r.integer("second_category_id");
    l.thirdCategoryId = r.integer("third_category_id");
    l.semesterId = r.integer("semester_id");
    l.courseId = r.integer("course_id");
    l.subCourseId = r.integer("sub_course_id");
    l.price = r.text("price");
    l.parentId = r.integer("parent_id");
    l.active = r.flag("active");
    l.priceAfterDiscount = r.text("price_after_discount");
    l.createdAt = r.dateTime("created_at");
    l.updatedAt = r.dateTime("updated_at");
    l.secondCategoryName = r.name("second_category_name");
    l.teacherFirstName = r.text("teacher_first_name");
    l.teacherLastName = r.text("teacher_last_name");
    l.teacherImage = r.text("teacher_image");
    l.isOnline = r.flag("is_online");
    l.discountPercentage = r.text("discount_percentage");
    return l;
}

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
    s.courses = r.list<Course>("courses");
    s.teachers = r.list<Teacher>("teachers");
    s.subCourses = r.list<Lecture>("sub_courses");
    s.lectures = r.list<Lecture>("lectures");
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
