#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Amounts as the server writes them ("12.5", "36.000", "-20", "1.5e2"), read digit by digit: a
// binary double turns 2.675 into 2.67499…, which would show one fils too little.
namespace decimal_text {

// `text` (blanks around it allowed) as a whole number of hundredths, halves rounded away from zero;
// none when it is not a decimal number or is too large to hold.
std::optional<qint64> hundredths(QStringView text);

// A number of hundredths with exactly two decimals: "12.50", "-0.05".
QString twoDecimals(qint64 hundredths);

// `text` rewritten with exactly two decimals; none when it is not a decimal number.
std::optional<QString> twoDecimals(QStringView text);

} // namespace decimal_text
