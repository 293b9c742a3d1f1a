/*
 * Holds a checkout coupon and its registered students as plain values with JSON conversions. The
 * scalars are optionals, so an unset value stays distinct from 0 or an empty text, whereas the
 * student list is a plain list.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::my_coupons {

// A student registered on a checkout coupon.
struct Student {
    std::optional<QString> firstName;
    std::optional<QString> lastName;

    static Student fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Student&, const Student&) = default;
};

// A coupon usable at checkout.
struct MyCoupons {
    std::optional<qint64> id;
    std::optional<QString> code;
    std::optional<QString> amount;
    // An integer, not a bool: test its value, since a set optional holding 0 is itself true in a
    // condition.
    std::optional<qint64> forFriends;
    std::optional<qint64> isFixed;
    std::optional<qint64> registeredCount;
    std::optional<qint64> studentsLeft;
    QList<Student> students;

    static MyCoupons fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const MyCoupons&, const MyCoupons&) = default;
};

} // namespace models::my_coupons
