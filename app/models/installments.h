/*
 * Value records for an instalment offer: Installments owns the plans on offer, the selected plan
 * and the list of payments, and each payment owns its old subscriptions. The fields are texts,
 * numbers, flags and lists of such records, never a JsonValue, so a record does not depend on the
 * parsed document it came from.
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

// One instalment plan to choose from.
struct InstallmentOption {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> discountPercentage;
    // Amounts are texts throughout these records; convert them before any arithmetic, and expect
    // "5" and "5.0" to compare unequal.
    std::optional<QString> totalAfterDiscount;

    static InstallmentOption fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const InstallmentOption&, const InstallmentOption&) = default;
};

// The instalment plan in force.
struct SelectedOption {
    std::optional<qint64> id;
    std::optional<qint64> semesterId;
    std::optional<QString> discount;
    std::optional<qint64> installmentNumber;

    static SelectedOption fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const SelectedOption&, const SelectedOption&) = default;
};

// An earlier subscription included in a payment.
struct OldSubscription {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> total;

    static OldSubscription fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const OldSubscription&, const OldSubscription&) = default;
};

// One payment of the plan in force.
struct Installment {
    std::optional<QString> date;
    std::optional<bool> downPayment;
    std::optional<QString> name;
    std::optional<QString> newSubscription;
    std::optional<QString> lectures;
    // An empty list is the only sign of no old subscriptions; it cannot say whether the member was
    // absent.
    QList<OldSubscription> oldSubscriptions;
    std::optional<QString> total;
    std::optional<QString> totalNoDebts;
    std::optional<QString> totalDebts;

    static Installment fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Installment&, const Installment&) = default;
};

// The instalment offer for the current cart.
struct Installments {
    std::optional<QString> total;
    std::optional<QString> message;
    QList<InstallmentOption> installmentOptions;
    // Held by value, so SelectedOption must be defined above. There is no separate state for no
    // plan: a default one has all four fields unset, so test a field such as id.
    SelectedOption selectedOption;
    QList<Installment> installments;
    std::optional<QString> totalLecturesPrice;
    std::optional<QString> firstPayNoPackage;

    static Installments fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Installments&, const Installments&) = default;
};

} // namespace models
