/*
 * Works out what a cart costs and how it is paid, for the sandbox's checkout. billOf turns the
 * cart's items into display rows and, on the way, adds their prices to separate sums for packages,
 * lectures and everything else. planOf takes that bill with the debts from debtsOf, applies the
 * chosen option's discount and spreads the result over instalments. The sums stay apart because
 * lectures and debts are neither discounted nor spread, and because a coupon is measured against a
 * first payment without packages. The coupon functions read the seed's coupons together with those
 * created in the state. Amounts are whole fils throughout and become text only in the JSON.
 */
#include "sandbox/checkout.h"

#include "sandbox/money.h"

#include <QDate>

#include <algorithm>

namespace sandbox {
namespace {

QString price(const QJsonObject& o, const char* key) {
    return o[QLatin1String(key)].toString();
}

QString say(bool arabic, const QString& en, const QString& ar) {
    return arabic ? ar : en;
}

// `fils` in `n` instalments: equal parts, the first taking what does not divide.
QList<qint64> split(qint64 fils, int n) {
    QList<qint64> parts(n, fils / n);
    parts[0] = fils - fils / n * (n - 1);
    return parts;
}

// One course row of the cart: on its own, as part of a package (at its share of the package's
// price), or bought already and in the cart only for add-ons of it.
struct CourseLine {
    int course = 0;
    // Set only for a course that came with a package. Without it, courseRow charges the course's
    // own price, or nothing when the student owns the course.
    std::optional<qint64> shareFils;
};

// Keeps references to the viewer and the items, so both must outlive it. make() appends to `lines`
// and `bill` without clearing them, so an instance serves for one call.
class BillMaker {
public:
    BillMaker(const Viewer& v, const QList<CartItem>& items)
        : v(v)
        , seed(v.state.seed())
        , items(items) {}

    // Works in passes, because the later ones ask hasLine(): the course lines have to be complete
    // before an add-on can be placed under its course or among the services.
    Bill make() {
        for (const CartItem& item : items) {
            if (item.type == QLatin1String("Package"))
                addPackage(seed.package(item.id));
            else if (item.type == QLatin1String("Course"))
                lines.append(CourseLine{item.id, std::nullopt});
        }
        // An add-on of a course that the cart does not hold goes under the course when the student
        // owns it, and among the services otherwise.
        for (const CartItem& item : items) {
            const int course = addOnCourse(item);
            // The hasLine() check also keeps two add-ons of the same owned course from giving that
            // course two lines.
            if (course && !hasLine(course) && v.purchased("Course", course))
                lines.append(CourseLine{course, std::nullopt});
        }
        for (const CourseLine& line : std::as_const(lines))
            bill.courses.append(courseRow(line));
        QList<int> terms;
        for (const CartItem& item : items) {
            const int course = addOnCourse(item);
            // An add-on whose course has a line is skipped here, since courseRow has already shown
            // and charged it. Adding it again would bill it twice.
            if (course && !hasLine(course))
                bill.services.append(serviceRow(item, course));
            const bool term = (item.type == QLatin1String("SubCourse") && !course) ||
                              item.type == QLatin1String("SubAttendance");
            // A term and its attendance are separate items with the same id. termRow looks for
            // both, so the second one met must not make another row.
            if (term && !terms.contains(item.id)) {
                terms.append(item.id);
                bill.subCourses.append(termRow(item.id));
            }
            if (item.type == QLatin1String("ClassCourse"))
                bill.lectures.append(lectureRow(item.id));
        }
        return bill;
    }

private:
    bool has(const char* type, int id) const { return items.contains(CartItem{QLatin1String(type), id}); }
    bool hasLine(int course) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const CourseLine& l) { return l.course == course; });
    }
    // The course an item is an add-on of (a service or a course's attendance); 0 for any other.
    int addOnCourse(const CartItem& item) const {
        if (item.type == QLatin1String("Attendance"))
            return item.id;
        if (item.type == QLatin1String("SubCourse") && seed.isService(item.id))
            return seed.courseOfSubCourse(item.id);
        return 0;
    }
    // For single prices outside packages and lectures. Those two add to the bill's sums
    // themselves, as planOf treats each of the sums differently.
    void charge(qint64 listFils, qint64 chargedFils) {
        bill.listFils += listFils;
        bill.otherFils += chargedFils;
    }

    // The package's price is shared among its courses by their own prices, to the fils.
    void addPackage(const QJsonObject& package) {
        QList<int> courses;
        qint64 listSum = 0;
        for (const QJsonValue& c : package["courses"].toArray()) {
            courses.append(c.toInt());
            listSum += filsOf(price(seed.course(c.toInt()), "price"));
        }
        const qint64 packageFils = filsOf(price(package, "price"));
        // The package is charged here as a whole, so courseRow must not charge the shares again.
        bill.listFils += listSum;
        bill.packageFils += packageFils;
        qint64 left = packageFils;
        for (qsizetype i = 0; i < courses.size(); ++i) {
            const qint64 share =
                i + 1 == courses.size() || listSum == 0
                    ? left
                    : packageFils * filsOf(price(seed.course(courses[i]), "price")) / listSum;
            left -= share;
            lines.append(CourseLine{courses[i], share});
        }
    }

    // The row's total starts at 0 and stays there for an owned course until add-ons are counted. A
    // package share replaces the course's own discounted price and percentage in the row, and
    // enters the total but not the bill.
    QJsonObject courseRow(const CourseLine& line) {
        const QJsonObject course = seed.course(line.course);
        QJsonObject row = cartCourse(v, course);
        qint64 totalFils = 0;
        if (!v.purchased("Course", line.course)) {
            const qint64 listFils = filsOf(price(course, "price"));
            if (line.shareFils) {
                row.insert("price_after_discount", kd(*line.shareFils));
                row.insert("discount_percentage", percentOff(listFils, *line.shareFils));
                totalFils = *line.shareFils;
            } else {
                totalFils = filsOf(price(course, "price_after_discount"));
                charge(listFils, totalFils);
            }
        }
        QJsonArray addOns;
        // An owned add-on shows as in the cart but cannot be changed and costs nothing. One that
        // is in the cart and not owned is charged, and one that is neither is still listed, with
        // in_cart 0.
        const auto addOn = [&](const QJsonObject& service, const char* type, int id) {
            QJsonObject a = cartAddOn(course, service);
            const bool owned = v.purchased(type, id);
            const bool inCart = has(type, id);
            a.insert("in_cart", owned || inCart ? 1 : 0);
            a.insert("can_change", owned ? 0 : 1);
            if (inCart && !owned) {
                const qint64 fils = filsOf(a["price"].toString());
                // Attendance comes with an empty service object and so has no list price of its
                // own; its charged price counts as both.
                charge(service.isEmpty() ? fils : filsOf(price(service, "price")), fils);
                totalFils += fils;
            }
            addOns.append(a);
        };
        for (const QJsonValue& s : course["services"].toArray())
            addOn(s.toObject(), "SubCourse", s["id"].toInt());
        if (course["has_attendance"].toInt() == 1)
            addOn({}, "Attendance", line.course);
        row.insert("add_ons", addOns);
        row.insert("pre_classes_order_ids", QJsonArray());
        row.insert("pre_classes_discount", kd(0));
        row.insert("total_course_price", kd(totalFils));
        return row;
    }

    // Reached only when the course is neither in the cart nor owned. The item itself is in the
    // cart, so in_cart and can_change are fixed at 1.
    QJsonObject serviceRow(const CartItem& item, int courseId) {
        const QJsonObject course = seed.course(courseId);
        const QJsonObject service =
            item.type == QLatin1String("Attendance") ? QJsonObject() : seed.subCourse(item.id);
        QJsonObject row = cartAddOn(course, service);
        row.insert("in_cart", 1);
        row.insert("can_change", 1);
        const qint64 fils = filsOf(row["price"].toString());
        charge(service.isEmpty() ? fils : filsOf(price(service, "price")), fils);
        return row;
    }

    // A term with its attendance; either may be in the cart without the other.
    QJsonObject termRow(int termId) {
        const QJsonObject term = seed.subCourse(termId);
        QJsonObject row = termOfCourse(v, term, seed.course(seed.courseOfSubCourse(termId)));
        qint64 totalFils = 0;
        if (has("SubCourse", termId)) {
            totalFils += filsOf(price(term, "price_after_discount"));
            charge(filsOf(price(term, "price")), filsOf(price(term, "price_after_discount")));
        }
        // Attendance has no discounted price, so the same amount counts as list price and as
        // charged.
        if (has("SubAttendance", termId)) {
            const qint64 fils = filsOf(price(term, "attendance_price"));
            totalFils += fils;
            charge(fils, fils);
        }
        row.insert("total_sub_course_price", kd(totalFils));
        return row;
    }

    // The price goes to the lectures' own sum, which keeps it out of the discount and puts it
    // wholly in the first instalment.
    QJsonObject lectureRow(int lectureId) {
        const QJsonObject lecture = seed.lecture(lectureId);
        const int termId = seed.subCourseOfLecture(lectureId);
        const qint64 fils = filsOf(price(lecture, "price"));
        bill.listFils += fils;
        bill.lectureFils += fils;
        return cartLecture(lecture, seed.subCourse(termId), seed.course(seed.courseOfSubCourse(termId)));
    }

    const Viewer& v;
    const Seed& seed;
    const QList<CartItem>& items;
    QList<CourseLine> lines;
    Bill bill;
};

} // namespace

Bill billOf(const Viewer& v, const QList<CartItem>& items) {
    return BillMaker(v, items).make();
}

// One entry for each of the user's orders that still has payments due; refunded orders are left
// out. The debt's amount is the sum of those payments.
QList<Debt> debtsOf(const State& state, int userId, bool arabic) {
    QList<Debt> out;
    for (const PlacedOrder& order : state.orders) {
        if (order.userId != userId || order.refunded || order.due.isEmpty())
            continue;
        Debt debt{
            order.id,
            say(arabic, QStringLiteral("Subscription #%1"), QStringLiteral("اشتراك رقم %1")).arg(order.id)};
        for (const DuePayment& p : order.due) {
            debt.fils += p.fils;
            debt.payments.append(QJsonObject{
                {"id", p.id},
                {"name", say(arabic, QStringLiteral("Instalment %1 of %2"), QStringLiteral("القسط %1 من %2"))
                             .arg(p.number)
                             .arg(p.of)},
                {"amount", kd(p.fils)},
                {"date", p.date}});
        }
        out.append(debt);
    }
    return out;
}

// Takes each option's discount off the courses and the packages separately, then splits both by
// the chosen option's count. Lectures and debts are added to the first instalment afterwards.
Plan planOf(const Seed& seed, const Bill& bill, const QList<Debt>& debts, int optionId, bool arabic) {
    const char* language = arabic ? "ar" : "en";
    const qint64 base = bill.otherFils + bill.packageFils;
    // Only what can be spread is spread, and only that earns the full payment's discount: a cart
    // of single lectures and debts is paid at once.
    QList<QJsonObject> offered;
    // With nothing to spread, only the first option is kept, and percentText shows its discount as
    // 0.
    for (const QJsonValue& o : seed.app["installment_options"].toArray())
        if (base > 0 || offered.isEmpty())
            offered.append(o.toObject());
    const auto percentText = [&](const QJsonObject& option) {
        return base > 0 ? option["discount_percentage"].toString() : QStringLiteral("0");
    };
    // What remains of the courses and of the packages after the option's discount.
    const auto discounted = [&](const QJsonObject& option) {
        // A percentage that cannot be read counts as no discount.
        const qint64 hundredths = scaledDecimal(percentText(option), 2).value_or(0);
        return std::pair{bill.otherFils - percentOf(bill.otherFils, hundredths),
                         bill.packageFils - percentOf(bill.packageFils, hundredths)};
    };
    // The first offered option stands when optionId matches none. This includes an id that was
    // dropped above because nothing can be spread.
    QJsonObject chosen = offered.value(0);
    for (const QJsonObject& o : offered)
        if (o["id"].toInt() == optionId)
            chosen = o;

    QJsonArray options;
    for (const QJsonObject& o : offered) {
        const auto [other, package] = discounted(o);
        options.append(QJsonObject{{"id", o["id"].toInt()},
                                   {"name", o["name"][QLatin1String(language)].toString()},
                                   {"discount_percentage", percentText(o)},
                                   {"total_after_discount", kd(other + package + bill.lectureFils)}});
    }

    Plan plan;
    plan.optionId = chosen["id"].toInt();
    // A missing or zero count becomes a single payment, which keeps split() from dividing by zero.
    const int n = std::max(1, chosen["count"].toInt());
    const auto [other, package] = discounted(chosen);
    plan.discountFils = base - other - package;
    const QList<qint64> otherParts = split(other, n);
    const QList<qint64> packageParts = split(package, n);
    for (const Debt& d : debts)
        plan.debtsFils += d.fils;
    // The first payment without its package part and without debts.
    plan.firstNoPackageFils = otherParts[0] + bill.lectureFils;

    QJsonArray oldSubscriptions;
    for (const Debt& d : debts)
        oldSubscriptions.append(QJsonObject{{"id", d.orderId}, {"name", d.name}, {"total", kd(d.fils)}});
    QJsonArray schedule;
    // With 50000 fils of courses and 10000 of packages in 3 instalments, the first is 16668 + 3334
    // = 20002 and the others 16666 + 3333 = 19999, 60000 in all. The second is due 30 days from
    // today and the third 60.
    for (int i = 0; i < n; ++i) {
        const qint64 subscription = otherParts[i] + packageParts[i];
        const qint64 lectures = i == 0 ? bill.lectureFils : 0;
        const qint64 owed = i == 0 ? plan.debtsFils : 0;
        // Debts are left out of the parts; they are kept in debtsFils and show only in the
        // instalment's own totals.
        plan.parts.append(subscription + lectures);
        QJsonObject instalment{
            {"name",
             n == 1 ? say(arabic, QStringLiteral("Full payment"), QStringLiteral("دفعة كاملة"))
                    : say(arabic, QStringLiteral("Instalment %1 of %2"), QStringLiteral("القسط %1 من %2"))
                          .arg(i + 1)
                          .arg(n)},
            {"down_payment", i == 0},
            {"New Subscription", kd(subscription)},
            {"Lectures", kd(lectures)},
            {"old_subscriptions", i == 0 ? oldSubscriptions : QJsonArray()},
            {"total_no_debts", kd(subscription + lectures)},
            {"total_debts", kd(owed)},
            {"total", kd(subscription + lectures + owed)}};
        // The down payment is due at once and has no date.
        if (i > 0)
            instalment.insert("date", QDate::currentDate().addDays(30 * i).toString(Qt::ISODate));
        schedule.append(instalment);
    }

    const QJsonObject message = seed.app[base > 0 ? QLatin1String("installment_message")
                                                  : QLatin1String("installment_message_single")]
                                    .toObject();
    plan.record = {{"total", kd(bill.totalFils())},
                   {"total_discounted", kd(bill.totalFils() - plan.discountFils)},
                   {"installment_discount", kd(plan.discountFils)},
                   {"total_lectures_price", kd(bill.lectureFils)},
                   {"first_pay_no_package", kd(plan.firstNoPackageFils)},
                   {"semester_id", 1},
                   {"message", message[QLatin1String(language)].toString()},
                   {"installment_options", options},
                   {"selected_option", QJsonObject{{"id", plan.optionId},
                                                   {"semester_id", 1},
                                                   {"discount", percentText(chosen)},
                                                   {"installment_number", n}}},
                   {"installments", schedule}};
    return plan;
}

// The seed's coupons come first, so where a code or an id occurs twice, the lookups below return
// the seed's coupon.
QJsonArray allCoupons(const State& state) {
    QJsonArray coupons = state.seed().coupons;
    for (const QJsonValue& c : state.createdCoupons)
        coupons.append(c);
    return coupons;
}

// Ignores case, and spaces around the code that was typed. An empty object means that no coupon
// has the code.
QJsonObject couponByCode(const State& state, const QString& code) {
    for (const QJsonValue& c : allCoupons(state))
        if (c["code"].toString().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return c.toObject();
    return {};
}

QJsonObject couponById(const State& state, int id) {
    for (const QJsonValue& c : allCoupons(state))
        if (c["id"].toInt() == id)
            return c.toObject();
    return {};
}

// Day 0 still counts as valid, and so does a coupon without the field, since toInt() then gives 0.
bool couponExpired(const QJsonObject& coupon) {
    return coupon["expires_in_days"].toInt() < 0;
}

// Joins the students listed in the coupon itself with those the state keeps under its id. The
// coupon passed in stays unchanged.
QJsonArray couponStudents(const State& state, const QJsonObject& coupon) {
    QJsonArray students = coupon["registered"].toArray();
    for (const QJsonValue& s : state.couponStudents.value(coupon["id"].toInt()))
        students.append(s);
    return students;
}

// Only a coupon for friends can be full. With students_number 3, two students in the coupon and
// one in the state fill it.
bool couponFull(const State& state, const QJsonObject& coupon) {
    return coupon["for_friends"].toInt() == 1 &&
           couponStudents(state, coupon).size() >= coupon["students_number"].toInt();
}

QJsonObject couponRecord(const State& state, const QJsonObject& coupon) {
    const QJsonArray students = couponStudents(state, coupon);
    const bool friends = coupon["for_friends"].toInt() == 1;
    return {{"id", coupon["id"].toInt()},
            {"code", coupon["code"].toString()},
            {"title", name(coupon["title"])},
            {"description", name(coupon["description"])},
            {"amount", coupon["amount"].toString()},
            {"is_fixed", coupon["is_fixed"].toInt()},
            {"for_friends", friends ? 1 : 0},
            {"registered_count", int(students.size())},
            {"students_left",
             friends ? std::max(0, coupon["students_number"].toInt() - int(students.size())) : 0},
            {"students", students}};
}

// A percentage is taken of the first payment without packages, and a fixed amount is used as it
// is. Either is capped at that payment: a fixed 5000 fils against a first payment of 3000 gives
// 3000.
qint64 couponValue(const QJsonObject& coupon, qint64 firstNoPackageFils) {
    const QString amount = coupon["amount"].toString();
    const qint64 value = coupon["is_fixed"].toInt() == 1
                             ? filsOf(amount)
                             : percentOf(firstNoPackageFils, scaledDecimal(amount, 2).value_or(0));
    return std::min(value, firstNoPackageFils);
}

} // namespace sandbox
