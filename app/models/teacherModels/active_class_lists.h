/*
 * Declares the records behind two lists of choices: courses with their lectures and media, and
 * rooms. ActiveClassLists owns both lists by value and reaches the other types through them. Plain
 * values are optional, while names and lists are held directly, so for a list "missing" and
 * "empty" cannot be told apart.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QList>
#include <QString>

#include <optional>

// What a teacher may choose from when he creates a paid class: his courses and the centre's rooms.
namespace models::active_class_lists {

// A smaller record than the Media of the class details; the namespaces keep the two apart, so they
// cannot be passed for one another.
struct Media {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> url;
    std::optional<QString> thumb;

    static Media fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// Held by a course in its lectures list, yet it also has a courseId of its own, so a row can be
// used apart from its course.
struct Lecture {
    std::optional<qint64> id;
    Name name;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    std::optional<QString> price;
    std::optional<qint64> parentId;
    // Empty, false and true are three different states; a plain if (active) also succeeds when it
    // holds false.
    std::optional<bool> active;
    std::optional<qint64> showOrder;
    std::optional<QString> priceAfterDiscount;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;

    static Lecture fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// Much like the Course of the class details, but with a list of lectures, and without the second
// category record or the locked and blocked marks.
struct Course {
    std::optional<qint64> id;
    Name name;
    Name description;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> teacherId;
    std::optional<QString> introVideo;
    std::optional<QString> whatsappLink;
    std::optional<qint64> hasAttendance;
    std::optional<QString> attendancePrice;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    // Carried along as a plain number; code that wants this order has to sort by it.
    std::optional<qint64> showOrder;
    std::optional<qint64> isFeatured;
    std::optional<qint64> isRecommended;
    QList<Lecture> lectures;
    std::optional<QString> discountPercentage;
    // A number in an optional: a held 0 means a value is present, so compare it and do not just
    // test it.
    std::optional<qint64> isPurchased;
    std::optional<bool> hasMedia;
    QList<Media> media;

    static Course fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A room of the training centre.
struct Room {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> description;
    // Optional, so an unknown capacity differs from 0; check it before using it as a limit.
    std::optional<qint64> capacity;

    static Room fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// Has no optional around its lists, so callers can loop over both without a check, even on a newly
// made record.
struct ActiveClassLists {
    QList<Course> courses;
    QList<Room> rooms;

    static ActiveClassLists fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::active_class_lists
