/*
 * Value records for a search result: Search holds lists of Course, Teacher and Lecture, and a
 * Course holds its pictures. Optional members keep null apart from 0 and from an empty text, while
 * Name members and lists are always there and may be empty. fromJson returns a whole record or
 * throws ReadError; toJson builds the JSON form from the current members. Comparison goes member
 * by member, and lists are equal when their elements match in order.
 */
#pragma once

#include "models/home.h"
#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The student search results and the course, term and lecture rows that the subscriptions share.
namespace models::search {

struct Teacher {
    std::optional<qint64> id;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    // A number, not a bool; empty when the reply leaves it out.
    std::optional<qint64> isFollowing;
    Name secondCategoryName;
    std::optional<QString> image;

    static Teacher fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Teacher&, const Teacher&) = default;
};

// The search's picture entries are the home's, field for field.
using Media = home::Media;

struct Course {
    std::optional<qint64> id;
    // A read sets 0 when the member is missing, so a default Course, where this is empty, differs
    // from one that was read.
    std::optional<qint64> isLocked;
    std::optional<qint64> isBlocked;
    Name name;
    Name description;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> teacherId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<qint64> isFeatured;
    std::optional<qint64> isRecommended;
    // Optional, yet set by every successful read; a Course built by hand may leave it empty.
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    Name secondCategoryName;
    std::optional<QString> teacherFirstName;
    std::optional<QString> teacherLastName;
    std::optional<QString> teacherImage;
    std::optional<qint64> isFavorite;
    std::optional<qint64> inCart;
    std::optional<QString> discountPercentage;
    std::optional<bool> hasMedia;
    // Empty when the reply holds an empty array; a course without the array does not read.
    QList<Media> media;

    static Course fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Course&, const Course&) = default;
};

// A lecture row; also the row of a term or a service.
struct Lecture {
    std::optional<qint64> isEmpty;
    // Stays empty when missing, unlike the one in Course, which becomes 0.
    std::optional<qint64> isLocked;
    std::optional<qint64> isBlocked;
    std::optional<qint64> id;
    std::optional<qint64> isPurchased;
    Name name;
    Name courseName;
    Name subCourseName;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    std::optional<QString> price;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<QString> priceAfterDiscount;
    // The server's description of a row is not used; the field stays empty.
    std::optional<QString> description;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    Name secondCategoryName;
    std::optional<QString> teacherFirstName;
    std::optional<QString> teacherLastName;
    std::optional<QString> teacherImage;
    std::optional<bool> isOnline;
    std::optional<QString> discountPercentage;

    static Lecture fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Lecture&, const Lecture&) = default;
};

struct Search {
    QList<Course> courses;
    QList<Teacher> teachers;
    // Shares its type with lectures, so the compiler will not catch the two being swapped.
    QList<Lecture> subCourses;
    QList<Lecture> lectures;

    static Search fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Search&, const Search&) = default;
};

} // namespace models::search
