/*
 * Converts the instalment offer between JSON and records, with a fromJson and toJson pair for each
 * type. Installments::fromJson takes the outermost object: its ObjectReader gives the plain
 * members and, by type, the nested options, selected plan and payments, and Installment::fromJson
 * does the same for old subscriptions. The toJson side fills an ObjectWriter and returns what
 * done() gives. Some members of the outermost object are only tested and leave no trace in the
 * record.
 */
#include "models/installments.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

namespace {
// The member's text form must read as a decimal number; the number is not kept.
void testedDecimal(const ObjectReader& r, const QString& key) {
    bool ok = false;
    r.textForm(key).toDouble(&ok);
    if (!ok)
        r.fail(key, QStringLiteral("not a decimal number"));
}
} // namespace

InstallmentOption InstallmentOption::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("InstallmentOption"));
    InstallmentOption x;
    x.id = r.integer("id");
    x.name = r.textForm("name");
    x.discountPercentage = r.text("discount_percentage");
    x.totalAfterDiscount = r.text("total_after_discount");
    return x;
}

JsonValue InstallmentOption::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("discount_percentage", discountPercentage);
    w.add("total_after_discount", totalAfterDiscount);
    return w.done();
}

SelectedOption SelectedOption::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("SelectedOption"));
    SelectedOption x;
    x.id = r.integer("id");
    x.semesterId = r.integer("semester_id");
    x.discount = r.text("discount");
    x.installmentNumber = r.integer("installment_number");
    return x;
}

JsonValue SelectedOption::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("semester_id", semesterId);
    w.add("discount", discount);
    w.add("installment_number", installmentNumber);
    return w.done();
}

OldSubscription OldSubscription::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("OldSubscription"));
    OldSubscription x;
    x.id = r.integer("id");
    x.name = r.textForm("name");
    x.total = r.text("total");
    return x;
}

JsonValue OldSubscription::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("total", total);
    return w.done();
}

Installment Installment::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Installment"));
    Installment x;
    x.date = r.text("date");
    x.downPayment = r.flag("down_payment");
    x.name = r.textForm("name");
    // This key and "Lectures" break the snake_case of their neighbours. Keep the spelling,
    // capitals and space included, the same here and in toJson.
    x.newSubscription = r.text("New Subscription");
    x.lectures = r.text("Lectures");
    x.oldSubscriptions = r.list<OldSubscription>("old_subscriptions");
    x.total = r.text("total");
    x.totalNoDebts = r.text("total_no_debts");
    x.totalDebts = r.text("total_debts");
    return x;
}

JsonValue Installment::toJson() const {
    ObjectWriter w;
    w.add("date", date);
    // These calls follow another order than the reads in fromJson. JsonValue keeps an object's
    // members as a list and compares them in order, so moving a line can make outputs with the
    // same members unequal.
    w.add("total_no_debts", totalNoDebts);
    w.add("total_debts", totalDebts);
    w.add("down_payment", downPayment);
    w.add("name", name);
    w.add("New Subscription", newSubscription);
    w.add("Lectures", lectures);
    w.add("old_subscriptions", oldSubscriptions);
    w.add("total", total);
    return w.done();
}

Installments Installments::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Installments"));
    Installments x;
    x.total = r.text("total");
    x.message = r.text("message");
    x.installmentOptions = r.list<InstallmentOption>("installment_options");
    x.selectedOption = r.record<SelectedOption>("selected_option");
    x.installments = r.list<Installment>("installments");
    x.totalLecturesPrice = r.text("total_lectures_price");
    x.firstPayNoPackage = r.text("first_pay_no_package");
    // The results of these five checks are dropped, as Installments has no fields for them.
    // Deleting one compiles and leaves the record unchanged, but loses the check. The semester_id
    // here is the offer's own, apart from the one in selected_option.
    r.testedText("total_discounted");
    r.testedInteger("courses_discount");
    r.testedInteger("semester_id");
    r.testedInteger("sub_courses_discount");
    testedDecimal(r, "installment_discount");
    return x;
}

JsonValue Installments::toJson() const {
    ObjectWriter w;
    w.add("total", total);
    w.add("message", message);
    w.add("installment_options", installmentOptions);
    w.add("selected_option", selectedOption);
    w.add("installments", installments);
    return w.done();
}

} // namespace models
