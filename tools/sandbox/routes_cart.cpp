// The cart page and the checkout: the priced cart, its instalment plans, the wallet, coins and
// coupons, and the orders (placing, paying instalments, withdrawing a friends coupon, refunds).
#include "sandbox/checkout.h"
#include "sandbox/money.h"
#include "sandbox/router.h"

#include <QDate>

#include <utility>

namespace sandbox {
namespace {

// Anyone who is not signed in gets user id 0; the cart owner key is what tells their carts apart.
Viewer viewerOf(const Call& c) {
    return Viewer{c.state, c.caller.kind == Caller::User ? c.caller.userId : 0, c.caller.cartOwner()};
}

// Accepts the field as a JSON number or as text. A missing or unreadable field gives 0, which the
// callers treat as "none chosen".
int integerField(const Call& c, const char* key) {
    const QJsonValue v = c.request.body.value(QLatin1String(key));
    return v.isDouble() ? int(v.toInteger()) : v.toString().toInt();
}

// A guest's cart and plans are asked for with the chosen university.
bool guestWithoutUniversity(const Call& c) {
    return c.caller.kind != Caller::User && c.request.queryValue("second_category_id").toInt() <= 0;
}

Reply chooseUniversity(const Call& c) {
    return refuse(c.say("Please choose your university first.", "يرجى اختيار الجامعة أولاً."));
}

// Only a signed-in user can owe anything, so a guest gets an empty list without a lookup.
QList<Debt> debtsOfCaller(const Call& c) {
    return c.caller.kind == Caller::User ? debtsOf(c.state, c.caller.userId, c.arabic()) : QList<Debt>();
}

Plan planOfCaller(const Call& c, const Bill& bill, int optionId) {
    return planOf(c.state.seed(), bill, debtsOfCaller(c), optionId, c.arabic());
}

// Another student's order and a refunded one both count as not found. The pointer leads into the
// state's own list, so changes through it last, but it must not be used after orders are added or
// removed.
PlacedOrder* orderOf(Call& c, int orderId) {
    for (PlacedOrder& o : c.state.orders)
        if (o.id == orderId && o.userId == c.caller.userId && !o.refunded)
            return &o;
    return nullptr;
}

// Takes the student off a friends coupon again (a withdrawn coupon or a refunded order).
void leaveCoupon(Call& c, int couponId) {
    // The index operator makes an empty list when the coupon has none yet, in which case the loop
    // does nothing.
    QJsonArray& students = c.state.couponStudents[couponId];
    const QJsonObject& a = *c.state.account(c.caller.userId);
    // Students are recorded by name only, so the search compares both names. It starts from the
    // end and stops after one removal, so one withdrawal frees one place.
    for (qsizetype i = students.size() - 1; i >= 0; --i)
        if (students.at(i)["first_name"] == a["first_name"] &&
            students.at(i)["last_name"] == a["last_name"]) {
            students.removeAt(i);
            return;
        }
}

// The wallet balance a payment uses, sent as a text or a number of KD: at most what the wallet
// holds and what there is to pay, or a refusal that says why.
struct BalanceUse {
    // Stays 0 when there is a refusal, so callers have to look at `refusal` before they use the
    // amount.
    qint64 fils = 0;
    std::optional<Reply> refusal;
};
BalanceUse balanceToUse(const Call& c, qint64 toPayFils) {
    const QJsonValue v = c.request.body.value("balance");
    // A missing field means that no balance is used, while one that cannot be read is refused.
    // Amounts are whole fils, a thousand to the dinar, so 1.250 KD is 1250.
    const std::optional<qint64> fils = v.isUndefined() ? 0 : scaledDecimal(v, 3);
    if (!fils)
        return {0, refuse(c.say("The balance to use is not an amount.", "الرصيد المستخدم ليس مبلغاً صحيحاً."))};
    if (*fils > c.state.walletFils(c.caller.userId))
        return {0, refuse(c.say("Your wallet does not hold that much.", "محفظتك لا تحتوي على هذا المبلغ."))};
    if (*fils > toPayFils)
        return {0, refuse(c.say("You applied more than the amount to pay.",
                                "لقد استخدمت أكثر من المبلغ المطلوب."))};
    return {*fils, std::nullopt};
}

bool knownMethod(const Call& c) {
    return c.request.body.value("method").toString() == QLatin1String("myfatoora");
}

Reply unknownMethod(const Call& c) {
    return refuse(c.say("Please choose a way to pay.", "يرجى اختيار طريقة الدفع."));
}

// Whatever is left goes to the stand-in gateway page; nothing left, no link.
QString gatewayLink(Call& c, qint64 dueFils, const QString& what) {
    // The empty link is also the signal for paidMessage to say that everything is paid.
    if (dueFils <= 0)
        return {};
    return c.state.seed().origin() + QStringLiteral("/gateway/") + c.state.openGatewayPayment(dueFils, what);
}

QString paidMessage(const Call& c, const QString& link) {
    return link.isEmpty() ? c.say("Paid successfully.", "تم الدفع بنجاح.")
                          : c.say("Complete the payment to finish.", "أكمل الدفع للانتهاء.");
}

// Works in three stages: check the request and price it, set the balance and coins aside, then
// settle, either at once or when the gateway reports back. The refusals all come before the
// wallet, the coins and the order counter are touched, so new checks belong above that point.
Reply placeOrder(Call& c) {
    const int user = c.caller.userId;
    const QString owner = c.caller.cartOwner();
    // An order placed again takes the place of the student's unpaid one: what that one kept goes
    // back first.
    c.state.dropGatewayPayments(user);
    const QList<CartItem> items = c.state.cart(owner);
    const QList<Debt> debts = debtsOfCaller(c);
    // An empty cart is still accepted when there are debts: the checkout then only pays those and
    // creates no order.
    if (items.isEmpty() && debts.isEmpty())
        return refuse(c.say("Your cart is empty.", "سلتك فارغة."));
    if (!knownMethod(c))
        return unknownMethod(c);
    const Bill bill = billOf(viewerOf(c), items);
    const Plan plan = planOfCaller(c, bill, integerField(c, "installment_option_id"));

    QJsonObject coupon;
    // Without a coupon id the object stays empty. The later code relies on that: its value is 0
    // and "for_friends" reads as 0.
    if (const int couponId = integerField(c, "coupon_id"); couponId > 0) {
        coupon = couponById(c.state, couponId);
        if (coupon.isEmpty() || couponExpired(coupon))
            return refuse(c.say("This coupon is not valid.", "هذا الكوبون غير صالح."));
        if (couponFull(c.state, coupon))
            return refuse(
                c.say("This friends coupon has no place left.", "لم يعد في كوبون الأصدقاء هذا مكان."));
    }
    // The coupon is worked out on the plan's firstNoPackageFils, not on the full first payment
    // that firstFils() gives.
    const qint64 couponFils = coupon.isEmpty() ? 0 : couponValue(coupon, plan.firstNoPackageFils);

    QJsonObject& account = *c.state.account(user);
    const QJsonValue coinsField = c.request.body.value("coins");
    // Coins may be sent as a fraction, so they are held in hundredths: 2.5 coins is 250.
    const std::optional<qint64> coinHundredths = coinsField.isUndefined() ? 0 : scaledDecimal(coinsField, 2);
    if (!coinHundredths)
        return refuse(c.say("The coins to use are not a number.", "عدد العملات المستخدمة غير صحيح."));
    // Whole coins are taken, rounded up: 250 hundredths gives (250 + 99) / 100 = 3 coins, while
    // 200 gives exactly 2.
    const int coinsUsed = int((*coinHundredths + 99) / 100);
    if (coinsUsed > account["coins"].toInt())
        return refuse(c.say("You do not have that many coins.", "ليس لديك هذا العدد من العملات."));
    // The value follows the fraction that was sent, not the rounded-up coins, and is rounded to
    // the nearest fils. At 5 fils a coin, 250 hundredths gives (1250 + 50) / 100 = 13 fils for
    // 12.5.
    const qint64 coinFils =
        (*coinHundredths * filsOf(c.state.seed().app["coin_to_dinar"].toString()) + 50) / 100;
    // Keeps the amount handed to balanceToUse from going below zero.
    if (couponFils + coinFils > plan.firstFils())
        return refuse(
            c.say("You applied more than the amount to pay.", "لقد استخدمت أكثر من المبلغ المطلوب."));
    const BalanceUse balance = balanceToUse(c, plan.firstFils() - couponFils - coinFils);
    if (balance.refusal)
        return *balance.refusal;

    // The balance and the coins are kept for the order at once; the rest waits for its payment.
    c.state.setWalletFils(user, c.state.walletFils(user) - balance.fils);
    // Taken now, so the same coins cannot be spent on something else while the payment is open.
    account.insert("coins", account["coins"].toInt() - coinsUsed);
    QJsonArray orderIds;
    int orderId = 0;
    int coinsWon = 0;
    // The order's number is fixed here because the reply has to name it, though the order itself
    // is added only by `settle`. A payment that is never made leaves a gap in the numbers.
    if (!items.isEmpty()) {
        orderId = ++c.state.lastOrderId;
        orderIds.append(orderId);
        // One coin for every whole dinar the order comes to.
        coinsWon = int((bill.totalFils() - plan.discountFils) / 1000);
    }
    // A checkout that only pays debts does not take a place on a friends coupon.
    const bool friendsCoupon = !items.isEmpty() && coupon["for_friends"].toInt() == 1;
    const QList<qint64> parts = plan.parts;
    // Everything is captured by value because this may run during a later request, when this call
    // and its locals are gone. The state comes in as a parameter for the same reason.
    const auto settle = [user, owner, items, parts, couponFils, coupon, orderId, coinsWon,
                         friendsCoupon](State& s) {
        // The first payment settles the earlier debts too.
        for (PlacedOrder& o : s.orders)
            if (o.userId == user && !o.refunded) {
                // What was due moves into the order's paid amount before the list is cleared; a
                // refund later reads that amount.
                for (const DuePayment& p : std::as_const(o.due))
                    o.paidFils += p.fils;
                o.due.clear();
            }
        // Looked up afresh from the state passed in, as a reference kept from the first request
        // might no longer hold.
        QJsonObject& a = *s.account(user);
        if (!items.isEmpty()) {
            PlacedOrder order;
            order.id = orderId;
            order.userId = user;
            order.items = items;
            // Only the coupon is taken off. The coins and the wallet balance count as money paid.
            order.paidFils = parts[0] - couponFils;
            // The first part is paid now, so the loop starts at the second. With three parts this
            // makes payment 2 of 3 due in 30 days and 3 of 3 in 60, counted from the day the order
            // is settled.
            for (qsizetype i = 1; i < parts.size(); ++i)
                order.due.append(DuePayment{++s.lastPaymentId, int(i + 1), int(parts.size()), parts[i],
                                            QDate::currentDate().addDays(30 * int(i)).toString(Qt::ISODate)});
            if (friendsCoupon) {
                // The student joins before couponFull is asked again, so whoever takes the last
                // place gets the discount without a lock.
                s.couponStudents[coupon["id"].toInt()].append(
                    QJsonObject{{"first_name", a["first_name"]}, {"last_name", a["last_name"]}});
                // The discount waits until every place on the coupon is taken.
                if (!couponFull(s, coupon)) {
                    order.friendsCouponId = coupon["id"].toInt();
                    order.lockedFils = couponFils;
                }
            }
            for (const CartItem& item : items)
                s.markOwned(user, item);
            // Added after the loop over earlier debts; the other way round, this order's own
            // instalments would be marked as paid at once.
            s.orders.append(order);
        }
        // The cart is emptied only on settling, so an abandoned payment leaves it as it was.
        s.clearCart(owner);
        a.insert("coins", a["coins"].toInt() + coinsWon);
    };
    // What is left for the gateway. The checks above keep each deduction within the first payment,
    // so this ends at zero at the least.
    const qint64 dueFils = plan.firstFils() - couponFils - coinFils - balance.fils;
    QString link;
    if (dueFils <= 0) {
        settle(c.state);
    } else {
        // Paid, the order is bought; not paid, the balance and the coins go back.
        const qint64 keptFils = balance.fils;
        // Opened directly and not through gatewayLink, because this payment also carries the user
        // it belongs to and what to do when it ends.
        link = c.state.seed().origin() + QStringLiteral("/gateway/") +
               c.state.openGatewayPayment(dueFils, c.say("Your order", "طلبك"), user,
                                          [settle, user, keptFils, coinsUsed](State& s, bool paid) {
                                              if (paid)
                                                  return settle(s);
                                              // Adds the kept amount to the present balance
                                              // instead of restoring the old one, so whatever else
                                              // changed the wallet in the meantime is not lost.
                                              s.setWalletFils(user, s.walletFils(user) + keptFils);
                                              QJsonObject& a = *s.account(user);
                                              a.insert("coins", a["coins"].toInt() + coinsUsed);
                                          });
    }
    // "coins" is the number won by this order, not the number spent. "payment_link" is added only
    // when something is left to pay.
    QJsonObject data{
        {"order_ids", orderIds}, {"coins", coinsWon}, {"is_friend_coupon", friendsCoupon ? 1 : 0}};
    if (!link.isEmpty())
        data.insert("payment_link", link);
    return ok(data, paidMessage(c, link));
}

// Goes over the orders twice: first to check every id and add up the amount, then to mark them
// paid. One id that is not due therefore refuses the whole request before anything has changed.
Reply payInstalments(Call& c) {
    QList<int> ids;
    // The ids are read from index 0 until the first one missing, so with indexes 0 and 2 only the
    // first is seen.
    for (int i = 0;; ++i) {
        const QJsonValue v = c.request.body.value(QStringLiteral("payment_ids[%1]").arg(i));
        if (v.isUndefined())
            break;
        const int id = v.isDouble() ? int(v.toInteger()) : v.toString().toInt();
        // An id sent twice counts once; otherwise its amount would be added twice.
        if (!ids.contains(id))
            ids.append(id);
    }
    if (ids.isEmpty())
        return refuse(c.say("Please choose the instalments to pay.", "يرجى اختيار الأقساط المراد دفعها."));
    if (!knownMethod(c))
        return unknownMethod(c);
    qint64 amount = 0;
    for (int id : ids) {
        bool due = false;
        for (const PlacedOrder& o : std::as_const(c.state.orders))
            if (o.userId == c.caller.userId && !o.refunded)
                for (const DuePayment& p : o.due)
                    if (p.id == id) {
                        due = true;
                        amount += p.fils;
                    }
        if (!due)
            return refuse(c.say("This instalment is not due.", "هذا القسط غير مستحق."));
    }
    const BalanceUse balance = balanceToUse(c, amount);
    if (balance.refusal)
        return *balance.refusal;
    // Runs backwards because removing an entry shifts those after it, which a forward loop would
    // skip.
    for (PlacedOrder& o : c.state.orders)
        for (qsizetype i = o.due.size() - 1; i >= 0; --i)
            if (o.userId == c.caller.userId && ids.contains(o.due[i].id)) {
                o.paidFils += o.due[i].fils;
                o.due.removeAt(i);
            }
    c.state.setWalletFils(c.caller.userId, c.state.walletFils(c.caller.userId) - balance.fils);
    const QString link = gatewayLink(c, amount - balance.fils, c.say("Your instalments", "أقساطك"));
    return ok(QJsonObject{{"payment_link", link}}, paidMessage(c, link));
}

Reply withdrawFriendsCoupon(Call& c) {
    PlacedOrder* order = orderOf(c, integerField(c, "order_id"));
    // Only an order placed on a friends coupon that still had free places has a locked amount.
    // Withdrawing means paying that discount after all.
    if (!order || order->lockedFils <= 0)
        return refuse(
            c.say("This order does not wait for a friends coupon.", "هذا الطلب لا ينتظر كوبون أصدقاء."));
    if (!knownMethod(c))
        return unknownMethod(c);
    const BalanceUse balance = balanceToUse(c, order->lockedFils);
    if (balance.refusal)
        return *balance.refusal;
    // Worked out before the lock is set to zero below, since it depends on it.
    const qint64 dueFils = order->lockedFils - balance.fils;
    order->paidFils += order->lockedFils;
    order->lockedFils = 0;
    // Passes the id on and clears it in one step, so that a later refund of this order does not
    // take the student off the coupon a second time.
    leaveCoupon(c, std::exchange(order->friendsCouponId, 0));
    c.state.setWalletFils(c.caller.userId, c.state.walletFils(c.caller.userId) - balance.fils);
    const QString link = gatewayLink(c, dueFils, c.say("Your order", "طلبك"));
    return ok(QJsonObject{{"payment_link", link}}, paidMessage(c, link));
}

Reply refundOrder(Call& c) {
    // orderOf skips refunded orders, so asking twice for the same refund ends here.
    PlacedOrder* order = orderOf(c, integerField(c, "order_id"));
    if (!order)
        return refuse(c.say("This order was not found.", "لم يتم العثور على هذا الطلب."));
    if (!order->due.isEmpty())
        return refuse(c.say("An order with instalments still due cannot be refunded.",
                            "لا يمكن استرداد طلب عليه أقساط مستحقة."));
    const QString amount = kd(order->paidFils);
    // A trial run: it reports the amount that the real refund would return and leaves before
    // anything is changed.
    if (integerField(c, "check_only") == 1)
        return ok(QJsonObject{{"refuneded_amount", amount}, {"status", 1}},
                  c.say("%1 KD will go back to your wallet.", "سيعود مبلغ %1 د.ك إلى محفظتك.").arg(amount));
    QJsonArray courses;
    // Ownership is withdrawn for every item, but only courses are reported back. A package is
    // replaced by the ids of its courses; other item types add no id.
    for (const CartItem& item : std::as_const(order->items)) {
        c.state.unmarkOwned(c.caller.userId, item);
        if (item.type == QLatin1String("Course"))
            courses.append(item.id);
        if (item.type == QLatin1String("Package"))
            for (const QJsonValue& id : c.state.seed().package(item.id)["courses"].toArray())
                courses.append(id);
    }
    if (order->friendsCouponId)
        leaveCoupon(c, order->friendsCouponId);
    // The order stays in the list with this mark, and the loops over orders in this code skip it.
    order->refunded = true;
    c.state.setWalletFils(c.caller.userId, c.state.walletFils(c.caller.userId) + order->paidFils);
    return ok(QJsonObject{{"package_courses_ids", courses}},
              c.say("%1 KD has gone back to your wallet.", "عاد مبلغ %1 د.ك إلى محفظتك.").arg(amount));
}

} // namespace

void addCartRoutes(Router& r) {
    r.add("GET", "carts", Access::Caller, [](Call& c) {
        if (guestWithoutUniversity(c))
            return chooseUniversity(c);
        // The cart is priced again on each request, so the page shows the state as it is now.
        const Bill bill = billOf(viewerOf(c), c.state.cart(c.caller.cartOwner()));
        qint64 owedFils = 0;
        QJsonArray debts;
        for (const Debt& d : debtsOfCaller(c)) {
            owedFils += d.fils;
            debts.append(QJsonObject{
                {"order_id", d.orderId}, {"name", d.name}, {"total", kd(d.fils)}, {"payments", d.payments}});
        }
        const qint64 total = bill.totalFils();
        // Debts stay out of "total" and "discount". With a list price of 30 KD, a total of 25 and
        // debts of 10, the discount is 5 and "total_with_debts" is 35.
        return ok(QJsonObject{{"debts", debts},
                              {"courses", bill.courses},
                              {"sub_courses", bill.subCourses},
                              {"services", bill.services},
                              {"lectures", bill.lectures},
                              {"sub_total", kd(bill.listFils)},
                              {"discount", kd(bill.listFils - total)},
                              {"total", kd(total)},
                              {"total_with_debts", kd(total + owedFils)}});
    });
    r.add("GET", "installments", Access::Caller, [](Call& c) {
        if (guestWithoutUniversity(c))
            return chooseUniversity(c);
        const Bill bill = billOf(viewerOf(c), c.state.cart(c.caller.cartOwner()));
        // A missing option reads as 0 and is passed on to the plan as such.
        return ok(planOfCaller(c, bill, c.request.queryValue("installment_option_id").toInt()).record);
    });
    r.add("GET", "user/my_wallet", Access::Account,
          [](Call& c) { return ok(kd(c.state.walletFils(c.caller.userId))); });
    r.add("GET", "user/my_coins", Access::Account, [](Call& c) {
        return ok(QJsonObject{{"coins", c.state.account(c.caller.userId)->value("coins").toInt()},
                              {"coin_to_dinar", c.state.seed().app["coin_to_dinar"].toString()}});
    });
    r.add("GET", "user/my_coupons", Access::Account, [](Call& c) {
        const bool withFriends = c.request.queryValue("with_friend_coupon") == QLatin1String("1");
        QJsonArray out;
        for (const QJsonValue& v : allCoupons(c.state)) {
            const QJsonObject coupon = v.toObject();
            const bool friends = coupon["for_friends"].toInt() == 1;
            // A created coupon is its creator's; the friends join it by its code.
            const bool others = coupon.contains("owner") && coupon["owner"].toInt() != c.caller.userId;
            // A coupon without an "owner" is listed for every student. Friends coupons, the
            // student's own included, appear only when the request asks for them with "1".
            if (!others && !couponExpired(coupon) && !couponFull(c.state, coupon) &&
                (withFriends || !friends))
                out.append(couponRecord(c.state, coupon));
        }
        return ok(out);
    });
    // The client's own coupon check reads the status: 300 with a message for a code it cannot
    // use, 426 for a friends coupon whose last place another student has just taken.
    r.add("GET", "coupon/check_by_code", Access::Account, [](Call& c) {
        const QJsonObject coupon = couponByCode(c.state, c.request.queryValue("code"));
        if (coupon.isEmpty())
            return refuse(c.say("This coupon code is not valid.", "كود الكوبون هذا غير صالح."), 300);
        if (couponExpired(coupon))
            return refuse(c.say("This coupon has expired.", "انتهت صلاحية هذا الكوبون."), 300);
        if (couponFull(c.state, coupon))
            return refuse(c.say("This friends coupon has just been used by another student.",
                                "استخدم طالب آخر كوبون الأصدقاء هذا للتو."),
                          426);
        const QString minimum = coupon["min_total"].toString();
        // The total has to be above the minimum: with a minimum of 10 KD, a cart of exactly 10 KD
        // is refused. A coupon without a minimum skips the pricing altogether.
        if (!minimum.isEmpty() &&
            billOf(viewerOf(c), c.state.cart(c.caller.cartOwner())).totalFils() <= filsOf(minimum))
            return refuse(
                c.say("This coupon is for orders over %1 KD.", "هذا الكوبون للطلبات التي تزيد عن %1 د.ك.")
                    .arg(minimum),
                300);
        return ok(couponRecord(c.state, coupon));
    });
    // A new friends coupon of the student, after the seed's "friends_coupon"; its code has the nine
    // characters the checkout's field takes.
    r.add("GET", "coupon/create_friends_coupon", Access::Account, [](Call& c) {
        const QJsonObject model = c.state.seed().app["friends_coupon"].toObject();
        // Each call makes another coupon, as the counter moves on every time.
        const int id = ++c.state.lastCouponId;
        QJsonObject coupon = model;
        // The message is only for the reply and is read from the model further down, so it is not
        // stored with the coupon.
        coupon.remove("message");
        coupon["id"] = id;
        // Id 42 gives "FRIEND042": six letters and three digits. The remainder keeps it at three
        // digits for ids above 999.
        coupon["code"] = QStringLiteral("FRIEND%1").arg(id % 1000, 3, 10, QLatin1Char('0'));
        coupon["is_fixed"] = 1;
        coupon["for_friends"] = 1;
        coupon["registered"] = QJsonArray();
        // my_coupons reads this to hide the coupon from other students, who can still find it by
        // its code.
        coupon["owner"] = c.caller.userId;
        c.state.createdCoupons.append(coupon);
        // Nobody has joined yet, not even the creator, so the places left equal the number needed.
        const int needed = coupon["students_number"].toInt();
        const QJsonObject message = model["message"].toObject();
        return ok(QJsonObject{{"id", id},
                              {"code", coupon["code"]},
                              {"amount", coupon["amount"]},
                              {"for_friends", 1},
                              {"students_left", needed},
                              {"cart_count", int(c.state.cart(c.caller.cartOwner()).size())},
                              {"students_number", QString::number(needed)},
                              {"students", QJsonArray()}},
                  message[c.arabic() ? QLatin1String("ar") : QLatin1String("en")].toString());
    });
    // The terms and conditions the checkout's dialog shows, the same for every level here.
    r.add("GET", "terms", Access::Caller, [](Call& c) {
        return ok(
            c.say(QStringLiteral("<p><b>Payments.</b> An order is paid once the payment page says so. "
                                 "Balance and coins taken for an order are kept until it is paid or "
                                 "cancelled.</p><p><b>Refunds.</b> A course may be refunded within 14 days "
                                 "of its payment, while less than a quarter of it has been watched.</p>"
                                 "<p><b>Friends coupons.</b> The courses of a friends coupon open once the "
                                 "stated number of students have used its code.</p>"),
                  QStringLiteral("<p><b>الدفع.</b> يُعد الطلب مدفوعاً عندما تؤكد صفحة الدفع ذلك. ويُحجز "
                                 "الرصيد والنقاط المستخدمة في الطلب حتى يُدفع أو يُلغى.</p><p><b>الاسترداد."
                                 "</b> يمكن استرداد قيمة الكورس خلال 14 يوماً من دفعه ما دام المشاهَد منه "
                                 "أقل من ربعه.</p><p><b>كوبونات الأصدقاء.</b> تُفتح كورسات كوبون الأصدقاء "
                                 "عندما يستخدم كوده العدد المحدد من الطلاب.</p>")));
    });
    // The privacy policy of the settings, the same for every level here.
    r.add("GET", "privacy_policy", Access::Caller, [](Call& c) {
        return ok(
            c.say(QStringLiteral("<p><b>What we keep.</b> Your name, phone number and the courses you "
                                 "study.</p>\r\n<p><b>Why.</b> To sign you in, to show your progress and "
                                 "to bill your orders.</p>\r\n<p>Questions: "
                                 "<a href=\"https://vask.test/privacy\">vask.test/privacy</a></p>"),
                  QStringLiteral("<p><b>ما نحتفظ به.</b> اسمك ورقم هاتفك والكورسات التي تدرسها.</p>\r\n"
                                 "<p><b>لماذا.</b> لتسجيل دخولك وعرض تقدمك وفوترة طلباتك.</p>\r\n<p>أسئلة: "
                                 "<a href=\"https://vask.test/privacy\">صفحة الخصوصية</a></p>")));
    });
    // The four order handlers need Access::Account: they work on the wallet, account and orders of
    // a user id, which guests do not have.
    r.add("POST", "order/create", Access::Account, placeOrder);
    r.add("POST", "order/installment_pay", Access::Account, payInstalments);
    r.add("POST", "order/withdraw_friend_coupon", Access::Account, withdrawFriendsCoupon);
    r.add("POST", "order/refund", Access::Account, refundOrder);
}

} // namespace sandbox
