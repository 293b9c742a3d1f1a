/*
 * Defines the data of the shopping cart: CartModel gathers the rows of five kinds with the totals,
 * and Order holds what comes back when an order is created. The structs hold their nested rows by
 * value, so a copied cart can be changed without touching the first one. Types come before the
 * lists that use them: Service and Media before Course, Payment before Debt. Equality is member by
 * member throughout, which lets callers ask whether two carts hold the same data.
 */
#pragma once

#include "models/course_details.h"
#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace models::cart {

struct Course;

// A course's add-on service, or a service row of the cart.
struct Service {
    std::optional<qint64> id;
    Name name;
    Name description;
    std::optional<QString> price;
    // This mark and the next are bools, while inCart and canChange below are integers. A bare test
    // of any of these optionals asks whether it is set, so a stored false or 0 passes.
    std::optional<bool> isOnline;
    std::optional<bool> active;
    std::optional<qint64> courseId;
    Name courseName;
    std::optional<QString> discountPercentage;
    // Takes part in equality though toJson leaves it out: two services that differ in this field
    // alone compare unequal but give the same JSON.
    std::optional<qint64> inCart;
    std::optional<qint64> canChange;

    static Service fromJson(const JsonValue& json);
    JsonValue toJson() const;
    // Being defaulted, it takes in a new member without further work, but that member's type must
    // have an == of its own. Otherwise the operator is deleted and code that compares services no
    // longer compiles.
    friend bool operator==(const Service&, const Service&) = default;
};

// A stored file.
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

// One instalment of a debt.
struct Payment {
    std::optional<QString> name;
    std::optional<QString> amount;

    static Payment fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Payment&, const Payment&) = default;
};

// An earlier order still owed.
struct Debt {
    std::optional<QString> name;
    std::optional<QString> total;
    // Lists compare element by element in order, so the same instalments in another order make two
    // debts unequal.
    QList<Payment> payments;

    static Debt fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Debt&, const Debt&) = default;
};

// A course row of the cart.
struct Course {
    std::optional<qint64> id;
    Name name;
    Name description;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<qint64> teacherId;
    std::optional<QString> introVideo;
    // An optional around a JsonValue: being unset is one state and the kind of JSON value held is
    // another, so code has to look at both.
    std::optional<JsonValue> whatsappLink;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<qint64> isFeatured;
    std::optional<qint64> isRecommended;
    QList<Service> addOns;
    QList<qint64> preClassesOrderIds;
    std::optional<QString> preClassesDiscount;
    std::optional<QString> totalCoursePrice;
    std::optional<QString> discountPercentage;
    std::optional<bool> hasMedia;
    QList<Media> media;
    // This field and orderId are compared by == but not written by toJson, so equal JSON does not
    // mean equal courses.
    std::optional<QString> paid;
    std::optional<qint64> orderId;
    std::optional<qint64> isPurchased;

    static Course fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Course&, const Course&) = default;
};

// A lecture row of the cart.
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
    std::optional<bool> active;
    std::optional<QString> priceAfterDiscount;
    Name description;
    Name courseName;
    Name subCourseName;
    std::optional<QString> discountPercentage;

    static Lecture fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Lecture&, const Lecture&) = default;
};

// The cart as the server computes it.
struct CartModel {
    QList<Debt> debts;
    QList<Course> courses;
    // The element type comes from another header and must keep its own ==, since the cart's
    // comparison relies on it.
    QList<course_details::SubCourse> subCourses;
    QList<Service> services;
    QList<Lecture> lectures;
    // The four amounts are text. Convert them before arithmetic or ordering, as "100" sorts before
    // "20" when compared as strings.
    std::optional<QString> subTotal;
    std::optional<QString> discount;
    std::optional<QString> total;
    std::optional<QString> totalWithDebts;

    static CartModel fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const CartModel&, const CartModel&) = default;
};

// The reply to creating an order.
struct Order {
    std::optional<QString> paymentLink;
    std::optional<qint64> coins;
    QList<qint64> orderIds;
    std::optional<qint64> isFriendCoupon;

    static Order fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const Order&, const Order&) = default;
};

} // namespace models::cart
