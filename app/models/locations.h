#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// One office on the contact page's map; coordinates stay texts.
struct Locations {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> long_;
    std::optional<QString> lat;

    static Locations fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
