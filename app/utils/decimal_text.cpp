#include "utils/decimal_text.h"

namespace decimal_text {

namespace {

// More digits than this before the point do not fit in hundredths of a qint64.
constexpr int maxWholeDigits = 15;

} // namespace

std::optional<qint64> hundredths(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < t.size() && (t[at] == u'-' || t[at] == u'+')) {
        negative = t[at] == u'-';
        ++at;
    }
    // The digits without the point, and how many of them stand before it.
    QString digits;
    qsizetype whole = -1;
    for (; at < t.size(); ++at) {
        const QChar c = t[at];
        if (c >= u'0' && c <= u'9') {
            digits += c;
        } else if (c == u'.' && whole < 0) {
            whole = digits.size();
        } else {
            break;
        }
    }
    if (digits.isEmpty())
        return std::nullopt;
    if (whole < 0)
        whole = digits.size();
    if (at < t.size()) {
        if (t[at] != u'e' && t[at] != u'E')
            return std::nullopt;
        bool ok = false;
        const int exponent = t.mid(at + 1).toInt(&ok);
        if (!ok || exponent > 64 || exponent < -64)
            return std::nullopt;
        whole += exponent;
    }
    // Leading zeros do not count towards the size.
    qsizetype first = 0;
    while (first < digits.size() && first < whole && digits[first] == u'0')
        ++first;
    if (whole - first > maxWholeDigits)
        return std::nullopt;
    // The digit at position i stands for 10^(whole - 1 - i) units; hundredths keep positions up to
    // whole + 1, the next one decides the rounding.
    qint64 value = 0;
    for (qsizetype i = first; i < whole + 2; ++i) {
        const int digit = i >= 0 && i < digits.size() ? digits[i].digitValue() : 0;
        value = value * 10 + digit;
    }
    const qsizetype next = whole + 2;
    if (next >= 0 && next < digits.size() && digits[next].digitValue() >= 5)
        ++value;
    return negative ? -value : value;
}

QString twoDecimals(qint64 hundredths) {
    const bool negative = hundredths < 0;
    const quint64 size = negative ? quint64(0) - quint64(hundredths) : quint64(hundredths);
    const QString cents = QString::number(size % 100).rightJustified(2, u'0');
    return (negative ? QStringLiteral("-") : QString()) + QString::number(size / 100) + u'.' + cents;
}

std::optional<QString> twoDecimals(QStringView text) {
    const std::optional<qint64> value = hundredths(text);
    if (!value)
        return std::nullopt;
    return twoDecimals(*value);
}

} // namespace decimal_text
