/*
 * Converts between decimal text and scaled integers, with whole fils as the main case, and
 * computes percentages in integer arithmetic. JSON numbers are first printed as text and then take
 * the same path as text.
 */
#include "sandbox/money.h"

#include <QRegularExpression>

namespace sandbox {

std::optional<qint64> scaledDecimal(const QString& text, int places) {
    // At most 12 whole digits pass, so with three places the result stays far inside qint64.
    static const QRegularExpression decimal(QStringLiteral(R"(^(\d{1,12})(?:\.(\d*))?$)"));
    const QRegularExpressionMatch m = decimal.match(text.trimmed());
    if (!m.hasMatch() || m.captured(2).size() > places)
        return std::nullopt;
    qint64 value = m.captured(1).toLongLong();
    // With 3 places "3.5" pads to "500", and the loop steps through 3, 35, 350, 3500.
    const QString fraction = m.captured(2).leftJustified(places, QLatin1Char('0'));
    for (int i = 0; i < places; ++i)
        value = value * 10 + fraction.at(i).digitValue();
    return value;
}

std::optional<qint64> scaledDecimal(const QJsonValue& value, int places) {
    if (value.isString())
        return scaledDecimal(value.toString(), places);
    if (value.isDouble())
        // The number reached us in binary already; its decimal text is what the client meant.
        return scaledDecimal(QString::number(value.toDouble(), 'f', places), places);
    return std::nullopt;
}

QString kd(qint64 fils) {
    const QString sign = fils < 0 ? QStringLiteral("-") : QString();
    const qint64 f = fils < 0 ? -fils : fils;
    return sign + QString::number(f / 1000) + QLatin1Char('.') +
           QString::number(f % 1000).rightJustified(3, QLatin1Char('0'));
}

qint64 percentOf(qint64 whole, qint64 hundredths) {
    // Adding half the divisor rounds: 500 of 36000 is 18005000 / 10000 = 1800.
    return (whole * hundredths + 5000) / 10000;
}

QString percentOff(qint64 whole, qint64 part) {
    if (whole <= 0)
        return QStringLiteral("0");
    // Counted in tenths of a percent: 27540 of 36000 gives 16956000 / 72000 = 235, written "23.5".
    const qint64 tenths = ((whole - part) * 2000 + whole) / (2 * whole);
    return tenths % 10 == 0 ? QString::number(tenths / 10)
                            : QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

} // namespace sandbox
