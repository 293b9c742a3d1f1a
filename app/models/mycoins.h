#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// The coins the checkout can spend, and the money value of one.
struct Mycoins {
    std::optional<qint64> coins;
    std::optional<QString> coinToDinar;

    static Mycoins fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Mycoins&, const Mycoins&) = default;
};

} // namespace models
