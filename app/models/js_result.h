#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the hosted-video window hands back when it closes: whether it saw the video end, and how
// far the student watched ("00:03:48 of 00:10:00", or the player's own text).
struct JsResult {
    int completed = 0;
    QString watchedText;

    friend bool operator==(const JsResult&, const JsResult&) = default;
};

// The whole seconds of the hours, minutes and seconds that `text` starts with ("00:03:48 of
// 00:10:00" and "00:03:48" give 228); none for a text of another form (the player's own words).
inline std::optional<qint64> leadingSeconds(const QString& text) {
    const QStringList parts = text.section(u' ', 0, 0).split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    qint64 seconds = 0;
    for (const QString& part : parts) {
        bool whole = false;
        const qint64 value = part.toLongLong(&whole);
        if (!whole || value < 0)
            return std::nullopt;
        seconds = seconds * 60 + value;
    }
    return seconds;
}
