#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSizeF>
#include <QString>

#include <stdexcept>

namespace Helper {
// The "data" member of a decoded reply, of any kind; undefined when absent.
QJsonValue getDatajson(const QJsonObject& reply);
// The "data" member as a list; throws std::invalid_argument when it is not one.
QJsonArray getData(const QJsonObject& reply);
} // namespace Helper

// Screen-relative sizes: every size is the window's width or height divided by a constant.
namespace NumberParsing {
// The current logical width and height of the application window; 0 before there is one.
double w();
double h();
} // namespace NumberParsing

// A window wider than this (in logical pixels) at start-up counts as wide (`isLargeScreen`).
inline constexpr double largeScreenMinWidth = 500;
bool isLargeScreenWidth(double width);

// Of a layout's pair of divisors, the first on a wide window (`isLargeScreen`), the second otherwise.
double screenDivisor(double largeScreen, double otherwise);

// A short view count: "2.5M", "1.5K", or the number itself up to 1,000.
QString getShortViews(qint64 views);

// `value` rounded to 2 decimal places, halves away from zero.
double roundDouble(double value);

// The window size at the first call, kept from then on.
QSizeF appSize();
