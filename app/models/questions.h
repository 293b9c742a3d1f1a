#pragma once

#include "models/json_value.h"
#include "models/media.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// One question's row in a quiz result or review.
struct QuestionsScore {
    std::optional<qint64> id;
    std::optional<qint64> showOrder;
    std::optional<bool> hasMedia;
    std::optional<QList<media::Media>> media;
    std::optional<qint64> correct;

    static QuestionsScore fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
