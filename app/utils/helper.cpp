/*
 * Small helpers for reading replies, sizing the layout and shortening numbers. getDatajson passes
 * on whatever "data" holds, while getData throws unless it is a list. The size functions ask the
 * window manager on each call, except appSize, which keeps its first answer.
 */
#include "utils/helper.h"

#include "constants/app_state.h"
#include "engine/host/host.h"
#include "engine/window/window_manager.h"

#include <QRegularExpression>

#include <cmath>

QJsonValue Helper::getDatajson(const QJsonObject& reply) {
    return reply.value(QLatin1String("data"));
}

QJsonArray Helper::getData(const QJsonObject& reply) {
    const QJsonValue data = reply.value(QLatin1String("data"));
    if (!data.isArray())
        throw std::invalid_argument("the reply's \"data\" is not a list");
    return data.toArray();
}

double NumberParsing::w() {
    const engine::WindowManager* window = engine::windowManager();
    return window ? window->size().width() : 0.0;
}

double NumberParsing::h() {
    const engine::WindowManager* window = engine::windowManager();
    return window ? window->size().height() : 0.0;
}

bool isLargeScreenWidth(double width) {
    return width > largeScreenMinWidth;
}

double screenDivisor(double largeScreen, double otherwise) {
    return isLargeScreen ? largeScreen : otherwise;
}

namespace {
// One decimal, with a trailing ".0" dropped: 1.5 stays, 2.0 becomes 2.
QString oneDecimal(double value) {
    // The lookahead lets only a zero with no digit after it match, so "10.0" becomes "10" and
    // "10.5" stays.
    static const QRegularExpression trailingZero(QStringLiteral("([.]*0)(?!.*\\d)"));
    return QString::number(value, 'f', 1).remove(trailingZero);
}
} // namespace

QString getShortViews(qint64 views) {
    if (views <= 1000)
        return QString::number(views);
    // A count that rounds to a thousand thousands reads as millions: 1M, never 1000K.
    const QString thousands = QString::number(views / 1000.0, 'f', 1);
    // The rounded text is tested, not the count: 999990 gives "1000.0" and so goes on to "1M".
    if (views < 1000000 && thousands.toDouble() < 1000)
        return oneDecimal(views / 1000.0) + u'K';
    return oneDecimal(views / 1000000.0) + u'M';
}

double roundDouble(double value) {
    return std::round(value * 100) / 100;
}

QSizeF appSize() {
    // Set once, so the first call has to come after the window exists; before that both sides are
    // 0.
    static const QSizeF size(NumberParsing::w(), NumberParsing::h());
    return size;
}
