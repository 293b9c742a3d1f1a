/*
 * Turns the size of a screen's available area into the text reply of the screen-size channel, with
 * number formatting that ignores the locale.
 */
#include "screen_size.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <array>
#include <charconv>
#include <cmath>

namespace runner {

QString formatDecimal(double value) {
    // to_chars would write "inf" or "nan" here.
    if (!std::isfinite(value))
        value = 0;
    // Fixed notation can need over 300 characters: the largest double has 309 digits before the
    // point.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    QString text =
        error == std::errc() ? QString::fromLatin1(buffer.data(), end - buffer.data()) : QStringLiteral("0");
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString screenSizeReply(const QScreen* screen) {
    if (!screen)
        return QStringLiteral("0.0,0.0");
    const QRect visible = screen->availableGeometry();
    return formatDecimal(visible.width()) + u',' + formatDecimal(visible.height());
}

QScreen* mainScreen() {
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->screen())
        return focus->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace runner
