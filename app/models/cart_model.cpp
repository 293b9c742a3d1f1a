/*
 * Turns the server's cart into typed rows and back, and does the same for the reply to creating an
 * order. CartModel is the root: its lists bring in Debt, Course, Service and Lecture, plus
 * sub-courses from the course details model. Course and Service refer to each other, a course
 * through its add-ons and a service through the course it belongs to, so reading can go down
 * several levels. Some keys are read without being kept, and a few kept fields are not written, so
 * the output can lack keys that the input had.
 */
#include "models/cart_model.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::cart {

// Reads a service both as a row of the cart and as an add-on nested in a course, so a change here
// affects both places.
Service Service::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Service"));
    Service x;
    x.id = r.integer("id");
    x.name = r.name("name");
    x.description = r.name("description");
    x.price = r.text("price");
    x.isOnline = r.flag("is_online");
    x.active = r.flag("active");
    x.courseId = r.integer("course_id");
    x.courseName = r.name("course_name");
    x.discountPercentage = r.text("discount_percentage");
    x.inCart = r.integer("in_cart");
    x.canChange = r.integer("can_change");
    // The results of these three calls are dropped. Whatever they do happens inside the reader, so
    // removing them as unused could change how a reply is read.
    r.testedInteger("is_blocked");
    r.testedInteger("is_locked");
    r.testedInteger("is_purchased");
    // The course a service belongs to must read, but is not kept.
    (void)r.recordOrNull<Course>("course");
    return x;
}

// Writes ten of the eleven fields; in_cart is the one left out, so a service written and read
// again does not carry it over. The keys read without a field are absent too.
JsonValue Service::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("description", description)
        .add("name", name)
        .add("price", price)
        .add("is_online", isOnline)
        .add("active", active)
        .add("course_id", courseId)
        .add("course_name", courseName)
        .add("discount_percentage", discountPercentage)
        .add("can_change", canChange)
        .done();
}

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Media"));
    Media x;
    x.id = r.integer("id");
    // Files, instalments and debts read their name with textForm into a plain string. Services,
    // courses and lectures use a Name instead, so the same key has two types within this model.
    x.name = r.textForm("name");
    x.url = r.text("url");
    x.thumb = r.text("thumb");
    x.icon = r.text("icon");
    // The spelling formated_size is the key itself, here and in toJson; altering it here would
    // look up a different key.
    x.formatedSize = r.text("formated_size");
    return x;
}

JsonValue Media::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("url", url);
    w.add("thumb", thumb);
    w.add("icon", icon);
    w.add("formated_size", formatedSize);
    return w.done();
}

// The namespace keeps this type apart from billing_details::Payment, which has eleven fields
// against the two here.
Payment Payment::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Payment"));
    Payment x;
    x.name = r.textForm("name");
    x.amount = r.text("amount");
    return x;
}

JsonValue Payment::toJson() const {
    ObjectWriter w;
    w.add("name", name);
    w.add("amount", amount);
    return w.done();
}

Debt Debt::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Debt"));
    Debt x;
    x.name = r.textForm("name");
    x.total = r.text("total");
    // The debt's total and the amounts of its instalments are separate texts, and nothing here
    // reconciles them. With a total of 100 and two amounts of 30, all three are simply stored side
    // by side.
    x.payments = r.list<Payment>("payments");
    return x;
}

JsonValue Debt::toJson() const {
    ObjectWriter w;
    w.add("name", name);
    w.add("total", total);
    w.add("payments", payments);
    return w.done();
}

Course Course::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Course"));
    Course x;
    x.id = r.integer("id");
    x.name = r.name("name");
    x.description = r.name("description");
    x.price = r.text("price");
    x.priceAfterDiscount = r.text("price_after_discount");
    x.teacherId = r.integer("teacher_id");
    x.introVideo = r.text("intro_video");
    // The link is taken with asIs into a JsonValue rather than as text, so code that wants a
    // string has to get it out of the JSON value itself.
    x.whatsappLink = r.asIs("whatsapp_link");
    x.secondCategoryId = r.integer("second_category_id");
    x.thirdCategoryId = r.integer("third_category_id");
    x.firstCategoryId = r.integer("first_category_id");
    x.semesterId = r.integer("semester_id");
    x.parentId = r.integer("parent_id");
    x.active = r.flag("active");
    x.isFeatured = r.integer("is_featured");
    x.isRecommended = r.integer("is_recommended");
    // Add-ons are read as Service, whose own read looks for a course again. This mutual recursion
    // ends because each step goes into a smaller part of the JSON.
    x.addOns = r.listOrEmpty<Service>("add_ons");
    // Uses integerListOrEmpty, while Order reads order_ids with integerList. Both fields are lists
    // of integers, so the compiler would not notice a swap of the two rules.
    x.preClassesOrderIds = r.integerListOrEmpty("pre_classes_order_ids");
    x.preClassesDiscount = r.text("pre_classes_discount");
    x.totalCoursePrice = r.text("total_course_price");
    x.discountPercentage = r.text("discount_percentage");
    x.hasMedia = r.flag("has_media");
    // Unlike add_ons, media goes through list and not listOrEmpty. Both fill a QList, so the
    // difference lies in the read rule and does not show in the field.
    x.media = r.list<Media>("media");
    x.paid = r.text("paid");
    x.orderId = r.integer("order_id");
    x.isPurchased = r.integer("is_purchased");
    // As in Service, the results of these eight reads are dropped and the struct has no fields for
    // them. The text, flag and integer calls are not interchangeable, so keep each key with its
    // own call.
    r.testedText("attendance_price");
    r.testedFlag("fix_media");
    r.testedInteger("for_sale");
    r.testedInteger("has_attendance");
    r.testedInteger("is_approved");
    r.testedInteger("is_blocked");
    r.testedInteger("is_locked");
    r.testedInteger("show_order");
    return x;
}

// Writes 24 of the 26 fields: paid and order_id stay in memory, and a course rebuilt from this
// output does not get them back. The order differs from the read as well, with the pre_classes
// values straight after the id.
JsonValue Course::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("pre_classes_order_ids", preClassesOrderIds);
    w.add("pre_classes_discount", preClassesDiscount);
    w.add("total_course_price", totalCoursePrice);
    w.add("name", name);
    w.add("description", description);
    w.add("price", price);
    w.add("price_after_discount", priceAfterDiscount);
    w.add("teacher_id", teacherId);
    w.add("intro_video", introVideo);
    w.add("whatsapp_link", whatsappLink);
    w.add("second_category_id", secondCategoryId);
    w.add("third_category_id", thirdCategoryId);
    w.add("first_category_id", firstCategoryId);
    w.add("semester_id", semesterId);
    w.add("parent_id", parentId);
    w.add("active", active);
    w.add("is_featured", isFeatured);
    w.add("is_recommended", isRecommended);
    w.add("add_ons", addOns);
    w.add("discount_percentage", discountPercentage);
    w.add("has_media", hasMedia);
    w.add("media", media);
    w.add("is_purchased", isPurchased);
    return w.done();
}

// The keys match those of toJson, so all sixteen fields reach the output. The chat's lecture model
// has its own rules for some of the same keys: it takes parent_id and description with asIs, where
// this one reads an integer and a Name.
Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Lecture"));
    Lecture x;
    x.id = r.integer("id");
    x.name = r.name("name");
    x.firstCategoryId = r.integer("first_category_id");
    x.secondCategoryId = r.integer("second_category_id");
    x.thirdCategoryId = r.integer("third_category_id");
    x.semesterId = r.integer("semester_id");
    x.courseId = r.integer("course_id");
    x.subCourseId = r.integer("sub_course_id");
    x.price = r.text("price");
    x.parentId = r.integer("parent_id");
    x.active = r.flag("active");
    x.priceAfterDiscount = r.text("price_after_discount");
    x.description = r.name("description");
    x.courseName = r.name("course_name");
    x.subCourseName = r.name("sub_course_name");
    x.discountPercentage = r.text("discount_percentage");
    return x;
}

JsonValue Lecture::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("first_category_id", firstCategoryId);
    w.add("second_category_id", secondCategoryId);
    w.add("third_category_id", thirdCategoryId);
    w.add("semester_id", semesterId);
    w.add("course_id", courseId);
    w.add("sub_course_id", subCourseId);
    w.add("price", price);
    w.add("parent_id", parentId);
    w.add("active", active);
    w.add("price_after_discount", priceAfterDiscount);
    w.add("description", description);
    w.add("course_name", courseName);
    w.add("sub_course_name", subCourseName);
    w.add("discount_percentage", discountPercentage);
    return w.done();
}

// Fills five lists and four amounts. The amounts are taken from the reply and not worked out from
// the rows, so changing or removing a row in memory leaves sub_total, discount, total and
// total_with_debts as they were.
CartModel CartModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("CartModel"));
    CartModel x;
    x.debts = r.list<Debt>("debts");
    x.courses = r.list<Course>("courses");
    // Sub-courses use the type from the course details model, so a change to that type affects the
    // cart as well.
    x.subCourses = r.list<course_details::SubCourse>("sub_courses");
    x.services = r.list<Service>("services");
    x.lectures = r.list<Lecture>("lectures");
    x.subTotal = r.text("sub_total");
    x.discount = r.text("discount");
    x.total = r.text("total");
    x.totalWithDebts = r.text("total_with_debts");
    return x;
}

// Lectures are added before services, the reverse of the read. Code that looks members up by key
// is not affected by this.
JsonValue CartModel::toJson() const {
    ObjectWriter w;
    w.add("debts", debts);
    w.add("courses", courses);
    w.add("sub_courses", subCourses);
    w.add("lectures", lectures);
    w.add("services", services);
    w.add("sub_total", subTotal);
    w.add("discount", discount);
    w.add("total", total);
    w.add("total_with_debts", totalWithDebts);
    return w.done();
}

Order Order::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Order"));
    Order x;
    x.paymentLink = r.text("payment_link");
    x.coins = r.integer("coins");
    // The ids form a list, so callers have to allow for several ids, or none, from a single reply.
    x.orderIds = r.integerList("order_ids");
    x.isFriendCoupon = r.integer("is_friend_coupon");
    return x;
}

// All four fields are written, in the order in which they are read.
JsonValue Order::toJson() const {
    ObjectWriter w;
    w.add("payment_link", paymentLink);
    w.add("coins", coins);
    w.add("order_ids", orderIds);
    w.add("is_friend_coupon", isFriendCoupon);
    return w.done();
}

} // namespace models::cart
