/*
 * Turns the server's models into the four texts of a billing row, in the order title, caption,
 * subtitle, amount, and into the sum line of a subscribers' tab. Missing optional fields become
 * empty text, so a row can be built from incomplete data. Amounts are wrapped in directional marks
 * to keep their order within right-to-left text.
 */
#include "pages/teacher/billing/billing_texts.h"

#include "constants/app_state.h"
#include "utils/translation.h"

namespace billing_texts {
namespace {

QString tr(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

// Converted to local time before formatting, so the day is the one on the user's clock; no date
// gives empty text.
QString dayOf(const std::optional<QDateTime>& date) {
    return date ? date->toLocalTime().toString(format) : QString();
}

// "Paid" and the amount, which reads left to right in Arabic too.
QString paidAmount(const QString& amount) {
    // U+2066 opens a left-to-right isolate and U+2069 closes it; each needs the other.
    return tr("Paid") + u' ' + QChar(0x2066) + amount + QChar(0x2069);
}

QString nameOf(const std::optional<QString>& first, const std::optional<QString>& last) {
    return first.value_or(QString()) + u' ' + last.value_or(QString());
}

} // namespace

BillingRowTexts activeClassRow(const models::billing_active_class::ActiveClass& row) {
    // Paid "5" of total "20" reads "5/20 KD" after the word for paid.
    return {tr("Active Class"), dayOf(row.date), row.name.value_or(QString()),
            paidAmount(u' ' + row.paid.value_or(QString()) + u'/' + row.total.value_or(QString()) +
                       QStringLiteral(" KD"))};
}

BillingRowTexts courseRow(const models::billing_courses::Course& row) {
    return {row.name.value_or(QString()), row.secondCategoryName.value_or(QString()),
            tr("Value") + u' ' + row.total.value_or(QString()) + QStringLiteral("KD"),
            paidAmount(u' ' + row.paid.value_or(QString()) + QStringLiteral(" KD"))};
}

BillingRowTexts payLinkRow(const models::PayLink& row) {
    return {tr("Pay Link #") + (row.id ? QString::number(*row.id) : QString()), dayOf(row.date),
            nameOf(row.firstName, row.lastName),
            paidAmount(u' ' + row.amount.value_or(QString()) + QStringLiteral(" KD"))};
}

BillingRowTexts subscriberRow(const models::Subscriber& row, bool lectures) {
    // With paid "5" and total "12", a lecture shows "12" and the other kinds "5/12".
    const QString paid = lectures ? row.total.value_or(QString())
                                  : row.paid.value_or(QString()) + u'/' + row.total.value_or(QString());
    // Only an explicit 0 leaves the caption empty; a missing value counts as 1.
    return {nameOf(row.firstName, row.lastName), row.withdrawn.value_or(1) != 0 ? tr("withdrawn") : QString(),
            u'+' + row.phoneCode.value_or(QString()) + u'-' + row.phone.value_or(QString()),
            tr("Paid ") + QChar(0x2066) + paid + u' ' + tr("KD") + QChar(0x2069)};
}

QString subscribersSum(const models::BillingSubscribers& list, bool lectures) {
    // The same choice as in subscriberRow(), so the sum has the form of the rows above it.
    const QString sums =
        lectures ? list.grandTotal.value_or(QString())
                 : list.grandPaid.value_or(QString()) + u'/' + list.grandTotal.value_or(QString());
    return tr("Paid") + u' ' + QChar(0x2066) + sums + u' ' + tr("KD") + QChar(0x2069);
}

} // namespace billing_texts
