/*
 * Reads and writes the rows of two billing lists: orders, and amounts still to be paid. The two
 * structs do not depend on one another, and in both of them toJson uses the same keys, in the same
 * order, as fromJson.
 */
#include "models/billing_model.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::billing {

Billing Billing::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Billing"));
    Billing x;
    x.id = r.integer("id");
    // Three marks are read as flags, but is_subscription below is read as an integer; the field
    // types in the header match this split, so change both together.
    x.isCanceled = r.flag("is_canceled");
    x.isRefunded = r.flag("is_refunded");
    x.canRefund = r.flag("can_refund");
    x.total = r.text("total");
    // The name goes through textForm, unlike total, state and color, which use text. Both fill an
    // optional string, so the compiler would not notice if one were put in place of the other.
    x.name = r.textForm("name");
    x.isSubscription = r.integer("is_subscription");
    x.invoicesLeft = r.integer("invoices_left");
    x.state = r.text("state");
    x.color = r.text("color");
    x.teacherFullName = r.text("teacher_full_name");
    x.date = r.dateTime("date");
    return x;
}

JsonValue Billing::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("is_canceled", isCanceled);
    w.add("is_refunded", isRefunded);
    w.add("can_refund", canRefund);
    w.add("total", total);
    w.add("name", name);
    w.add("is_subscription", isSubscription);
    w.add("invoices_left", invoicesLeft);
    w.add("state", state);
    w.add("color", color);
    w.add("teacher_full_name", teacherFullName);
    w.add("date", date);
    return w.done();
}

DebtData DebtData::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("DebtData"));
    DebtData x;
    x.id = r.integer("id");
    x.daysLeftMessage = r.text("days_left_message");
    // Becomes text here, whereas the payment in the order details holds payment_id as an integer;
    // convert one of them before comparing the two.
    x.paymentId = r.textForm("payment_id");
    x.name = r.textForm("name");
    x.total = r.text("total");
    x.dueDate = r.dateTime("due_date");
    return x;
}

JsonValue DebtData::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("days_left_message", daysLeftMessage);
    w.add("payment_id", paymentId);
    w.add("name", name);
    w.add("total", total);
    w.add("due_date", dueDate);
    return w.done();
}

} // namespace models::billing
