/*
 * Declares a flat record in which all nine fields are optional, with its JSON reader and writer.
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

// The answer a student already gave to a question.
struct StudentAnswer {
    std::optional<qint64> id;
    std::optional<qint64> quizzQuestionId;
    std::optional<qint64> quizzAnswerId;
    std::optional<qint64> quizzId;
    std::optional<qint64> studentId;
    // Testing the optional itself only tells whether a value is there: a stored 0 still passes if
    // (correct), so compare the value.
    std::optional<qint64> correct;
    std::optional<qint64> repeated;
    // Kept as text, so no date is parsed and no time zone applied.
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static StudentAnswer fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
