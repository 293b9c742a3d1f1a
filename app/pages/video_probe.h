#pragma once

#include "models/js_result.h"

#include <QString>

#include <optional>

// What the hosted-video window reads of the player's page, and the scripts it reads it with. The
// scripts are the client's own: script texts that come with a video are never run, since they would
// run with whatever the server (or anyone who changed its reply) put in them.
namespace video_probe {

// 228 → "00:03:48": hours, two-digit minutes and seconds, padded on the left to 8 characters.
QString formatDuration(qint64 seconds);
// "01:02:03" → 3723; none unless there are at least three parts, each a whole number.
std::optional<qint64> getSecondsFromStringDuration(const QString& text);
// The reading of the progress script: the player's own text, unchanged; none when it gave nothing
// ("null"), so that the share is read instead.
std::optional<JsResult> progressReading(const std::optional<QString>& text);
// The player's share played ("37.5%", possibly quoted) of a video lasting `duration` ("00:10:00"):
// "00:03:48 of 00:10:00". None when either cannot be read: the last reading then stands.
std::optional<JsResult> shareReading(const std::optional<QString>& share, const QString& duration);

// "true" once the player shows its replay control (the video played to its end).
extern const QString replayScript;
// How far the video has played, as the player's progress slider says it; null without one.
extern const QString progressScript;
// The share played as the player's progress slider holds it ("37.5%"), or "" without one.
extern const QString shareScript;
// Hides the player's debug-panel, captions and transcript buttons.
extern const QString tidyScript;
// Hides the player's picture-in-picture button; run again at every probe, since the player
// redraws its control bar.
extern const QString pictureInPictureScript;

} // namespace video_probe
