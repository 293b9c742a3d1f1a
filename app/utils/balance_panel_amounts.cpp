/*
 * Computes the caps of the panel from decimal texts, working in whole millionths so that no binary
 * fraction creeps in. Both caps read their figures afresh from Figures and keep no state; coinsMax
 * turns money into coins through divided().
 */
#include "utils/balance_panel_amounts.h"

namespace balance_panel {

namespace {

constexpr qint64 unit = 1000000;
// Wide enough for a dividend in millionths of millionths.
__extension__ typedef __int128 Wide;

Amount kd(const QString& text) {
    return Amount::read(text);
}

Amount whole(qint64 n) {
    return Amount::fromMicros(n * unit);
}

// The whole part, towards zero.
qint64 wholePart(Amount a) {
    return a.micros() / unit;
}

} // namespace

// Rounds half away from zero by adding half the divisor before the integer division: 2 / 3 gives
// 666667 millionths, 1 / 3 gives 333333.
std::optional<Amount> divided(Amount a, Amount b) {
    if (b.micros() == 0)
        return std::nullopt;
    const Wide scaled = static_cast<Wide>(a.micros()) * unit;
    // Widened before the sign changes, so that even the lowest qint64 can be negated.
    const Wide by = b.micros() < 0 ? -static_cast<Wide>(b.micros()) : b.micros();
    const Wide signedScaled = b.micros() < 0 ? -scaled : scaled;
    const Wide half = by / 2;
    const Wide q = signedScaled >= 0 ? (signedScaled + half) / by : -((-signedScaled + half) / by);
    return Amount::fromMicros(static_cast<qint64>(q));
}

// With A 10, no debts, a coupon of 1 and coins worth 1, 8 is left to pay: a wallet of 20 is capped
// at 8, a wallet of 5 gives 5.
Amount balanceMax(const Figures& in) {
    const Amount a = kd(in.amountToPay);
    const Amount d = kd(in.debtsTotal);
    const Amount dPlus = d >= Amount() ? d : Amount();
    const Amount cpn = kd(in.couponValue);
    const Amount ck = kd(in.usedCoins).times(kd(in.coinToDinar)).rounded2();
    const Amount w = kd(in.walletBalance);
    const Amount f = (a + d - (cpn + ck)).rounded2();
    if (w > f)
        return ((a + dPlus) - (cpn + ck).rounded2() - d).rounded2();
    return w;
}

// Starts from all owned coins and lowers that only when their value exceeds what is left to pay.
// With T 10, D 0, a coupon of 2, no balance and coins of 0.1, 100 coins are worth 10, more than 8,
// so the cap is 80; 50 coins stay 50.
qint64 coinsMax(const Figures& in) {
    const Amount a = kd(in.amountToPay);
    const Amount d = kd(in.debtsTotal);
    const Amount t = kd(in.totalNoDebts);
    const Amount cpn = kd(in.couponValue);
    const Amount bal = kd(in.usedBalance);
    const Amount rate = kd(in.coinToDinar);
    const qint64 n = in.coins;
    const Amount all = whole(n).times(rate).rounded2();
    // `less` is taken from the quotient, so it counts in coins, not in KD.
    const auto coinsFor = [&rate](Amount value, Amount less) -> std::optional<Amount> {
        const std::optional<Amount> q = divided(value, rate);
        if (!q)
            return std::nullopt;
        return (*q - less).rounded2();
    };
    std::optional<Amount> m = whole(n);
    if (bal > d.rounded2()) {
        if (t > Amount()) {
            const Amount e = bal - d > Amount() ? bal - d : Amount();
            if (all > t - cpn - bal + d)
                m = coinsFor((t - cpn) - e, Amount());
        } else if (all > a - cpn - bal + d) {
            // An exact quotient of 50 becomes 49.99 here, and its whole part is 49.
            m = coinsFor(a - cpn - bal + d, Amount::read(QStringLiteral("0.01")));
        }
    } else if (t > Amount()) {
        if (all > t - cpn)
            m = coinsFor(t - cpn, Amount());
    } else if (all > a - cpn) {
        m = coinsFor(a - cpn, Amount());
    }
    return m ? wholePart(*m) : 0;
}

// Further decimals are cut, not rounded: "12.345" becomes "12.34". The last digit before the dot
// is kept even when it is 0, so "000" gives "0".
QString normalisedTyped(const QString& typed) {
    QString s = typed;
    const qsizetype dot = s.indexOf(u'.');
    if (dot >= 0 && s.size() - dot - 1 > 2)
        s.truncate(dot + 3);
    qsizetype lead = 0;
    const qsizetype wholeEnd = dot >= 0 ? s.indexOf(u'.') : s.size();
    while (lead + 1 < wholeEnd && s[lead] == u'0')
        ++lead;
    return s.mid(lead);
}

} // namespace balance_panel
