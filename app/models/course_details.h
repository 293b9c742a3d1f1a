/*
 * Defines the course page as nested value types: a CourseDetails owns lists of AddOn, SubCourse
 * and Media, and each SubCourse a list of SubCourseLecture. Each type has a static fromJson, a
 * const toJson and a field-by-field comparison. An empty optional stands for a value the server
 * did not give, while a list has no such state and is just empty. The home page and the favourites
 * reuse some of these types, so a changed field here reaches their JSON too.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QList>
#include <QString>

#include <optional>

// A course as its page shows it, with its terms, services, add-ons and media.
namespace models::course_details {

// Also used by home::Course for its own add-ons.
struct AddOn {
    Name name;
    Name description;
    std::optional<QString> price;
    std::optional<bool> isOnline;
    std::optional<bool> active;
    std::optional<qint64> courseId;
    std::optional<qint64> id;
    std::optional<qint64> forSale;
    std::optional<QString> discountPercentage;
    // Ticked by the add-on choosers; never part of the JSON.
    bool isSelected = false;

    static AddOn fromJson(const JsonValue& json);
    JsonValue toJson() const;
    // Compares isSelected too, so a ticked add-on differs from the same one unticked, and so do
    // courses that hold them.
    friend bool operator==(const AddOn&, const AddOn&) = default;
};

// A lecture as listed inside a term; it carries the ids of its course and term, and the favourites
// list it without either.
struct SubCourseLecture {
    std::optional<qint64> id;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    Name name;
    std::optional<QString> price;
    std::optional<QString> duration;
    std::optional<qint64> notesCount;
    std::optional<qint64> inCart;
    std::optional<qint64> forSale;
    std::optional<qint64> isPurchased;

    static SubCourseLecture fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const SubCourseLecture&, const SubCourseLecture&) = default;
};

// Stands for a term and also for a service, since CourseDetails uses it for both lists.
struct SubCourse {
    std::optional<qint64> id;
    Name name;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> hasAttendance;
    // A number, unlike the other prices, which are text; fromJson refuses a term where it does not
    // parse.
    std::optional<double> attendancePrice;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<bool> isOnline;
    std::optional<qint64> parentId;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<bool> active;
    std::optional<qint64> forSale;
    std::optional<qint64> showOrder;
    Name description;
    std::optional<QString> deletedAt;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<qint64> inCartAttendance;
    // Set after every read, as fromJson puts 0 for a missing value.
    std::optional<qint64> isFavorite;
    std::optional<qint64> inCart;
    // Read on its own and not derived from classes, so the two may differ.
    std::optional<qint64> lecturesCount;
    QList<SubCourseLecture> classes;
    std::optional<QString> discountPercentage;
    std::optional<QString> totalSubCoursePrice;
    std::optional<qint64> isPurchased;
    std::optional<qint64> isLocked;
    std::optional<qint64> isBlocked;
    Name courseName;

    static SubCourse fromJson(const JsonValue& json);
    JsonValue toJson() const;
    // Compares attendancePrice as an exact double, and classes element by element in order.
    friend bool operator==(const SubCourse&, const SubCourse&) = default;
};

// Has the same six fields as home::Media, which does the writing for it.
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

struct CourseDetails {
    std::optional<qint64> id;
    Name name;
    Name description;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> teacherId;
    std::optional<QString> introVideo;
    std::optional<QString> whatsappLink;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<qint64> isFeatured;
    std::optional<qint64> isRecommended;
    std::optional<qint64> forSale;
    QList<AddOn> addOns;
    std::optional<qint64> cartCount;
    std::optional<qint64> inCart;
    std::optional<qint64> isFavorite;
    std::optional<qint64> termsCount;
    std::optional<qint64> subscribersCount;
    std::optional<QString> duration;
    std::optional<QString> teacherFirstName;
    std::optional<QString> teacherLastName;
    std::optional<QString> teacherImage;
    std::optional<qint64> autoIntro;
    // Held apart from subCourses, although both use one type and the same read.
    QList<SubCourse> services;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;
    std::optional<bool> hasMedia;
    std::optional<qint64> isBlocked;
    std::optional<qint64> isLocked;
    std::optional<QString> thumbnail;
    QList<SubCourse> subCourses;
    QList<Media> media;

    static CourseDetails fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const CourseDetails&, const CourseDetails&) = default;
};

} // namespace models::course_details
