#pragma once

#include "models/json_value.h"

#include <QString>

#include <optional>

namespace models {

// One file a teacher queued for a lecture. Built by the element sheets; it has no reader.
struct UploadFileModel {
    std::optional<QString> id;
    qint64 size = 0;
    std::optional<QString> funType;
    std::optional<qint64> classId;
    std::optional<QString> nameEn;
    std::optional<QString> nameAr;
    std::optional<QString> path;
    std::optional<QString> fileNameToSend;
    std::optional<QString> canShare;
    std::optional<QString> type;
    // No session token: the sender adds the current one when the request goes out.
    JsonValue toJson() const;
};

} // namespace models
