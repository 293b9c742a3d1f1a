/*
 * Pairs one question record, which is always there, with a list of score rows that may be missing.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"
#include "models/question.h"
#include "models/questions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// The review of one answered question.
struct ShowQuestion {
    question::Question question;
    // Missing and empty differ here, because toJson treats them differently.
    std::optional<QList<QuestionsScore>> questions;

    static ShowQuestion fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
