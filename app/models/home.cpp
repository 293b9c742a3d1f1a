/*
 * Reads the home page's JSON into a tree of records and writes records back. Home::fromJson is the
 * way in: its list reads hand each element to the fromJson of its own type, and a Course in turn
 * reads its Media and the AddOn type of the course page. Each call works on its own ObjectReader,
 * and nothing is shared between calls. The writers mirror the readers key for key, except that
 * Home::toJson leaves out three members. The favourites reuse Course and the course page writes
 * through Media, so a change to those reaches beyond the home page.
 */
#include "models/home.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::home {

Storys Storys::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Storys");
    Storys s;
    s.id = r.integer(u"id"_s);
    // Taken in text form, so a story named with the number 5 gets "5" and one without a name gets
    // "null".
    s.name = r.textForm(u"name"_s);
    // An integer, not a bool, as are is_live, is_purchased and is_vimeo. Test the value held and
    // not the optional, since an optional that holds 0 still counts as true in a condition.
    s.isVideo = r.integer(u"is_video"_s);
    s.thumb = r.text(u"thumb"_s);
    s.url = r.text(u"url"_s);
    // Empty text when missing, where thumb and url stay unset.
    s.duration = r.textOrEmpty(u"duration"_s);
    s.isLive = r.integer(u"is_live"_s);
    s.hideDebugJs = r.text(u"hide_debug_js"_s);
    s.captionButtonJs = r.text(u"caption_button_js"_s);
    s.transcriptButtonJs = r.text(u"transcript_button_js"_s);
    s.isPurchased = r.integer(u"is_purchased"_s);
    s.timeToShow = r.integer(u"time_to_show"_s);
    // The class, course and term ids are read apart, and no check ties them together.
    s.classId = r.integer(u"class_id"_s);
    s.courseId = r.integer(u"course_id"_s);
    s.subCourseId = r.integer(u"sub_course_id"_s);
    s.isVimeo = r.integer(u"is_vimeo"_s);
    return s;
}

JsonValue Storys::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("is_video", isVideo)
        .add("thumb", thumb)
        .add("url", url)
        .add("duration", duration)
        .add("is_live", isLive)
        .add("hide_debug_js", hideDebugJs)
        .add("caption_button_js", captionButtonJs)
        .add("transcript_button_js", transcriptButtonJs)
        .add("is_purchased", isPurchased)
        .add("time_to_show", timeToShow)
        .add("class_id", classId)
        .add("course_id", courseId)
        .add("sub_course_id", subCourseId)
        .add("is_vimeo", isVimeo)
        .done();
}

Package Package::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Package");
    Package p;
    p.id = r.integer(u"id"_s);
    p.name = r.name(u"name"_s);
    // Prices and the expiry stay text, so no arithmetic or date check happens on a package here.
    p.price = r.text(u"price"_s);
    p.oldPrice = r.text(u"old_price"_s);
    p.discountPercentage = r.text(u"discount_percentage"_s);
    p.expiredAt = r.text(u"expired_at"_s);
    p.isPurchased = r.integer(u"is_purchased"_s);
    p.inCart = r.integer(u"in_cart"_s);
    p.isFavorite = r.integer(u"is_favorite"_s);
    // Read with the plain form, whereas Course demands its second_category_name through
    // nameRequired.
    p.secondCategoryName = r.name(u"second_category_name"_s);
    p.image = r.text(u"image"_s);
    return p;
}

JsonValue Package::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("price", price)
        .add("old_price", oldPrice)
        .add("discount_percentage", discountPercentage)
        .add("expired_at", expiredAt)
        .add("is_purchased", isPurchased)
        .add("in_cart", inCart)
        .add("is_favorite", isFavorite)
        .add("second_category_name", secondCategoryName)
        .add("image", image)
        .done();
}

HomeCoupons HomeCoupons::fromJson(const JsonValue& json) {
    ObjectReader r(json, "HomeCoupons");
    HomeCoupons c;
    c.id = r.integer(u"id"_s);
    c.code = r.text(u"code"_s);
    c.title = r.name(u"title"_s);
    c.description = r.name(u"description"_s);
    // Kept as text beside is_fixed; the two are passed on as they come and not combined here.
    c.amount = r.text(u"amount"_s);
    c.isFixed = r.integer(u"is_fixed"_s);
    return c;
}

JsonValue HomeCoupons::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("code", code)
        .add("title", title)
        .add("amount", amount)
        .add("is_fixed", isFixed)
        .add("description", description)
        .done();
}

// A subscription has no id of its own here, only model_type and model_id, which are taken as sent
// and not checked against known kinds.
MySubscriptions MySubscriptions::fromJson(const JsonValue& json) {
    ObjectReader r(json, "MySubscriptions");
    MySubscriptions m;
    m.name = r.name(u"name"_s);
    m.secondCategoryName = r.name(u"second_category_name"_s);
    m.modelType = r.text(u"model_type"_s);
    m.modelId = r.integer(u"model_id"_s);
    m.isLocked = r.integer(u"is_locked"_s);
    m.isBlocked = r.integer(u"is_blocked"_s);
    return m;
}

JsonValue MySubscriptions::toJson() const {
    return ObjectWriter()
        .add("name", name)
        .add("second_category_name", secondCategoryName)
        .add("model_type", modelType)
        .add("model_id", modelId)
        .add("is_locked", isLocked)
        .add("is_blocked", isBlocked)
        .done();
}

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Media");
    Media m;
    m.id = r.integer(u"id"_s);
    m.name = r.textForm(u"name"_s);
    m.url = r.text(u"url"_s);
    m.thumb = r.text(u"thumb"_s);
    m.icon = r.text(u"icon"_s);
    m.formatedSize = r.text(u"formated_size"_s);
    return m;
}

// course_details::Media::toJson builds a home::Media by position and calls this, so a new member
// or a changed order must be carried over there as well.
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
    c.id = r.integer(u"id"_s);
    c.isPurchased = r.integer(u"is_purchased"_s);
    c.forSale = r.integer(u"for_sale"_s);
    // A course without a name is refused, as is one without second_category_name below;
    // CourseDetails reads its name with the plain form.
    c.name = r.nameRequired(u"name"_s);
    // The same AddOn type as on the course page, with its isSelected left false.
    c.addOns = r.listOrEmpty<course_details::AddOn>(u"add_ons"_s);
    c.teacherImage = r.text(u"teacher_image"_s);
    // The text form lets the server send 15 or "15"; both become "15". A missing discount becomes
    // the text "null", not an empty value.
    c.discountPercentage = r.textForm(u"discount_percentage"_s);
    // Read as a whole Name or nothing, so an absent description stays apart from an empty one.
    c.description = r.recordOrNull<Name>(u"description"_s);
    c.price = r.text(u"price"_s);
    c.priceAfterDiscount = r.text(u"price_after_discount"_s);
    c.teacherId = r.integer(u"teacher_id"_s);
    c.secondCategoryId = r.integer(u"second_category_id"_s);
    c.thirdCategoryId = r.integer(u"third_category_id"_s);
    c.firstCategoryId = r.integer(u"first_category_id"_s);
    c.semesterId = r.integer(u"semester_id"_s);
    c.parentId = r.integer(u"parent_id"_s);
    c.isLocked = r.integer(u"is_locked"_s);
    c.isBlocked = r.integer(u"is_blocked"_s);
    c.active = r.flag(u"active"_s);
    c.isFeatured = r.integer(u"is_featured"_s);
    c.isRecommended = r.integer(u"is_recommended"_s);
    // Parsed and not kept as text, as is updated_at, so toJson writes it in the writer's format,
    // which may differ from the server's.
    c.createdAt = r.dateTime(u"created_at"_s);
    c.updatedAt = r.dateTime(u"updated_at"_s);
    c.secondCategoryName = r.nameRequired(u"second_category_name"_s);
    c.teacherFirstName = r.text(u"teacher_first_name"_s);
    c.teacherLastName = r.text(u"teacher_last_name"_s);
    c.isFavorite = r.integer(u"is_favorite"_s);
    c.inCart = r.integer(u"in_cart"_s);
    c.hasMedia = r.flag(u"has_media"_s);
    c.media = r.list<Media>(u"media"_s);
    return c;
}

// All thirty keys that fromJson reads are written, so a member added there needs a line here too.
JsonValue Course::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("is_blocked", isBlocked)
        .add("is_locked", isLocked)
        .add("is_purchased", isPurchased)
        .add("discount_percentage", discountPercentage)
        .add("for_sale", forSale)
        .add("teacher_image", teacherImage)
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
        .add("is_favorite", isFavorite)
        .add("in_cart", inCart)
        .add("has_media", hasMedia)
        .add("media", media)
        .add("add_ons", addOns)
        .done();
}

Home Home::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Home");
    Home h;
    // The counts are taken as sent; nothing checks them against the lengths of the lists below.
    h.cartCount = r.integer(u"cart_count"_s);
    h.notificationCount = r.integer(u"notification_count"_s);
    h.installmentCount = r.integer(u"installment_count"_s);
    // Empty text when missing, while color and amount stay unset.
    h.status = r.textOrEmpty(u"status"_s);
    h.color = r.text(u"color"_s);
    h.amount = r.text(u"amount"_s);
    h.toDebt = r.integer(u"to_debt"_s);
    h.stories = r.list<Storys>(u"stories"_s);
    h.packages = r.list<Package>(u"packages"_s);
    h.courses = r.list<Course>(u"courses"_s);
    h.teachers = r.list<teachers::Teachers>(u"teachers"_s);
    // Slides are bare texts, with no record type of their own.
    h.slides = r.textList(u"slides"_s);
    h.coupons = r.list<HomeCoupons>(u"coupons"_s);
    h.mySubscriptions = r.list<MySubscriptions>(u"my_subscriptions"_s);
    return h;
}

// Writes eleven of the fourteen members: amount, packages and my_subscriptions are left out, so
// this JSON does not hold the whole page.
JsonValue Home::toJson() const {
    return ObjectWriter()
        .add("status", status)
        .add("color", color)
        .add("to_debt", toDebt)
        .add("cart_count", cartCount)
        .add("notification_count", notificationCount)
        .add("installment_count", installmentCount)
        .add("stories", stories)
        .add("courses", courses)
        .add("teachers", teachers)
        .add("slides", slides)
        .add("coupons", coupons)
        .done();
}

} // namespace models::home
