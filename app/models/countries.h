#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// One choice of the profile's country picker.
struct Country {
    std::optional<QString> en;
    std::optional<QString> ar;
    std::optional<qint64> id;

    static Country fromJson(const JsonValue& json);
    JsonValue toJson() const;
    bool operator==(const Country&) const = default;
    // English unless it is empty, else Arabic.
    QString name() const { return en ? *en : ar.value_or(QString()); }
};

} // namespace models
