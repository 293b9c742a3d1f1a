#pragma once

#include "models/teacherModels/billing_active_class.h"
#include "models/teacherModels/billing_courses.h"
#include "models/teacherModels/billing_pay_link.h"
#include "models/teacherModels/billing_subscribers.h"
#include "pages/teacher/billing/billing_rows.h"

// What the billing rows say. The amounts are the server's texts, unchanged.
namespace billing_texts {

BillingRowTexts activeClassRow(const models::billing_active_class::ActiveClass& row);
BillingRowTexts courseRow(const models::billing_courses::Course& row);
BillingRowTexts payLinkRow(const models::PayLink& row);
// A subscriber's row; `lectures`: of single lectures, whose row shows the total only.
BillingRowTexts subscriberRow(const models::Subscriber& row, bool lectures);
// The sums of a tab of subscribers.
QString subscribersSum(const models::BillingSubscribers& list, bool lectures);

} // namespace billing_texts
