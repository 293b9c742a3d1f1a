#include "models/home.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::home {

Storys Storys::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Storys");
    Storys s;
    s.id = r.integer("id");
    s.name = r.textForm("name");
    s.isVideo = r.integer("is_video");
    s.thumb = r.text("thumb");
    s.url = r.text("url");
    s.duration = r.textOrEmpty("duration");
    s.isLive = r.integer("is_live");
    s.hideDebugJs = r.text("hide_debug_js");
    s.captionButtonJs = r.text("caption_button_js");
    s.transcriptButtonJs = r.text("transcript_button_js");
    s.isPurchased = r.integer("is_purchased");
    s.timeToShow = r.integer("time_to_show");
    s.classId = r.integer("class_id");
    s.courseId = r.integer("course_id");
    s.subCourseId = r.integer("sub_course_id");
    s.isVimeo = r.integer("is_vimeo");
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
    p.id = r.integer("id");
    p.name = r.name("name");
    p.price = r.text("price");
    p.oldPrice = r.text("old_price");
    p.discountPercentage = r.text("discount_percentage");
    p.expiredAt = r.text("expired_at");
    p.isPurchased = r.integer("is_purchased");
    p.inCart = r.integer("in_cart");
    p.isFavorite = r.integer("is_favorite");
    p.secondCategoryName = r.name("second_category_name");
    p.image = r.text("image");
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
    c.id = r.integer("id");
    c.code = r.text("code");
    c.title = r.name("title");
    c.description = r.name("description");
    c.amount = r.text("amount");
    c.isFixed = r.integer("is_fixed");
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

MySubscriptions MySubscriptions::fromJson(const JsonValue& json) {
    ObjectReader r(json, "MySubscriptions");
    MySubscriptions m;
    m.name = r.name("name");
    m.secondCategoryName = r.name("second_category_name");
    m.modelType = r.text("model_type");
    m.modelId = r.integer("model_id");
    m.isLocked = r.integer("is_locked");
    m.isBlocked = r.integer("is_blocked");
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
    c.isPurchased = r.integer("is_purchased");
    c.forSale = r.integer("for_sale");
    c.name = r.nameRequired("name");
    c.addOns = r.listOrEmpty<course_details::AddOn>("add_ons");
    c.teacherImage = r.text("teacher_image");
    c.discountPercentage = r.textForm("discount_percentage");
    c.description = r.recordOrNull<Name>("description");
    c.price = r.text("price");
    c.priceAfterDiscount = r.text("price_after_discount");
    c.teacherId = r.integer("teacher_id");
    c.secondCategoryId = r.integer("second_category_id");
    c.thirdCategoryId = r.integer("third_category_id");
    c.firstCategoryId = r.integer("first_category_id");
    c.semesterId = r.integer("semester_id");
    c.parentId = r.integer("parent_id");
    c.isLocked = r.integer("is_locked");
    c.isBlocked = r.integer("is_blocked");
    c.active = r.flag("active");
    c.isFeatured = r.integer("is_featured");
    c.isRecommended = r.integer("is_recommended");
    c.createdAt = r.dateTime("created_at");
    c.updatedAt = r.dateTime("updated_at");
    c.secondCategoryName = r.nameRequired("second_category_name");
    c.teacherFirstName = r.text("teacher_first_name");
    c.teacherLastName = r.text("teacher_last_name");
    c.isFavorite = r.integer("is_favorite");
    c.inCart = r.integer("in_cart");
    c.hasMedia = r.flag("has_media");
    c.media = r.list<Media>("media");
    return c;
}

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
    h.cartCount = r.integer("cart_count");
    h.notificationCount = r.integer("notification_count");
    h.installmentCount = r.integer("installment_count");
    h.status = r.textOrEmpty("status");
    h.color = r.text("color");
    h.amount = r.text("amount");
    h.toDebt = r.integer("to_debt");
    h.stories = r.list<Storys>("stories");
    h.packages = r.list<Package>("packages");
    h.courses = r.list<Course>("courses");
    h.teachers = r.list<teachers::Teachers>("teachers");
    h.slides = r.textList("slides");
    h.coupons = r.list<HomeCoupons>("coupons");
    h.mySubscriptions = r.list<MySubscriptions>("my_subscriptions");
    return h;
}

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
