#pragma once

#include "models/json_value.h"

#include <QString>

#include <optional>

namespace models::comment_model {

// One comment on a lecture.
struct CommentModel {
    std::optional<qint64> id;
    std::optional<QString> message;
    std::optional<QString> image;
    // As the server formats it.
    std::optional<QString> date;

    static CommentModel fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::comment_model
