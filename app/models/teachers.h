#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QString>

#include <optional>

// A teacher card of the student home and of the teachers list.
namespace models::teachers {

struct Teachers {
    std::optional<qint64> id;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<qint64> isFollowing;
    Name secondCategoryName;
    std::optional<QString> image;

    static Teachers fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Teachers&, const Teachers&) = default;
};

} // namespace models::teachers
