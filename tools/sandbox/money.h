#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Money is counted in whole fils (1 KD = 1000 fils) and written as the API writes amounts, with
// three places ("36.000"), so that no price goes through binary floating point.
namespace sandbox {

// A non-negative decimal text with at most `places` decimals, scaled by 10^places: "3.5" with 3
// places is 3500. Nothing for any other text.
std::optional<qint64> scaledDecimal(const QString& text, int places);
// The same for a member of a request, which may come as a text or as a JSON number.
std::optional<qint64> scaledDecimal(const QJsonValue& value, int places);

// A price of the seed in fils; 0 for a text that is no amount.
inline qint64 filsOf(const QString& text) {
    return scaledDecimal(text, 3).value_or(0);
}
QString kd(qint64 fils);

// `part` of `whole` in hundredths of a percent (5 % is 500), rounded half up.
qint64 percentOf(qint64 whole, qint64 hundredths);
// What `part` takes off `whole`, in percent with at most one decimal ("23.5", "20").
QString percentOff(qint64 whole, qint64 part);

} // namespace sandbox
