#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::sections {

// A picture of a category.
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

// A second-level category, or a third-level one inside it.
struct DCategory {
    std::optional<qint64> id;
    Name name;
    std::optional<QList<DCategory>> thirdCategories;
    std::optional<bool> hasMedia;
    QList<Media> media;

    static DCategory fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A first-level category with its second-level categories.
struct Sections {
    std::optional<qint64> id;
    Name name;
    std::optional<qint64> secondCategoriesValue;
    QList<DCategory> secondCategories;
    std::optional<bool> hasMedia;
    QList<Media> media;

    static Sections fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::sections
