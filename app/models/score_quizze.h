/*
 * Holds a quiz result whose questions may be absent, which differs from an empty list.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"
#include "models/questions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// The result of a quiz.
struct ScoreQuizze {
    std::optional<QList<QuestionsScore>> questions;
    // Set by every successful fromJson, which requires a number.
    std::optional<double> score;
    std::optional<qint64> coins;

    static ScoreQuizze fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
