#pragma once

#include <QString>

// "01:02:03.5" → 3 723 500 000: hours, minutes and seconds joined by ":", in whole microseconds
// (the seconds may have decimals and are rounded). With fewer parts the missing hours or minutes
// are 0 ("1:30" is 90 s, "42" is 42 s); a part that is not a number counts as 0.
qint64 parseDuration(const QString& text);
