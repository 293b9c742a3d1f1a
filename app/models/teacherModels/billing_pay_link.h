/*
 * Declares a pay-link payment and the page that holds such payments by value, so copying a page
 * gives an independent list.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// One payment through the teacher's pay link.
struct PayLink {
    std::optional<qint64> id;
    std::optional<qint64> paymentId;
    std::optional<QDateTime> date;
    std::optional<QString> amount;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    // Code and number are both text, as an integer would lose leading zeros: "0100" would become
    // 100.
    std::optional<QString> phoneCode;
    std::optional<QString> phone;

    static PayLink fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A page of the pay-link payments.
struct BillingPayLink {
    QList<PayLink> payLinks;
    std::optional<qint64> total;

    static BillingPayLink fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
