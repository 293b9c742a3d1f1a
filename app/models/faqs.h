/*
 * Declares a help centre entry and its pictures as plain value types with JSON conversions; an
 * entry owns its list of Media.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::faqs {

// A picture of a help entry.
struct Media {
    std::optional<QString> url;
    std::optional<QString> thumb;

    static Media fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// One entry of the help centre.
struct Faqs {
    std::optional<qint64> id;
    // A Name and not an optional, so there is no unset state to test for; the same holds for
    // answer.
    Name question;
    Name answer;
    std::optional<QString> url;
    // Has three states: true, false, and empty when the server gave none.
    std::optional<bool> hasMedia;
    QList<Media> media;
    std::optional<QString> vimeoUri;
    std::optional<QString> progressBarJs;
    std::optional<QString> hideDebugJs;
    std::optional<QString> replayButtonJs;
    std::optional<QString> captionButtonJs;
    std::optional<QString> transcriptButtonJs;

    static Faqs fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::faqs
