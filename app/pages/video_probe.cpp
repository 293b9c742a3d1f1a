/*
 * Turns what the scripts read from the player's page into JsResult values, keeping no state
 * between calls. progressReading() passes the player's own text through; when that gives nothing,
 * shareReading() works the position out from the percentage and the video's length. The scripts
 * and these functions must agree on the words "true", "null" and the empty string.
 */
#include "pages/video_probe.h"

#include <QStringList>

#include <cmath>

namespace video_probe {

// 228 gives 0, 3 and 48, so "0:03:48", and the padding adds the missing zero. 100 hours give
// "100:00:00": longer text is not cut.
QString formatDuration(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'))
        .rightJustified(8, QLatin1Char('0'));
}

// Parts after the third are ignored, and minutes or seconds above 59 still count: "0:90:0" is
// 5400.
std::optional<qint64> getSecondsFromStringDuration(const QString& text) {
    const QStringList parts = text.split(u':');
    if (parts.size() < 3)
        return std::nullopt;
    qint64 values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool whole = false;
        values[i] = parts[i].toLongLong(&whole);
        if (!whole)
            return std::nullopt;
    }
    return values[0] * 3600 + values[1] * 60 + values[2];
}

std::optional<JsResult> progressReading(const std::optional<QString>& text) {
    if (!text || *text == u"null")
        return std::nullopt;
    return JsResult{0, *text};
}

std::optional<JsResult> shareReading(const std::optional<QString>& share, const QString& duration) {
    if (!share || share->isEmpty() || duration.isEmpty())
        return std::nullopt;
    // With "37.5%" of "00:10:00" the percentage rounds to 38, and 600 * 38 / 100 is 228 seconds,
    // so the text starts with "00:03:48".
    QString cleaned = *share;
    cleaned.remove(u'"').remove(u'%');
    bool number = false;
    const double percent = cleaned.trimmed().toDouble(&number);
    const std::optional<qint64> length = getSecondsFromStringDuration(duration);
    if (!number || !std::isfinite(percent) || !length)
        return std::nullopt;
    // std::round takes halves away from zero: 37.5 % counts as 38 %.
    const qint64 whole = qint64(std::round(percent));
    // Multiplying before the division matters, since 38 / 100 alone is 0 in whole numbers. The
    // leading 0 marks a video not yet played to its end.
    return JsResult{0, formatDuration(*length * whole / 100) + QStringLiteral(" of ") + duration};
}

const QString replayScript = QStringLiteral(
    "(() => document.querySelector('[class*=\"PlayButton_module_replayIcon\"]') ? 'true' : 'false')()");

const QString progressScript =
    QStringLiteral("(() => { const s = document.querySelector('[role=\"slider\"][aria-label*=\"Progress\"]');"
                   " const t = s ? s.getAttribute('aria-valuetext') : null; return t ? t : null; })()");

// Only a missing value gives the empty string; a slider at 0 still answers "0%".
const QString shareScript = QStringLiteral(
    "(() => { const s = document.querySelector('[role=\"slider\"][aria-label*=\"Progress\"]');"
    " const n = s ? s.getAttribute('aria-valuenow') : null; return n === null ? '' : n + '%'; })()");

// hide() accepts null, so one missing button does not keep the others from being hidden.
const QString tidyScript =
    QStringLiteral("(() => { const hide = e => { if (e) e.style.display = 'none'; };"
                   " hide(document.querySelector('[class*=\"DebugPanelButton_module_debugPanelButton\"]'));"
                   " hide(document.querySelector('[aria-label=\"Choose captions\"]'));"
                   " hide(document.querySelector('[aria-label=\"Transcript\"]')); })()");

const QString pictureInPictureScript =
    QStringLiteral("(() => { const e = document.querySelector('[aria-label=\"Enter Picture-in-Picture\"]');"
                   " if (e) e.style.display = 'none'; })()");

} // namespace video_probe
