#pragma once

#include "sandbox/records.h"

#include <QJsonArray>
#include <QJsonObject>

// The arithmetic of the cart and the checkout: what the cart holds and costs, the instalment
// plans offered for it, and the coupons. Amounts are in fils (money.h).
namespace sandbox {

// The caller's cart as the server prices it: the rows of "carts" and what they come to.
struct Bill {
    QJsonArray courses, subCourses, services, lectures;
    qint64 listFils = 0;    // every row at its price before any discount
    qint64 packageFils = 0; // charged for packages
    qint64 otherFils = 0;   // charged for courses, terms, services and attendance outside packages
    qint64 lectureFils = 0; // charged for single lectures
    qint64 totalFils() const { return packageFils + otherFils + lectureFils; }
};
Bill billOf(const Viewer& v, const QList<CartItem>& items);

// An earlier order of the student with instalments still due.
struct Debt {
    int orderId = 0;
    QString name;
    qint64 fils = 0;
    QJsonArray payments;
};
QList<Debt> debtsOf(const State& state, int userId, bool arabic);

// The plan of one instalment option for a bill and the student's debts ("installments").
struct Plan {
    QJsonObject record;
    int optionId = 0;
    QList<qint64> parts; // each instalment without the debts, which the first one also pays
    qint64 debtsFils = 0;
    qint64 firstNoPackageFils = 0; // what a coupon may take something off
    qint64 discountFils = 0;       // the option's own discount
    qint64 firstFils() const { return parts.value(0) + debtsFils; }
};
// `optionId` names one of the options offered for the bill; any other (0, negative, unknown)
// stands for the first.
Plan planOf(const Seed& seed, const Bill& bill, const QList<Debt>& debts, int optionId, bool arabic);

// Coupons of the seed and those created during the run, as the checkout sees them.
QJsonArray allCoupons(const State& state);
QJsonObject couponByCode(const State& state, const QString& code);
QJsonObject couponById(const State& state, int id);
bool couponExpired(const QJsonObject& coupon);
// The students on a friends coupon: the seed's and those who joined during the run.
QJsonArray couponStudents(const State& state, const QJsonObject& coupon);
// A friends coupon with no seat left.
bool couponFull(const State& state, const QJsonObject& coupon);
// The coupon as "user/my_coupons" and "coupon/check_by_code" send it.
QJsonObject couponRecord(const State& state, const QJsonObject& coupon);
// What the coupon takes off the first payment of a plan; never more than `firstNoPackageFils`.
qint64 couponValue(const QJsonObject& coupon, qint64 firstNoPackageFils);

} // namespace sandbox
