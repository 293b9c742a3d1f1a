#include "models/teacherModels/subscribers.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::subscribers {

namespace {
// A list field is left out of the written object when it is empty.
template <class T> void addList(ObjectWriter& w, const QString& key, const std::optional<QList<T>>& list) {
    if (list)
        w.add(key, *list);
}
} // namespace

Subscribers Subscribers::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Subscribers");
    Subscribers s;
    s.firstName = r.text("first_name");
    s.lastName = r.text("last_name");
    s.servicesNumbers = r.text("services_numbers");
    s.phoneCode = r.text("phone_code");
    s.phone = r.text("phone");
    s.date = r.text("date");
    s.withdrawnAt = r.asIs("withdrawn_at");
    return s;
}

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
    c.id = r.integer("id");
    c.name = r.textForm("name");
    c.description = r.name("description");
    c.price = r.text("price");
    c.priceAfterDiscount = r.asIs("price_after_discount");
    c.teacherId = r.integer("teacher_id");
    c.introVideo = r.text("intro_video");
    c.whatsappLink = r.asIs("whatsapp_link");
    c.secondCategoryId = r.integer("second_category_id");
    c.thirdCategoryId = r.integer("third_category_id");
    c.firstCategoryId = r.integer("first_category_id");
    c.semesterId = r.integer("semester_id");
    c.parentId = r.integer("parent_id");
    c.active = r.flag("active");
    c.isFeatured = r.integer("is_featured");
    c.isRecommended = r.integer("is_recommended");
    c.deletedAt = r.asIs("deleted_at");
    c.createdAt = r.text("created_at");
    c.updatedAt = r.text("updated_at");
    c.secondCategoryName = r.name("second_category_name");
    c.subscribersCount = r.integer("subscribers_count");
    c.subscribers = r.listOrNull<Subscribers>("subscribers");
    c.discountPercentage = r.text("discount_percentage");
    c.isPurchased = r.integer("is_purchased");
    c.hasMedia = r.flag("has_media");
    c.media = r.listOrNull<cart::Media>("media");
    return c;
}

JsonValue SubscribersCourse::toJson() const {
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
    addList(w, "subscribers", subscribers);
    w.add("discount_percentage", discountPercentage)
        .add("is_purchased", isPurchased)
        .add("has_media", hasMedia);
    addList(w, "media", media);
    return w.done();
}

SubscribersSubCourse SubscribersSubCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubscribersSubCourse");
    SubscribersSubCourse s;
    s.id = r.integer("id");
    s.name = r.name("name");
    s.price = r.text("price");
    s.priceAfterDiscount = r.text("price_after_discount");
    s.firstCategoryId = r.integer("first_category_id");
    s.secondCategoryId = r.integer("second_category_id");
    s.thirdCategoryId = r.integer("third_category_id");
    s.semesterId = r.integer("semester_id");
    s.courseId = r.integer("course_id");
    s.isOnline = r.flag("is_online");
    s.parentId = r.integer("parent_id");
    s.active = r.flag("active");
    s.showOrder = r.integer("show_order");
    s.description = r.name("description");
    s.deletedAt = r.asIs("deleted_at");
    s.createdAt = r.text("created_at");
    s.updatedAt = r.text("updated_at");
    s.secondCategoryName = r.name("second_category_name");
    s.courseName = r.name("course_name");
    s.subscribersCount = r.integer("subscribers_count");
    s.subscribers = r.listOrNull<Subscribers>("subscribers");
    s.discountPercentage = r.text("discount_percentage");
    s.isPurchased = r.integer("is_purchased");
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
    return w.add("discount_percentage", discountPercentage).add("is_purchased", isPurchased).done();
}

SubscribersLecture SubscribersLecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "SubscribersLecture");
    SubscribersLecture l;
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
    l.description = r.name("description");
    l.deletedAt = r.asIs("deleted_at");
    l.createdAt = r.text("created_at");
    l.updatedAt = r.text("updated_at");
    l.secondCategoryName = r.name("second_category_name");
    l.courseName = r.name("course_name");
    l.subscribersCount = r.integer("subscribers_count");
    l.subscribers = r.listOrNull<Subscribers>("subscribers");
    l.discountPercentage = r.text("discount_percentage");
    l.isPurchased = r.integer("is_purchased");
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
    addList(w, "subscribers", subscribers);
    return w.add("discount_percentage", discountPercentage).add("is_purchased", isPurchased).done();
}

} // namespace models::subscribers
