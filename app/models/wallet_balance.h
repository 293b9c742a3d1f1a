/*
 * Plain records for the balance page, with the movements nested in the page as an optional list.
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

// One movement of the balance.
struct BalanceHistory {
    std::optional<QString> message;
    std::optional<QString> date;

    static BalanceHistory fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// The balance page.
struct WalletBalance {
    std::optional<qint64> cartCount;
    // Text, not a number, so convert it before doing any arithmetic.
    std::optional<QString> currentBalance;
    std::optional<QList<BalanceHistory>> balanceHistory;

    static WalletBalance fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
