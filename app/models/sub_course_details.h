/*
 * Declares the record for a term or lecture row and the page record that holds one term and a list
 * of rows. The page owns them by value, so copying it copies the whole tree, with Qt sharing the
 * list's storage until one copy changes.
 */
#pragma once

#include "models/json_value.h"

#include <QList>
#include <QString>

#include <optional>

// A term as its page shows it: the term and its lecture rows share one record.
namespace models::sub_course_details {

// Most yes-or-no fields are whole numbers inside an optional. An optional holding 0 still counts
// as true in a plain test, so if (isPurchased) means "a value is present", not "purchased".
struct SubCourse {
    std::optional<qint64> id;
    std::optional<qint64> isFavorite;
    std::optional<qint64> isPurchased;
    std::optional<qint64> isPurchasedAttendance;
    std::optional<qint64> inCartAttendance;
    std::optional<qint64> forSale;
    std::optional<QString> name;
    std::optional<QString> courseName;
    std::optional<QString> subCourseName;
    std::optional<qint64> hasAttendance;
    // The only price held as a number; the other two are text and need converting before any sum
    // or comparison with it.
    std::optional<double> attendancePrice;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    std::optional<QString> price;
    std::optional<qint64> isLocked;
    std::optional<qint64> isBlocked;
    std::optional<qint64> parentId;
    // An optional bool has three states: with active holding false, if (active) still succeeds,
    // and only *active gives the false.
    std::optional<bool> active;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> inCart;
    std::optional<qint64> notesCount;
    std::optional<QString> duration;
    std::optional<QString> discountPercentage;
    std::optional<bool> isOnline;

    static SubCourse fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

struct SubCourseDetails {
    std::optional<qint64> cartCount;
    // Belongs to the page and is read from the page's own key; nothing here keeps it equal to
    // subCourse.inCart.
    std::optional<qint64> inCart;
    std::optional<qint64> isFavorite;
    SubCourse subCourse;
    QList<SubCourse> lectures;

    static SubCourseDetails fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::sub_course_details
