/*
 * Converts a page of income per class between JSON and records, the wrapper building its rows
 * through ActiveClass. This ActiveClass is a different type from home_teacher::ActiveClass; only
 * the namespace keeps them apart.
 */
#include "models/teacherModels/billing_active_class.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::billing_active_class {

// Here total and paid are text, so any arithmetic needs a conversion first. The date uses the
// OrNull rule, unlike the dates in billing_filter and billing_pay_link.
ActiveClass ActiveClass::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("ActiveClass"));
    ActiveClass x;
    x.id = r.integer("id");
    x.name = r.textForm("name");
    x.date = r.dateTimeOrNull("date");
    x.secondCategoryName = r.text("second_category_name");
    x.total = r.text("total");
    x.paid = r.text("paid");
    return x;
}

JsonValue ActiveClass::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("date", date);
    w.add("second_category_name", secondCategoryName);
    w.add("total", total);
    w.add("paid", paid);
    return w.done();
}

// This total is an integer beside the list, not the sum of the rows' text totals.
BillingActiveClass BillingActiveClass::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("BillingActiveClass"));
    BillingActiveClass x;
    x.activeClasses = r.list<ActiveClass>("active_classes");
    x.total = r.integer("total");
    return x;
}

JsonValue BillingActiveClass::toJson() const {
    ObjectWriter w;
    w.add("active_classes", activeClasses);
    w.add("total", total);
    return w.done();
}

} // namespace models::billing_active_class
