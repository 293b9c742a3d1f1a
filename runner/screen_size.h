#pragma once

#include <QString>

class QScreen;

namespace runner {

// A number as the shortest decimal that reads back to the same double, never in exponent form, and
// a whole number with one digit after the point: 1440 gives "1440.0", 875.5 gives "875.5".
QString formatDecimal(double value);

// The reply of the screen-size channel: the visible width and height of `screen` joined by ",";
// "0.0,0.0" when there is no screen.
QString screenSizeReply(const QScreen* screen);

// The screen that holds the window with keyboard focus, else the primary screen; null without one.
QScreen* mainScreen();

} // namespace runner
