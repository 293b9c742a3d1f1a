/*
 * Holds one quiz question together with its place in the quiz and the nested records it owns. Most
 * members are optionals, because the server may omit them.
 */
#pragma once

#include "models/answers.h"
#include "models/json_value.h"
#include "models/media.h"
#include "models/name_model.h"
#include "models/student_answer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::question {

// The current question of a student's quiz.
struct Question {
    std::optional<qint64> id;
    std::optional<qint64> quizzId;
    std::optional<QString> question;
    std::optional<QString> equation;
    // isMultipleChoice decides on this: 0 or unset is right or wrong, and any other value, such as
    // 1 or 2, is multiple choice.
    std::optional<qint64> multi;
    std::optional<qint64> showOrder;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QList<Answers>> answers;
    std::optional<bool> hasNext;
    std::optional<bool> hasMedia;
    std::optional<QList<media::Media>> media;
    StudentAnswer studentAnswer;
    std::optional<qint64> totalQuestion;
    std::optional<qint64> currentQuestion;

    static Question fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::question
