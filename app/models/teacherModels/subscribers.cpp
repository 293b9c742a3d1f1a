/*
 * Converts subscriber lists between JSON and typed structs at three levels: a whole course, a
 * sub-course and a lecture. Each of the three carries its own descriptive fields plus a count and
 * an optional list of Subscribers, the row type they share. Reading goes through listOrNull for
 * the lists, and writing goes through addList, so an unset list yields no key. The three types
 * repeat many keys without sharing code, so a change to a common field has to be made in each pair
 * of methods.
 */
#include "models/teacherModels/subscribers.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::subscribers {

namespace {
// A list field is left out of the written object when it is empty.
template <class T> void addList(ObjectWriter& w, const QString& key, const std::optional<QList<T>>& list) {
    // The test is on the optional and not on the list's size: an unset list adds no key, while a
    // list that is set but has 0 elements is still handed to the writer. T is deduced from the
    // argument, which lets the same helper serve both subscribers and media.
    if (list)
        w.add(key, *list);
}
} // namespace

// Reads one row of the lists below. The date is kept as text and not parsed, so sorting rows by it
// compares strings unless the caller converts it first.
Subscribers Subscribers::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Subscribers");
    Subscribers s;
    s.firstName = r.text(u"first_name"_s);
    s.lastName = r.text(u"last_name"_s);
    s.servicesNumbers = r.text(u"services_numbers"_s);
    s.phoneCode = r.text(u"phone_code"_s);
    s.phone = r.text(u"phone"_s);
    s.date = r.text(u"date"_s);
    s.withdrawnAt = r.asIs(u"withdrawn_at"_s);
    return s;
}

// A row has no list member, so it can be written in one chain on a temporary writer, without
// addList.
JsonValue Subscribers::toJson() const {
    return ObjectWriter()
        .add("first_name", firstName)
        .add("last_name", lastName)
        .add("services_numbers", servicesNumbers)
        .add("phone_code", phoneCode)
        .add("phone", phone)
        .add("date", date)
        .add("withdrawn_at", withdrawnAt)
        .done();
}

SubscribersCourse SubscribersCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubscribersCourse");
    SubscribersCourse c;
    c.id = r.integer(u"id"_s);
    // The course name is read with textForm, while the sub-course and the lecture read theirs with
    // name; code that handles all three levels must allow for this.
    c.name = r.textForm(u"name"_s);
    c.description = r.name(u"description"_s);
    c.price = r.text(u"price"_s);
    // Taken as is at course level, but read as text for sub-courses and lectures.
    c.priceAfterDiscount = r.asIs(u"price_after_discount"_s);
    c.teacherId = r.integer(u"teacher_id"_s);
    c.introVideo = r.text(u"intro_video"_s);
    c.whatsappLink = r.asIs(u"whatsapp_link"_s);
    c.secondCategoryId = r.integer(u"second_category_id"_s);
    c.thirdCategoryId = r.integer(u"third_category_id"_s);
    c.firstCategoryId = r.integer(u"first_category_id"_s);
    c.semesterId = r.integer(u"semester_id"_s);
    c.parentId = r.integer(u"parent_id"_s);
    c.active = r.flag(u"active"_s);
    c.isFeatured = r.integer(u"is_featured"_s);
    c.isRecommended = r.integer(u"is_recommended"_s);
    c.deletedAt = r.asIs(u"deleted_at"_s);
    c.createdAt = r.text(u"created_at"_s);
    c.updatedAt = r.text(u"updated_at"_s);
    c.secondCategoryName = r.name(u"second_category_name"_s);
    // The count and the list are read separately and never compared. If the reply says 40 and
    // brings 10 rows, the struct holds 40 and 10, so use the list's own size when looping over it.
    c.subscribersCount = r.integer(u"subscribers_count"_s);
    c.subscribers = r.listOrNull<Subscribers>(u"subscribers"_s);
    c.discountPercentage = r.text(u"discount_percentage"_s);
    c.isPurchased = r.integer(u"is_purchased"_s);
    c.hasMedia = r.flag(u"has_media"_s);
    // Optional here, so missing media differs from an empty list; Question and StudentsClass hold
    // plain lists that cannot show the difference.
    c.media = r.listOrNull<cart::Media>(u"media"_s);
    return c;
}

JsonValue SubscribersCourse::toJson() const {
    // The writer is a named variable because addList takes it by non-const reference, which a
    // temporary cannot bind to.
    ObjectWriter w;
    w.add("id", id)
        .add("name", name)
        .add("description", description)
        .add("price", price)
        .add("price_after_discount", priceAfterDiscount)
        .add("teacher_id", teacherId)
        .add("intro_video", introVideo)
        .add("whatsapp_link", whatsappLink)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("first_category_id", firstCategoryId)
        .add("semester_id", semesterId)
        .add("parent_id", parentId)
        .add("active", active)
        .add("is_featured", isFeatured)
        .add("is_recommended", isRecommended)
        .add("deleted_at", deletedAt)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("second_category_name", secondCategoryName)
        .add("subscribers_count", subscribersCount);
    // The chain stops here because this key is conditional. The adds before it changed w itself,
    // which is why their chained result can be dropped and the writing can go on with w.
    addList(w, "subscribers", subscribers);
    w.add("discount_percentage", discountPercentage)
        .add("is_purchased", isPurchased)
        .add("has_media", hasMedia);
    addList(w, "media", media);
    return w.done();
}

// Differs from the course reader in having course_id, course_name, is_online and show_order, and
// in having no media, teacher or intro video.
SubscribersSubCourse SubscribersSubCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubscribersSubCourse");
    SubscribersSubCourse s;
    s.id = r.integer(u"id"_s);
    s.name = r.name(u"name"_s);
    s.price = r.text(u"price"_s);
    s.priceAfterDiscount = r.text(u"price_after_discount"_s);
    s.firstCategoryId = r.integer(u"first_category_id"_s);
    s.secondCategoryId = r.integer(u"second_category_id"_s);
    s.thirdCategoryId = r.integer(u"third_category_id"_s);
    s.semesterId = r.integer(u"semester_id"_s);
    s.courseId = r.integer(u"course_id"_s);
    s.isOnline = r.flag(u"is_online"_s);
    s.parentId = r.integer(u"parent_id"_s);
    s.active = r.flag(u"active"_s);
    s.showOrder = r.integer(u"show_order"_s);
    s.description = r.name(u"description"_s);
    s.deletedAt = r.asIs(u"deleted_at"_s);
    s.createdAt = r.text(u"created_at"_s);
    s.updatedAt = r.text(u"updated_at"_s);
    s.secondCategoryName = r.name(u"second_category_name"_s);
    s.courseName = r.name(u"course_name"_s);
    s.subscribersCount = r.integer(u"subscribers_count"_s);
    // Uses the same row type as the course, so a change to Subscribers::fromJson affects all three
    // levels.
    s.subscribers = r.listOrNull<Subscribers>(u"subscribers"_s);
    s.discountPercentage = r.text(u"discount_percentage"_s);
    s.isPurchased = r.integer(u"is_purchased"_s);
    return s;
}

JsonValue SubscribersSubCourse::toJson() const {
    ObjectWriter w;
    w.add("id", id)
        .add("name", name)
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
        .add("show_order", showOrder)
        .add("description", description)
        .add("deleted_at", deletedAt)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("second_category_name", secondCategoryName)
        .add("course_name", courseName)
        .add("subscribers_count", subscribersCount);
    addList(w, "subscribers", subscribers);
    // Only the list before this needs a presence check; the two remaining fields are plain adds,
    // so the chain can end directly in done().
    return w.add("discount_percentage", discountPercentage).add("is_purchased", isPurchased).done();
}

SubscribersLecture SubscribersLecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubscribersLecture");
    SubscribersLecture l;
    l.id = r.integer(u"id"_s);
    l.name = r.name(u"name"_s);
    l.firstCategoryId = r.integer(u"first_category_id"_s);
    l.secondCategoryId = r.integer(u"second_category_id"_s);
    l.thirdCategoryId = r.integer(u"third_category_id"_s);
    l.semesterId = r.integer(u"semester_id"_s);
    l.courseId = r.integer(u"course_id"_s);
    // A lecture names both its parents, this one and course_id, whereas a sub-course has course_id
    // alone. There is no is_online key at this level.
    l.subCourseId = r.integer(u"sub_course_id"_s);
    l.price = r.text(u"price"_s);
    l.parentId = r.integer(u"parent_id"_s);
    l.active = r.flag(u"active"_s);
    l.showOrder = r.integer(u"show_order"_s);
    l.priceAfterDiscount = r.text(u"price_after_discount"_s);
    l.description = r.name(u"description"_s);
    l.deletedAt = r.asIs(u"deleted_at"_s);
    l.createdAt = r.text(u"created_at"_s);
    l.updatedAt = r.text(u"updated_at"_s);
    l.secondCategoryName = r.name(u"second_category_name"_s);
    l.courseName = r.name(u"course_name"_s);
    l.subscribersCount = r.integer(u"subscribers_count"_s);
    // An unset result is kept as such, which lets toJson leave the key out again instead of
    // writing an empty list.
    l.subscribers = r.listOrNull<Subscribers>(u"subscribers"_s);
    l.discountPercentage = r.text(u"discount_percentage"_s);
    l.isPurchased = r.integer(u"is_purchased"_s);
    return l;
}

JsonValue SubscribersLecture::toJson() const {
    ObjectWriter w;
    w.add("id", id)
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
        .add("description", description)
        .add("deleted_at", deletedAt)
        .add("created_at", createdAt)
        .add("updated_at", updatedAt)
        .add("second_category_name", secondCategoryName)
        .add("course_name", courseName)
        .add("subscribers_count", subscribersCount);
    // Must run before done() below, which hands back the finished value.
    addList(w, "subscribers", subscribers);
    return w.add("discount_percentage", discountPercentage).add("is_purchased", isPurchased).done();
}

} // namespace models::subscribers
