/*
 * Declares the dashboard and its class card as value types. Both compare member by member, and the
 * dashboard's comparison uses that of the card and of the course.
 */
#pragma once

#include "models/home.h"
#include "models/json_value.h"
#include "models/teacherModels/courses.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The teacher's dashboard.
namespace models::home_teacher {

// The card of one paid class.
struct ActiveClass {
    std::optional<QString> name;
    std::optional<QString> courseName;
    std::optional<qint64> id;
    std::optional<QString> price;
    std::optional<QDateTime> date;
    std::optional<QString> secondCategoryName;
    std::optional<qint64> currentStudentsNumber;

    static ActiveClass fromJson(const JsonValue& json);
    JsonValue toJson() const;
    // QDateTime compares moments, so 12:00 UTC and 14:00 at UTC+2 count as the same date.
    friend bool operator==(const ActiveClass&, const ActiveClass&) = default;
};

// An unset list and an empty one are unequal here, so a dashboard that loses its courses key
// differs from one with zero courses.
struct HomeTeacher {
    std::optional<qint64> notificationCount;
    std::optional<qint64> activeSemesters;
    std::optional<QList<home::Storys>> stories;
    // The income of each month of the year.
    QList<qint64> chart;
    std::optional<QList<courses::Courses>> courses;
    std::optional<QList<ActiveClass>> activeClasses;

    static HomeTeacher fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const HomeTeacher&, const HomeTeacher&) = default;
};

} // namespace models::home_teacher
