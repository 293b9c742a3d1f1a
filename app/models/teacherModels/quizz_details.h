/*
 * Declares the three nested structs of a quiz: QuizzDetails owns its questions by value, and each
 * Question owns its answers and media by value. Copying a quiz therefore gives an independent
 * tree, with no pointers to manage. Scalar fields are optional, so an unset number stays distinct
 * from 0.
 */
#pragma once

#include "models/cart_model.h"
#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::quizz_details {

// One answer option of a teacher's question; correct exactly when `correct` is 1.
struct Answer {
    std::optional<qint64> id;
    std::optional<qint64> quizzId;
    std::optional<qint64> quizzQuestionId;
    std::optional<QString> answer;
    // An integer and not a bool: test for the value 1, because an optional that holds 0 still
    // converts to true in a condition.
    std::optional<qint64> correct;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<JsonValue> deletedAt;
    std::optional<QString> answerAr;
    std::optional<QString> equation;

    static Answer fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// One question of the quiz a teacher edits.
struct Question {
    std::optional<qint64> id;
    std::optional<qint64> quizzId;
    std::optional<QString> question;
    std::optional<QString> equation;
    std::optional<qint64> multi;
    std::optional<qint64> showOrder;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<JsonValue> deletedAt;
    std::optional<QString> questionAr;
    // Not optional, so a question whose list was never set looks the same as one with no answers.
    QList<Answer> answers;
    std::optional<bool> hasMedia;
    QList<cart::Media> media;

    static Question fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A quiz as the teacher edits it.
struct QuizzDetails {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> canRepeat;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    std::optional<qint64> classId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<JsonValue> deletedAt;
    std::optional<QString> nameAr;
    QList<Question> questions;
    // A number here while active is a bool, so the two need different tests.
    std::optional<qint64> isPurchased;
    std::optional<qint64> totalQuestions;
    std::optional<qint64> answeredQuestions;
    std::optional<qint64> mark;

    static QuizzDetails fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::quizz_details
