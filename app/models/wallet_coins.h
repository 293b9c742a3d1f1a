#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// The coins of one way to earn them.
struct coinsModel {
    std::optional<qint64> coins;
    std::optional<qint64> completed;

    static coinsModel fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// One entry of the coins earned.
struct CoinsHistory {
    std::optional<QString> message;
    std::optional<QString> createdAt;

    static CoinsHistory fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// The coins offered for each way to earn them.
struct CoinsList {
    std::optional<coinsModel> share;
    std::optional<coinsModel> instagram;
    std::optional<coinsModel> profile;
    std::optional<coinsModel> quizz;

    static CoinsList fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// The coins page.
struct WalletCoins {
    std::optional<qint64> cartCount;
    std::optional<qint64> currentCoins;
    std::optional<QString> shareMessage;
    std::optional<QString> instagram;
    CoinsList coinsList;
    std::optional<QList<CoinsHistory>> coinsHistory;

    static WalletCoins fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
