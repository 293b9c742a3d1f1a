/*
 * Computes what the income chart draws for four months at a time and where its arrows lead.
 * third() builds the points, ranges and labels, spaced() thins those labels to fit, and forward()
 * and back() return the next Step. Nothing is stored here: the current third and year come in as
 * arguments.
 */
#include "utils/income_axis.h"

#include <algorithm>
#include <cmath>

namespace income_axis {

QString monthKey(int x) {
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return x >= 0 && x < 12 ? QString::fromLatin1(months[x]) : QString();
}

Third third(const QList<qint64>& chart, int t) {
    t = std::clamp(t, 0, 2);
    Third out;
    out.minX = 4.0 * t;
    out.maxX = 4.0 * t + 3;
    QList<qint64> values;
    for (int i = 0; i < 4; ++i) {
        const qint64 value = chart.value(4 * t + i, 0);
        values.append(value);
        out.points.append(QPointF(4.0 * t + i, double(value)));
    }
    for (int x = 4 * t; x <= 4 * t + 3; ++x)
        out.monthKeys.append(monthKey(x));
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    out.minY = double(*low);
    out.maxY = double(*high);
    if (*low == *high) {
        // A flat line gets room above and below it (never below 0 for incomes).
        const double pad = std::max(1.0, std::abs(out.maxY) * 0.1);
        out.minY = out.minY >= 0 ? std::max(0.0, out.minY - pad) : out.minY - pad;
        out.maxY += pad;
    }
    QList<qint64> distinct = values;
    // unique drops only neighbouring duplicates, so the sort must come first; spaced() also relies
    // on this ascending order.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (qint64 value : distinct)
        out.left.append(Label{double(value), QString::number(value)});
    return out;
}

QList<Label> spaced(const QList<Label>& left, double gap) {
    if (left.size() < 2)
        return left;
    const Label& highest = left.last();
    const Label& lowest = left.first();
    // If the lowest is too close to the highest, so is everything between, and only the highest
    // stays. With a gap of 20, the labels 0, 10, 50, 55, 100 become 0, 55, 100.
    const bool lowestClear = highest.at - lowest.at >= gap;
    QList<Label> kept{highest};
    for (qsizetype i = left.size() - 2; i > 0; --i) {
        const Label& label = left.at(i);
        if (kept.last().at - label.at >= gap && (!lowestClear || label.at - lowest.at >= gap))
            kept.append(label);
    }
    if (lowestClear)
        kept.append(lowest);
    std::reverse(kept.begin(), kept.end());
    return kept;
}

Step forward(int third, int year) {
    if (third >= 2)
        return Step{0, year + 1};
    return Step{third + 1, std::nullopt};
}

Step back(int third, int year, int earliestYear) {
    if (third > 0)
        return Step{third - 1, std::nullopt};
    if (year > earliestYear)
        return Step{0, year - 1};
    return Step{0, std::nullopt};
}

} // namespace income_axis
