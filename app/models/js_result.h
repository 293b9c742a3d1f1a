#pragma once

#include <QString>

// What the hosted-video window hands back when it closes: whether it saw the video end, and how
// far the student watched ("00:03:48 of 00:10:00", or the player's own text).
struct JsResult {
    int completed = 0;
    QString watchedText;

    friend bool operator==(const JsResult&, const JsResult&) = default;
};
