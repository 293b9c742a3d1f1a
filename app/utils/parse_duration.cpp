#include "utils/parse_duration.h"

#include <QStringList>

#include <cmath>

namespace {

double number(const QString& part) {
    bool ok = false;
    const double value = part.trimmed().toDouble(&ok);
    // Neither "inf" nor "nan" is a duration, and a negative part would start before the start.
    return ok && std::isfinite(value) && value >= 0 ? value : 0;
}

} // namespace

qint64 parseDuration(const QString& text) {
    const QStringList parts = text.split(u':');
    const qsizetype n = parts.size();
    const double seconds = number(parts.at(n - 1));
    const double minutes = n >= 2 ? std::trunc(number(parts.at(n - 2))) : 0;
    const double hours = n >= 3 ? std::trunc(number(parts.at(n - 3))) : 0;
    const double total = std::round(seconds * 1e6) + minutes * 60e6 + hours * 3600e6;
    // Far beyond any video; kept inside the integer.
    return total < 9e18 ? qint64(total) : 0;
}
