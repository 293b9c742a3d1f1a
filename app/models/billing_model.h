/*
 * Holds the rows of two billing lists as optional fields, so a value that was not set differs from
 * 0, false or an empty text.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::billing {

// One order of the student's billing list.
struct Billing {
    std::optional<qint64> id;
    // An optional<bool> has three states. A bare if asks whether it is set, so a stored false
    // passes the test; use value_or(false) to ask for the value.
    std::optional<bool> isCanceled;
    std::optional<bool> isRefunded;
    std::optional<bool> canRefund;
    std::optional<QString> total;
    std::optional<QString> name;
    std::optional<qint64> isSubscription;
    std::optional<qint64> invoicesLeft;
    std::optional<QString> state;
    std::optional<QString> color;
    std::optional<QString> teacherFullName;
    std::optional<QDateTime> date;

    static Billing fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// One row of the debts or upcoming instalments.
struct DebtData {
    std::optional<qint64> id;
    std::optional<QString> daysLeftMessage;
    // Text, though the id above is a number, so the two need a conversion before they can be
    // compared.
    std::optional<QString> paymentId;
    std::optional<QString> name;
    std::optional<QString> total;
    std::optional<QDateTime> dueDate;

    static DebtData fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::billing
