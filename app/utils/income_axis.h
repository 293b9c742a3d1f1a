#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// The arithmetic of the teacher's income chart: a year's twelve monthly values shown a third of a
// year (four months) at a time, and the arrows that step through the thirds and the years.
namespace income_axis {

struct Label {
    double at = 0;
    QString text;
    friend bool operator==(const Label&, const Label&) = default;
};

// The first year of the teacher's incomes: the arrows step back to it, and no further. There is
// no latest year.
inline constexpr int earliestYear = 2023;

struct Third {
    QList<QPointF> points;     // four, at x = 4t … 4t + 3
    double minX = 0, maxX = 0; // 4t to 4t + 3: a month label only where a point is
    double minY = 0, maxY = 0; // the values' range, padded when they are all equal
    QList<Label> left;         // one per distinct value of the third, in whole numbers
    QStringList monthKeys;     // the translation keys of x = 4t … 4t + 3
};

// The visible third `third` (0, 1 or 2) of `chart`; months the record lacks count as 0.
Third third(const QList<qint64>& chart, int third);

// The labels of `left` (lowest first) that stand at least `gap` apart, so that none is hidden by
// the one under it: always the highest, the lowest when it stands clear of it, and of those
// between, from the top down, each that stands clear of the ones kept.
QList<Label> spaced(const QList<Label>& left, double gap);

// The translation key of the month at x ("JAN" … "DEC"), empty for any other x.
QString monthKey(int x);

struct Step {
    int third = 0;
    std::optional<int> loadYear; // a year to load; its chart opens at its first third
    friend bool operator==(const Step&, const Step&) = default;
};

Step forward(int third, int year);
// Nothing moves at the first third of `earliestYear`.
Step back(int third, int year, int earliestYear);

} // namespace income_axis
