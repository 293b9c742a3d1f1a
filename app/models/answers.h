/*
 * Holds an answer option as optional fields, filled by fromJson and put out again by toJson.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models {

// One answer option of a student's quiz question.
struct Answers {
    std::optional<qint64> id;
    std::optional<qint64> quizzId;
    std::optional<qint64> quizzQuestionId;
    std::optional<QString> answer;
    std::optional<QString> equation;
    // Held as an integer, not a bool: an optional holding 0 still tests as true, so look at the
    // value as well.
    std::optional<qint64> correct;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static Answers fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
