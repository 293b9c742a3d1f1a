/*
 * Declares the tree for one order's details: a list of payments beside one Contents, which sorts
 * what was bought into five lists of the same item type. Numbers, plain texts and dates are
 * optional, so an unset number can be told from a zero. The lists are not, so they have no unset
 * state apart from being empty.
 */
#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::billing_details {

// One item an order bought.
struct SubCourse {
    Name name;
    Name courseName;
    Name subCourseName;
    std::optional<qint64> isWithdrawn;

    static SubCourse fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// One invoice of an order.
struct Payment {
    std::optional<QString> id;
    std::optional<QString> pdf;
    std::optional<qint64> paymentId;
    // These marks are integers here, while the billing list holds is_canceled and is_refunded as
    // bool. With 0 stored, has_value() is still true.
    std::optional<qint64> isBalanceRefund;
    std::optional<qint64> isRefunded;
    std::optional<qint64> isCanceled;
    // Amounts are text, so convert them before any sum or comparison: as strings, "9" sorts after
    // "10".
    std::optional<QString> total;
    std::optional<QString> dueTotal;
    std::optional<QDateTime> date;
    std::optional<qint64> isPaid;
    std::optional<qint64> isDue;

    static Payment fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// What one order bought.
struct Contents {
    QList<SubCourse> courses;
    QList<SubCourse> subCourses;
    QList<SubCourse> lectures;
    QList<SubCourse> services;
    QList<SubCourse> activeClasses;

    static Contents fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// The details of one order.
struct BillingDetails {
    QList<Payment> payments;
    Contents contents;

    static BillingDetails fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::billing_details
