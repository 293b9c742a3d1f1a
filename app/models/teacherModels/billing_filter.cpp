/*
 * Converts a filtered list of payments between JSON and records. No filtering happens here: the
 * billings are kept as they arrive, and total is read from its own key and not counted from the
 * list.
 */
#include "models/teacherModels/billing_filter.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::billing_filter {

// The names use textOrEmpty, while PayLink reads its names with text, so the two payment records
// follow different rules for the same keys.
Billing Billing::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Billing"));
    Billing x;
    x.id = r.integer("id");
    x.amount = r.text("amount");
    x.date = r.dateTime("date");
    x.firstName = r.textOrEmpty("first_name");
    x.lastName = r.textOrEmpty("last_name");
    return x;
}

JsonValue Billing::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("amount", amount);
    w.add("date", date);
    w.add("first_name", firstName);
    w.add("last_name", lastName);
    return w.done();
}

BillingFiltter BillingFiltter::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("BillingFiltter"));
    BillingFiltter x;
    x.billings = r.list<Billing>("billings");
    x.total = r.integer("total");
    return x;
}

JsonValue BillingFiltter::toJson() const {
    ObjectWriter w;
    w.add("billings", billings);
    w.add("total", total);
    return w.done();
}

} // namespace models::billing_filter
