/*
 * Converts the details of an order between JSON and nested structs. BillingDetails is the root and
 * holds the payments and one Contents, which in turn holds five lists of SubCourse. Reading goes
 * down this tree and toJson goes down it again. Both directions use the same keys, though partly
 * in another order.
 */
#include "models/billing_details_model.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::billing_details {

// One element type serves courses, sub-courses, lectures, services and active classes, so a key
// added here is looked up in the items of all five lists.
SubCourse SubCourse::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("SubCourse"));
    SubCourse x;
    x.name = r.name("name");
    x.courseName = r.name("course_name");
    x.subCourseName = r.name("sub_course_name");
    x.isWithdrawn = r.integer("is_withdrawn");
    return x;
}

JsonValue SubCourse::toJson() const {
    ObjectWriter w;
    w.add("name", name);
    w.add("course_name", courseName);
    w.add("sub_course_name", subCourseName);
    w.add("is_withdrawn", isWithdrawn);
    return w.done();
}

Payment Payment::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Payment"));
    Payment x;
    // The id is kept as text through textForm while payment_id below stays an integer, so the two
    // can't be compared without a conversion.
    x.id = r.textForm("id");
    x.pdf = r.text("pdf");
    x.paymentId = r.integer("payment_id");
    x.isBalanceRefund = r.integer("is_balance_refund");
    x.isRefunded = r.integer("is_refunded");
    x.isCanceled = r.integer("is_canceled");
    x.total = r.text("total");
    x.dueTotal = r.text("due_total");
    // Uses dateTimeOrNull, where the date in the billing list uses dateTime. The field is
    // optional, so test it before use.
    x.date = r.dateTimeOrNull("date");
    x.isPaid = r.integer("is_paid");
    x.isDue = r.integer("is_due");
    return x;
}

JsonValue Payment::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("is_balance_refund", isBalanceRefund);
    w.add("is_canceled", isCanceled);
    w.add("due_total", dueTotal);
    w.add("is_refunded", isRefunded);
    w.add("payment_id", paymentId);
    w.add("pdf", pdf);
    w.add("total", total);
    w.add("date", date);
    w.add("is_paid", isPaid);
    w.add("is_due", isDue);
    return w.done();
}

Contents Contents::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Contents"));
    Contents x;
    x.courses = r.list<SubCourse>("courses");
    x.subCourses = r.list<SubCourse>("sub_courses");
    x.lectures = r.list<SubCourse>("lectures");
    x.services = r.list<SubCourse>("services");
    x.activeClasses = r.list<SubCourse>("active_classes");
    return x;
}

// The keys are added in another order than they are read: active_classes comes second here and
// last there.
JsonValue Contents::toJson() const {
    ObjectWriter w;
    w.add("courses", courses);
    w.add("active_classes", activeClasses);
    w.add("sub_courses", subCourses);
    w.add("lectures", lectures);
    w.add("services", services);
    return w.done();
}

BillingDetails BillingDetails::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("BillingDetails"));
    BillingDetails x;
    x.payments = r.list<Payment>("payments");
    // The contents are a plain member, not an optional, so callers have no unset state to test and
    // look at the lists directly.
    x.contents = r.record<Contents>("contents");
    return x;
}

JsonValue BillingDetails::toJson() const {
    ObjectWriter w;
    w.add("payments", payments);
    w.add("contents", contents);
    return w.done();
}

} // namespace models::billing_details
