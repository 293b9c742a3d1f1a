#pragma once

#include "models/lecture_details.h"

#include <QProperty>
#include <QString>

#include <optional>

// What one page's header shows and plays. Each course page and each lecture page holds its own, so a
// note or an ended video of one page never shows in another page's header.
struct HeaderMedia {
    // What the header plays; set by a video's opening, cleared when a note opens.
    QProperty<std::optional<models::lecture_details::Video>> currentVideo;
    // What the header shows while no video is current.
    QProperty<std::optional<models::lecture_details::Note>> currentNote;
    // The lecture's video row drawn as the current one; -1 for none (the course's intro).
    QProperty<int> currentVideoIndex{-1};
    // The current video was played to its end in the hosted-video window.
    QProperty<bool> isVideoFinished{false};
    // The local file of the current note.
    QProperty<QString> notePdfPath;
};
