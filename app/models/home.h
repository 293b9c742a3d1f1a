/*
 * Holds one decoded home reply as plain value records: Home sits at the top and owns the lists of
 * stories, packages, courses, teachers, coupons and subscriptions. Each record declared here has a
 * fromJson that builds it from a JsonValue, a toJson that gives a JsonValue back, and a defaulted,
 * member-by-member equality. Single numbers, texts, booleans and dates are optional, so an unset
 * one stays distinct from 0 or an empty text. Lists have no such state: they are just empty.
 */
#pragma once

#include "models/course_details.h"
#include "models/json_value.h"
#include "models/name_model.h"
#include "models/teachers.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The student home reply and the cards it is built from.
namespace models::home {

struct Storys {
    std::optional<qint64> id;
    std::optional<QString> name;
    // An integer flag in an optional has three cases: unset, 0 and another number. Testing the
    // optional itself asks only whether a value is present, so one holding 0 passes a bare if;
    // value_or(0) reads the number.
    std::optional<qint64> isVideo;
    std::optional<QString> thumb;
    std::optional<QString> url;
    std::optional<QString> duration;
    std::optional<qint64> isLive;
    std::optional<QString> hideDebugJs;
    std::optional<QString> captionButtonJs;
    std::optional<QString> transcriptButtonJs;
    std::optional<qint64> isPurchased;
    std::optional<qint64> timeToShow;
    std::optional<qint64> classId;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    std::optional<qint64> isVimeo;

    static Storys fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Storys&, const Storys&) = default;
};

struct Package {
    std::optional<qint64> id;
    Name name;
    // Prices stay as text, so nothing is rounded, but equality compares characters: "10" and
    // "10.0" make two packages differ.
    std::optional<QString> price;
    std::optional<QString> oldPrice;
    std::optional<QString> discountPercentage;
    std::optional<QString> expiredAt;
    std::optional<qint64> isPurchased;
    std::optional<qint64> inCart;
    std::optional<qint64> isFavorite;
    Name secondCategoryName;
    std::optional<QString> image;

    static Package fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Package&, const Package&) = default;
};

struct HomeCoupons {
    std::optional<qint64> id;
    std::optional<QString> code;
    Name title;
    Name description;
    std::optional<QString> amount;
    std::optional<qint64> isFixed;

    static HomeCoupons fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const HomeCoupons&, const HomeCoupons&) = default;
};

struct MySubscriptions {
    Name name;
    Name secondCategoryName;
    // This record has no id field, unlike the other cards declared here; modelId is its only
    // number besides the two flags.
    std::optional<QString> modelType;
    std::optional<qint64> modelId;
    std::optional<qint64> isLocked;
    std::optional<qint64> isBlocked;

    static MySubscriptions fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const MySubscriptions&, const MySubscriptions&) = default;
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

struct Course {
    std::optional<qint64> id;
    std::optional<qint64> isPurchased;
    std::optional<qint64> forSale;
    Name name;
    QList<course_details::AddOn> addOns;
    std::optional<QString> teacherImage;
    std::optional<QString> discountPercentage;
    // The one optional Name in these records: a missing description can be told from an empty one,
    // while name and secondCategoryName are Name objects in every case.
    std::optional<Name> description;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> teacherId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> parentId;
    std::optional<qint64> isLocked;
    std::optional<qint64> isBlocked;
    std::optional<bool> active;
    std::optional<qint64> isFeatured;
    std::optional<qint64> isRecommended;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    Name secondCategoryName;
    std::optional<QString> teacherFirstName;
    std::optional<QString> teacherLastName;
    std::optional<qint64> isFavorite;
    std::optional<qint64> inCart;
    // Nothing in the type ties this to the media list: it can be unset or false while media has
    // entries.
    std::optional<bool> hasMedia;
    QList<Media> media;

    static Course fromJson(const JsonValue& json);
    JsonValue toJson() const;
    // QDateTime compares instants, so createdAt at 12:00 UTC equals 14:00 at offset +02:00.
    friend bool operator==(const Course&, const Course&) = default;
};

struct Home {
    std::optional<qint64> cartCount;
    std::optional<qint64> notificationCount;
    std::optional<qint64> installmentCount;
    std::optional<QString> status;
    std::optional<QString> color;
    std::optional<QString> amount;
    std::optional<qint64> toDebt;
    QList<Storys> stories;
    QList<Package> packages;
    QList<Course> courses;
    // Lookup before :: ignores data members, so teachers still means the namespace although the
    // field shares its name.
    QList<teachers::Teachers> teachers;
    QStringList slides;
    QList<HomeCoupons> coupons;
    QList<MySubscriptions> mySubscriptions;

    static Home fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Home&, const Home&) = default;
};

} // namespace models::home
