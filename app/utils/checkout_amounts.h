#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The checkout's money figures: what a percentage coupon is taken on, the Pay Now amount, the debt
// still due, the chips of the coupon, balance and coins, a coupon's value and the test that refuses a
// coupon worth more than the first payment. Every amount is exact decimal arithmetic on the texts the
// server and the controller hold: a binary double would show 2.675 as one fils too little.
namespace checkout_amounts {

// An amount in millionths of a dinar.
class Amount {
public:
    constexpr Amount() = default;
    static constexpr Amount fromMicros(qint64 micros) { return Amount(micros); }
    // `text` as the server writes a number ("12.5", "40.000", "-3", " 7 "); 0 when it is empty or not a
    // number. Digits beyond the sixth decimal are rounded, halves away from zero.
    static Amount read(const QString& text);
    // Whether `text` reads as a number at all.
    static bool readable(const QString& text);

    constexpr qint64 micros() const { return m_micros; }
    friend constexpr Amount operator+(Amount a, Amount b) { return Amount(a.m_micros + b.m_micros); }
    friend constexpr Amount operator-(Amount a, Amount b) { return Amount(a.m_micros - b.m_micros); }
    friend constexpr bool operator==(Amount, Amount) = default;
    friend constexpr auto operator<=>(Amount a, Amount b) { return a.m_micros <=> b.m_micros; }
    // The product, rounded to millionths.
    Amount times(Amount factor) const;
    // Rounded to hundredths, halves away from zero.
    Amount rounded2() const;
    // Exactly two decimals, halves away from zero: "3.20", "-0.05".
    QString fixed2() const;
    // The shortest decimal text with at least one decimal: "3.0", "1.5", "3.46".
    QString shortest() const;

private:
    explicit constexpr Amount(qint64 micros)
        : m_micros(micros) {}
    qint64 m_micros = 0;
};

// What the figures are computed from, as CartController holds it.
struct Inputs {
    QString amountToPay;       // A: what the checkout was opened for
    QString debtsTotal;        // D: the debts within it
    QString firstPayNoPackage; // F: the first payment without packages, what a coupon may reduce
    QString usedBalance;       // the wallet balance applied, in KD
    QString usedCoins;         // the number of coins applied
    QString coinToDinar;       // the value of one coin, in KD
    QString couponValue;       // the value of the coupon in force, in KD
    bool loading = false;      // one of the checkout's four loads runs
};

// The part still to pay on which a percentage coupon is taken: the amount without the debts, less
// everything applied to it; 0 while a load runs, and 0 when the balance beyond the debts takes it
// below nothing.
Amount calcTotal(const Inputs& in);
// The Pay Now button's amount: "28.80 KD".
QString payNowText(const Inputs& in);
// The amount band: "50.00 KD".
QString amountText(const Inputs& in);
// The debt row, shown while the debts are above 0.
bool showsDebtRow(const Inputs& in);
QString debtText(const Inputs& in);
// The chips: the coupon's as stored, the balance's with two decimals, the coins' value shortest.
QString couponChipText(const QString& couponValue);
QString balanceChipText(const QString& usedBalance);
QString coinsChipText(const Inputs& in);
// The value of a coupon just checked: a fixed one's amount as sent, a percentage's share of
// calcTotal with two decimals. `isFixed` absent counts as fixed.
QString couponValueOf(const Inputs& in, std::optional<qint64> isFixed, const QString& amount);
// With `in.couponValue` the new value: whether the coupon takes more than the first payment leaves.
bool refusesCoupon(const Inputs& in);

} // namespace checkout_amounts
