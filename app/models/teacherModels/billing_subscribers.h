#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// What one subscriber of a course's item paid.
struct Subscriber {
    std::optional<QString> total;
    std::optional<QString> paid;
    std::optional<qint64> withdrawn;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phoneCode;
    std::optional<QString> phone;

    static Subscriber fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A page of a course's subscribers of one kind of item, with grand totals.
struct BillingSubscribers {
    QList<Subscriber> subscribers;
    std::optional<qint64> total;
    std::optional<QString> grandTotal;
    std::optional<QString> grandPaid;

    static BillingSubscribers fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
