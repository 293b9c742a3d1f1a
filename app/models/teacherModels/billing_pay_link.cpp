/*
 * Converts a page of pay-link payments between JSON and records, BillingPayLink reading and
 * writing its rows through PayLink. Both types sit directly in namespace models, so their names
 * must stay unique across that whole namespace.
 */
#include "models/teacherModels/billing_pay_link.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

// The record is filled locally and returned at the end, so an exception from a read leaves the
// caller with no half-filled payment. The id and payment_id keys are separate numbers, and neither
// is derived from the other.
PayLink PayLink::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("PayLink"));
    PayLink x;
    x.id = r.integer("id");
    x.paymentId = r.integer("payment_id");
    x.date = r.dateTime("date");
    x.amount = r.text("amount");
    x.firstName = r.text("first_name");
    x.lastName = r.text("last_name");
    x.phoneCode = r.text("phone_code");
    x.phone = r.text("phone");
    return x;
}

JsonValue PayLink::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("payment_id", paymentId);
    w.add("date", date);
    w.add("amount", amount);
    w.add("first_name", firstName);
    w.add("last_name", lastName);
    w.add("phone_code", phoneCode);
    w.add("phone", phone);
    return w.done();
}

BillingPayLink BillingPayLink::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("BillingPayLink"));
    BillingPayLink x;
    x.payLinks = r.list<PayLink>("pay_links");
    x.total = r.integer("total");
    return x;
}

JsonValue BillingPayLink::toJson() const {
    ObjectWriter w;
    w.add("pay_links", payLinks);
    w.add("total", total);
    return w.done();
}

} // namespace models
