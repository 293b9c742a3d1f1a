/*
 * Holds the coupons page as nested values: the page owns two optional lists, and each friends'
 * coupon owns its students. An unset list means that none was given, which differs from an empty
 * one. Students and FriendsCoupons compare member by member; Coupons and the page declare no
 * equality, so code that looks for changes must compare their members itself.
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

// An own coupon.
struct Coupons {
    std::optional<qint64> id;
    std::optional<QString> code;
    std::optional<QString> amount;
    std::optional<qint64> forFriends;
    std::optional<QString> expiresAt;

    static Coupons fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A student registered on a friends' coupon.
struct Students {
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> image;
    std::optional<qint64> isWithdrawn;

    static Students fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Students&, const Students&) = default;
};

// A group coupon that becomes active once enough students registered with its code.
struct FriendsCoupons {
    std::optional<qint64> id;
    std::optional<QString> code;
    std::optional<QString> amount;
    std::optional<qint64> forFriends;
    std::optional<qint64> studentsLeft;
    // Set to at least a zero by fromJson; unset on a FriendsCoupons built by hand.
    std::optional<qint64> cartCount;
    std::optional<QString> studentsNumber;
    QList<Students> students;

    static FriendsCoupons fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const FriendsCoupons&, const FriendsCoupons&) = default;
};

// The wallet's coupons page.
struct MySeparatedCoupons {
    // Test this before reading it: dereferencing an unset optional is undefined behaviour.
    std::optional<QList<Coupons>> coupons;
    std::optional<QList<FriendsCoupons>> friendsCoupons;
    std::optional<qint64> cartCount;

    static MySeparatedCoupons fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models
