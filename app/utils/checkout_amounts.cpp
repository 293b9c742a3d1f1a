/*
 * Turns the checkout's texts into money figures and writes them back as texts. parseMicros reads a
 * text into a whole number of micros, Amount calculates on those integers, and fixed2 or shortest
 * formats the result. read() gathers the parsed inputs for calcTotal, payNowText and
 * refusesCoupon, which share one case split: whether the applied balance goes beyond the debts. No
 * state is kept between calls.
 */
#include "utils/checkout_amounts.h"

#include <cstdlib>

namespace checkout_amounts {

namespace {

constexpr qint64 unit = 1000000; // micros in one dinar
constexpr qint64 hundredth = unit / 100;

// `value` divided by `by` (above 0), halves away from zero.
qint64 divideRounded(qint64 value, qint64 by) {
    const qint64 half = by / 2;
    return value >= 0 ? (value + half) / by : -((-value + half) / by);
}

// The text's value in micros; none when it is no decimal number or too large.
std::optional<qint64> parseMicros(const QString& raw) {
    const QString text = raw.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + text[i].digitValue();
        // Checked after each digit, so `whole` cannot overflow however long the text is: 9000000
        // still passes, 9000001 does not.
        if (whole > 9'000'000'000'000LL / unit)
            return std::nullopt;
    }
    qint64 fraction = 0;
    int places = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        for (++i; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            if (places < 6) {
                fraction = fraction * 10 + text[i].digitValue();
                ++places;
            } else if (places == 6) {
                roundUp = text[i].digitValue() >= 5;
                ++places;
            }
        }
    }
    // One digit on either side of the point is enough, so ".5" and "5." are read but "." is not.
    // Anything left over, such as an exponent, refuses the whole text.
    if (digits == 0 || i != text.size())
        return std::nullopt;
    // Scales the fraction to six places: "2.675" holds 675 here and becomes 675000. The seventh
    // decimal may then carry into the whole part, as 0.9999995 becomes 1000000 micros.
    for (int p = std::min(places, 6); p < 6; ++p)
        fraction *= 10;
    qint64 micros = whole * unit + fraction + (roundUp ? 1 : 0);
    return negative ? -micros : micros;
}

QString kd(const QString& figure) {
    return figure + QStringLiteral(" KD");
}

struct Read {
    Amount a, d, dPlus, f, bal, c, rate, cpn, ck;
};

Read read(const Inputs& in) {
    Read r;
    r.a = Amount::read(in.amountToPay);
    r.d = Amount::read(in.debtsTotal);
    // Negative debts are not subtracted as debts, but `d` keeps its sign for the comparison with
    // the balance.
    r.dPlus = r.d >= Amount() ? r.d : Amount();
    r.f = Amount::read(in.firstPayNoPackage);
    r.bal = Amount::read(in.usedBalance);
    r.c = Amount::read(in.usedCoins);
    r.rate = Amount::read(in.coinToDinar);
    r.cpn = Amount::read(in.couponValue);
    r.ck = r.c.times(r.rate).rounded2();
    return r;
}

// What is left when the balance goes beyond the debts, before that excess is taken off.
Amount leftBeyondDebts(const Read& r) {
    // With debts of 0 or more, `d` and `dPlus` cancel out; with negative debts `dPlus` is 0, so
    // `d` lowers the result.
    return (r.a + r.d - r.cpn - r.ck - r.bal) - r.dPlus;
}

} // namespace

Amount Amount::read(const QString& text) {
    return Amount(parseMicros(text).value_or(0));
}

bool Amount::readable(const QString& text) {
    return parseMicros(text).has_value();
}

Amount Amount::times(Amount factor) const {
    qint64 product = 0;
    if (__builtin_mul_overflow(m_micros, factor.m_micros, &product)) {
        // Beyond any cart: split the factor so that nothing overflows on the way.
        const qint64 whole = factor.m_micros / unit;
        const qint64 part = factor.m_micros % unit;
        return Amount(m_micros * whole + divideRounded(m_micros * part, unit));
    }
    // Micros times micros carry the unit twice, so one is divided out: 1.5 × 0.25 is 1500000 ×
    // 250000 / 1000000 = 375000.
    return Amount(divideRounded(product, unit));
}

Amount Amount::rounded2() const {
    return Amount(divideRounded(m_micros, hundredth) * hundredth);
}

QString Amount::fixed2() const {
    // The sign comes from the rounded cents, so -0.004 shows as "0.00", not "-0.00".
    const qint64 cents = divideRounded(m_micros, hundredth);
    const qint64 magnitude = std::llabs(cents);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString Amount::shortest() const {
    const qint64 magnitude = std::llabs(m_micros);
    QString fraction = QStringLiteral("%1").arg(magnitude % unit, 6, 10, QLatin1Char('0'));
    while (fraction.size() > 1 && fraction.endsWith(u'0'))
        fraction.chop(1);
    return QStringLiteral("%1%2.%3")
        .arg(m_micros < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / unit)
        .arg(fraction);
}

Amount calcTotal(const Inputs& in) {
    if (in.loading)
        return {};
    const Read r = read(in);
    Amount t;
    // A balance within the debts only pays debts and leaves this total alone; a larger one reduces
    // it. With 50 to pay, debts of 20 and coins worth 1.20, a balance of 5 gives 28.80 and one of
    // 25 gives 23.80.
    if (r.bal > r.d) {
        if (leftBeyondDebts(r) < Amount())
            return {};
        t = r.a - r.cpn - r.ck - r.bal;
    } else {
        t = (r.a - r.dPlus) - r.cpn - r.ck;
    }
    return t.rounded2();
}

QString payNowText(const Inputs& in) {
    if (calcTotal(in) < Amount())
        return kd(QStringLiteral("0.00"));
    const Read r = read(in);
    Amount x;
    // calcTotal already returns 0 when the balance takes the total below nothing, so the check
    // above lets that case through and it is held at 0 again here. Otherwise the debts the balance
    // does not cover are added back: 28.80 + 20 - 5 = 43.80.
    if (r.bal > r.d)
        x = leftBeyondDebts(r) < Amount() ? Amount() : r.a - r.cpn - r.ck - r.bal;
    else
        x = (r.a - r.dPlus) - r.cpn - r.ck + r.d - r.bal;
    return kd(x.fixed2());
}

QString amountText(const Inputs& in) {
    return kd(Amount::read(in.amountToPay).fixed2());
}

bool showsDebtRow(const Inputs& in) {
    return Amount::read(in.debtsTotal) > Amount();
}

QString debtText(const Inputs& in) {
    const Amount d = Amount::read(in.debtsTotal);
    const Amount bal = Amount::read(in.usedBalance);
    return kd(bal > d ? QStringLiteral("0.00") : (d - bal).fixed2());
}

QString couponChipText(const QString& couponValue) {
    return QStringLiteral("- ") + kd(couponValue);
}

QString balanceChipText(const QString& usedBalance) {
    const Amount bal = Amount::read(usedBalance);
    return QStringLiteral("- ") + kd(bal < Amount() ? QStringLiteral("0.00") : bal.fixed2());
}

QString coinsChipText(const Inputs& in) {
    const Amount c = Amount::read(in.usedCoins);
    if (c.rounded2() == Amount())
        return QStringLiteral("- ") + kd(QStringLiteral("0.00"));
    return QStringLiteral("- ") + kd(c.times(Amount::read(in.coinToDinar)).rounded2().shortest());
}

QString couponValueOf(const Inputs& in, std::optional<qint64> isFixed, const QString& amount) {
    if (isFixed.value_or(1) != 0)
        return amount;
    // A share of what is left to pay: p percent of calcTotal.
    const Amount share = calcTotal(in).times(Amount::read(amount));
    return Amount::fromMicros(divideRounded(share.micros(), 100)).fixed2();
}

bool refusesCoupon(const Inputs& in) {
    const Read r = read(in);
    // The coins enter unrounded here.
    const Amount coins = r.c.times(r.rate);
    // A coupon that uses up the first payment exactly is accepted; only a result below 0 refuses
    // it. The part of the balance beyond the debts counts against the first payment too.
    Amount g = r.f - r.cpn - coins;
    if (r.bal > r.d)
        g = g - (r.bal - r.d);
    return g < Amount();
}

} // namespace checkout_amounts
