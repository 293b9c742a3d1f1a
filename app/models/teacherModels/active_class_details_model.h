/*
 * Declares the tree of records for one class, from the class itself down to media items. The parts
 * are held by value, with no pointers between them, so a copy stands alone and a student listed in
 * both the class and a session is two separate records. The namespace matters: other models
 * declare types with the same short names but different fields.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One paid class in full: its course, chosen lectures, students and sessions.
namespace models::active_class_details_model {

// Shared by the course and its second category, both of which keep a list of these.
struct Media {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> url;
    std::optional<QString> thumb;
    std::optional<QString> icon;
    std::optional<QString> formatedSize;
    std::optional<QString> uuid;

    static Media fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// Only the Arabic text of the course's description is read.
struct Description {
    std::optional<QString> ar;

    static Description fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A nested part of Course, always present as an object. When nothing was read its fields are
// simply empty, so test id, not the record, to see whether there is a category.
struct SecondCategory {
    std::optional<qint64> id;
    Name name;
    std::optional<qint64> firstCategoryId;
    // Three states: empty, false or true. Use value_or(false) or a comparison where empty should
    // count as no.
    std::optional<bool> hasMedia;
    QList<Media> media;

    static SecondCategory fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// Joins the course's own values with nested parts held by value.
struct Course {
    std::optional<qint64> id;
    Name name;
    // Not a Name like the field above it, but a small record of its own with a single text.
    Description description;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> teacherId;
    std::optional<QString> introVideo;
    std::optional<QString> whatsappLink;
    // A number in an optional, unlike active and hasMedia, which are bool. A held 0 passes a plain
    // if, so compare the value.
    std::optional<qint64> hasAttendance;
    std::optional<QString> attendancePrice;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<qint64> showOrder;
    std::optional<qint64> isFeatured;
    std::optional<qint64> isRecommended;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;
    std::optional<qint64> isLocked;
    std::optional<qint64> isBlocked;
    std::optional<bool> hasMedia;
    SecondCategory secondCategory;
    QList<Media> media;

    static Course fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// Only enough to identify and show a lecture; the lists namespace has a fuller type under the same
// name.
struct Lecture {
    std::optional<qint64> id;
    std::optional<QString> name;

    static Lecture fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

struct Student {
    std::optional<qint64> id;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phoneCode;
    std::optional<QString> phone;

    static Student fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// One scheduled session of the class.
struct Session {
    std::optional<qint64> id;
    // Empty when no date is held; check it before dereferencing, as toJson does.
    std::optional<QDateTime> date;
    // Times of day as the server writes them.
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<qint64> roomId;
    std::optional<bool> active;
    std::optional<qint64> activeClassId;
    std::optional<QString> roomName;
    // The session's own rows; changing them leaves the class's students untouched.
    QList<Student> students;

    static Session fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// The root of the tree and the usual place to start, since its fromJson reads all the other types
// declared here. The lists have no optional around them, so a missing list and an empty one look
// the same.
struct ActiveClassDetailsModel {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> price;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    // The class's QR code, an SVG image.
    std::optional<QString> qrUrl;
    std::optional<bool> active;
    std::optional<QString> secondCategoryName;
    // Stored separately from students and not updated when that list changes.
    std::optional<qint64> currentStudentsNumber;
    QList<Lecture> lectures;
    QList<Student> students;
    QList<Session> sessions;
    Course course;

    static ActiveClassDetailsModel fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::active_class_details_model
