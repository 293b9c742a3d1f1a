#pragma once

#include "utils/checkout_amounts.h"

#include <QString>
#include <QtGlobal>

// The caps of the balance and coins panel and the amount its field stands for, in exact decimals:
// what is applied must never take the payment below nothing.
namespace balance_panel {

using checkout_amounts::Amount;

// What the caps are computed from, as CartController holds it.
struct Figures {
    QString amountToPay;   // A
    QString debtsTotal;    // D
    QString totalNoDebts;  // T
    QString couponValue;   // the coupon in force, in KD
    QString usedBalance;   // the balance applied, in KD
    QString usedCoins;     // the number of coins applied
    QString walletBalance; // W
    QString coinToDinar;   // the value of one coin, in KD
    qint64 coins = 0;      // the coins owned
};

// `a` divided by `b`, rounded to millionths; none when `b` is 0.
std::optional<Amount> divided(Amount a, Amount b);

// The most balance that may be applied.
Amount balanceMax(const Figures& in);
// The most coins that may be applied (0 when a coin is worth nothing and the cap needs its value).
qint64 coinsMax(const Figures& in);

// A typed amount as the field keeps and the panel stores it: no more than two decimals, and no
// leading zeros before the whole part ("007.5" is "7.5", "00.25" is "0.25"). Empty stays empty.
QString normalisedTyped(const QString& typed);

} // namespace balance_panel
