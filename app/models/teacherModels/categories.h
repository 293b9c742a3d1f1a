#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::categories {

// A picture of a category node.
struct Media {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> url;
    std::optional<QString> thumb;
    std::optional<QString> icon;
    std::optional<QString> formatedSize;

    static Media fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A category node offered to a teacher for a course.
struct Categories {
    std::optional<qint64> id;
    Name name;
    std::optional<qint64> firstCategoryId;
    std::optional<QList<Categories>> thirdCategories;
    std::optional<bool> hasMedia;
    QList<Media> media;
    std::optional<qint64> secondCategoryId;

    static Categories fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::categories
