#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::billing_active_class {

// The income of one active class.
struct ActiveClass {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QDateTime> date;
    std::optional<QString> secondCategoryName;
    std::optional<QString> total;
    std::optional<QString> paid;

    static ActiveClass fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A page of the income per active class.
struct BillingActiveClass {
    QList<ActiveClass> activeClasses;
    std::optional<qint64> total;

    static BillingActiveClass fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::billing_active_class
