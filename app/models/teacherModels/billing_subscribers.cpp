/*
 * Converts a page of subscribers and their payments between JSON and records. Each row goes
 * through Subscriber, and BillingSubscribers adds the count and the grand totals around the rows.
 */
#include "models/teacherModels/billing_subscribers.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

// Withdrawn is read as an integer while total and paid are text, so the three can't be compared
// without a conversion.
Subscriber Subscriber::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Subscriber"));
    Subscriber x;
    x.total = r.text("total");
    x.paid = r.text("paid");
    x.withdrawn = r.integer("withdrawn");
    x.firstName = r.text("first_name");
    x.lastName = r.text("last_name");
    x.phoneCode = r.text("phone_code");
    x.phone = r.text("phone");
    return x;
}

JsonValue Subscriber::toJson() const {
    ObjectWriter w;
    w.add("total", total);
    w.add("paid", paid);
    w.add("withdrawn", withdrawn);
    w.add("first_name", firstName);
    w.add("last_name", lastName);
    w.add("phone_code", phoneCode);
    w.add("phone", phone);
    return w.done();
}

// The grand totals are read, not added up from the rows. As the list is one page, rows of 100 and
// 50 may well stand beside a grand total of 900.
BillingSubscribers BillingSubscribers::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("BillingSubscribers"));
    BillingSubscribers x;
    x.subscribers = r.list<Subscriber>("subscribers");
    x.total = r.integer("total");
    x.grandTotal = r.text("grand_total");
    x.grandPaid = r.text("grand_paid");
    return x;
}

JsonValue BillingSubscribers::toJson() const {
    ObjectWriter w;
    w.add("subscribers", subscribers);
    w.add("total", total);
    w.add("grand_total", grandTotal);
    w.add("grand_paid", grandPaid);
    return w.done();
}

} // namespace models
