#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::billing_filter {

// One payment of the filtered list.
struct Billing {
    std::optional<qint64> id;
    std::optional<QString> amount;
    std::optional<QDateTime> date;
    std::optional<QString> firstName;
    std::optional<QString> lastName;

    static Billing fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// The payments of one kind between two dates.
struct BillingFiltter {
    QList<Billing> billings;
    std::optional<qint64> total;

    static BillingFiltter fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::billing_filter
