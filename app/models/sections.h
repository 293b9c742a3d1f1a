#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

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
    friend bool operator==(const Media&, const Media&) = default;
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
    // Not defaulted: a defaulted comparison of a record that holds a list of itself is deleted, its
    // members' comparison being asked for while the record's own is still being worked out.
    friend bool operator==(const DCategory& a, const DCategory& b) {
        return std::tie(a.id, a.name, a.thirdCategories, a.hasMedia, a.media) ==
               std::tie(b.id, b.name, b.thirdCategories, b.hasMedia, b.media);
    }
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
    friend bool operator==(const Sections&, const Sections&) = default;
};

} // namespace models::sections
