/*
 * Value types for a teacher's page: TeachersDetails owns lists of categories, media and
 * home::Course, and each type here converts itself from and to JSON. All three compare by value
 * through defaulted operators, so two separately read copies can be tested for a change.
 */
#pragma once

#include "models/home.h"
#include "models/json_value.h"
#include "models/name_model.h"

#include <QList>
#include <QString>

#include <optional>

// A teacher's public page.
namespace models::teachers_details {

struct SecondCategory {
    Name name;
    std::optional<qint64> year;
    std::optional<qint64> id;
    // A second id beside id; the two are read from different keys and must not be swapped.
    std::optional<qint64> secondCategoryId;
    std::optional<QString> image;

    static SecondCategory fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const SecondCategory&, const SecondCategory&) = default;
};

struct Media {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> url;
    std::optional<QString> thumb;
    std::optional<QString> icon;
    std::optional<QString> formatedSize;

    static Media fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Media&, const Media&) = default;
};

struct TeachersDetails {
    std::optional<QString> phoneCode;
    std::optional<QString> phone;
    std::optional<qint64> id;
    std::optional<qint64> roleId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> image;
    std::optional<QString> bio;
    std::optional<QString> job;
    std::optional<qint64> active;
    std::optional<qint64> isFollowing;
    std::optional<qint64> followers;
    // This count and totalCourses are stored numbers, independent of the length of courses.
    std::optional<qint64> coursesCount;
    QList<SecondCategory> secondCategory;
    QList<home::Course> courses;
    std::optional<qint64> totalCourses;
    std::optional<bool> hasMedia;
    QList<Media> media;

    static TeachersDetails fromJson(const JsonValue& json);
    JsonValue toJson() const;
    // Compares member by member, and lists element by element in order: the same two courses in
    // reverse order make the pages unequal. It is usable only while home::Course can be compared
    // too.
    friend bool operator==(const TeachersDetails&, const TeachersDetails&) = default;
};

} // namespace models::teachers_details
