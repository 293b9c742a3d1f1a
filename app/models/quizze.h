/*
 * Holds a quiz as it appears in a list, with its progress, mark and availability. The name is a
 * Name record, while nameAr is a separate text from its own JSON member, so changing one leaves
 * the other as it was.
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

// A quiz as listed with a lecture.
struct Quizze {
    std::optional<qint64> id;
    Name name;
    std::optional<QString> nameAr;
    std::optional<qint64> canRepeat;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> classId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    // Its kind is left open, so check the kind before converting it.
    std::optional<JsonValue> deletedAt;
    std::optional<qint64> isPurchased;
    std::optional<qint64> totalQuestions;
    std::optional<qint64> answeredQuestions;
    // Set after every successful fromJson; unset on a Quizze built by hand.
    std::optional<double> mark;
    std::optional<bool> hasNext;

    static Quizze fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
