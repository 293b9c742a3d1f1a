// The cart page's side of the sandbox: the cart as the server prices it, its instalment plans,
// the wallet, coins and coupons, and the orders. Every reply is read with the client's own
// reader, so a member of the wrong kind fails here before it fails the demo.
#include "sandbox_client.h"

#include "models/cart_model.h"
#include "models/installments.h"
#include "models/my_coupons.h"
#include "models/my_separated_coupons.h"
#include "models/mycoins.h"
#include "models/read_rules.h"
#include "sandbox/money.h"

using testing::cartStep;
using testing::SandboxClient;

namespace {

using models::JsonValue;

// Signs the student in, or makes a guest, and makes the cart changes; false when one is refused.
bool prepare(SandboxClient& client, const QString& who, const QStringList& steps) {
    // Any name but "guest" signs in as the one student, so rows may use labels such as "rich
    // student" and adjust the account afterwards.
    if (who == QLatin1String("guest"))
        client.becomeGuest();
    else
        client.signIn(testing::studentPhone, "student123");
    // The steps run in order and stop at the first refusal, which leaves the earlier ones in the
    // cart. The helper returns a bool because QVERIFY leaves its function with a plain return and
    // so has to stand in the test itself.
    for (const QString& s : steps)
        if (!cartStep(client, s).json()["success"].toBool()) {
            qWarning("refused: %s", qPrintable(s));
            return false;
        }
    return true;
}

// The requests as the client words them for a signed-in student or a guest.
QString cartPath(const SandboxClient& client) {
    // An empty token means a guest, whose request has to name its level; a signed-in request
    // leaves it out.
    return client.token.isEmpty() ? QStringLiteral("carts?second_category_id=11") : QStringLiteral("carts");
}
// `option` 0 is the client's "no option"; any other is sent, so that the server's answer to a
// negative or unknown one shows.
QString plansPath(const SandboxClient& client, int option) {
    // Depending on option and caller the level is the second parameter, the first or absent: a
    // guest with 13 gives "installments?installment_option_id=13&second_category_id=11", a guest
    // with 0 gives "installments?second_category_id=11", a student with 0 gives plain
    // "installments".
    const QString level = QStringLiteral("second_category_id=11");
    if (option != 0)
        return QStringLiteral("installments?installment_option_id=%1").arg(option) +
               (client.token.isEmpty() ? QLatin1Char('&') + level : QString());
    return QStringLiteral("installments") + (client.token.isEmpty() ? QLatin1Char('?') + level : QString());
}

// When "data" is missing or of another kind, toObject() gives an empty object, and lookups in it
// give empty texts and zeros; an expected 0 doesn't by itself prove that the member was sent. Data
// that is a plain text, like the wallet's, is read from the reply directly.
QJsonObject dataOf(const sandbox::Reply& reply) {
    return reply.json()["data"].toObject();
}

QStringList texts(const QJsonArray& list, const char* key) {
    QStringList out;
    for (const QJsonValue& v : list)
        out.append(v[QLatin1String(key)].toString());
    return out;
}

// A body for order/create that spends nothing from coins or wallet and takes option 11, payment in
// full. Tests vary it with insert(), which replaces the value already under that key.
QJsonObject order(const QString& balance = QStringLiteral("0.00"), int option = 11) {
    return {
        {"coins", "0.00"}, {"balance", balance}, {"installment_option_id", option}, {"method", "myfatoora"}};
}

// Readers for "data" that is no record of its own: the wallet's text, a list of coupons, and the
// payment link of an instalment payment, which the client requires to be a text.
struct WalletText {
    // Has the same static fromJson() shape as the models, so readError<T>() can take this type as
    // its T. A number in place of the text throws, even if its value is right.
    static QString fromJson(const JsonValue& v) {
        if (!v.isText())
            throw models::ReadError(QStringLiteral("WalletText"), {}, models::kindName(v));
        return v.text();
    }
};
struct CouponList {
    static QList<models::my_coupons::MyCoupons> fromJson(const JsonValue& v) {
        return models::readList<models::my_coupons::MyCoupons>(v, QStringLiteral("MyCoupons"));
    }
};
// A link may be empty but not absent: an instalment paid wholly from the wallet answers with ""
// and passes, while a reply without the member fails. models::cart::Order differs, as a fully
// covered order leaves the member out and still reads.
struct PaymentLink {
    static QString fromJson(const JsonValue& v) {
        models::ObjectReader r(v, "PaymentLink");
        const std::optional<QString> link = r.text(QStringLiteral("payment_link"));
        if (!link)
            r.fail(QStringLiteral("payment_link"), QStringLiteral("missing"));
        return *link;
    }
};

// Why the client's reader refuses the reply's "data"; empty when it reads.
template <class T> QString readError(const sandbox::Reply& reply) {
    // The body is parsed with the client's JsonValue instead of the reply's QJson view, so the
    // test sees what the client would. `data` points into `body`, which has to stay alive until
    // fromJson() returns.
    const std::optional<JsonValue> body = JsonValue::parse(reply.body);
    const JsonValue* data = body ? body->member(u"data") : nullptr;
    if (!data)
        return QStringLiteral("no data");
    // The record itself is thrown away; what matters is whether building it throws. ReadError is
    // the one exception turned into text, so another kind would leave the function.
    try {
        (void)T::fromJson(*data);
    } catch (const models::ReadError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Prices are compared as texts with three decimals, and sums are done in whole fils. For what
// happens outside the client's requests the tests reach into client.api->state(): they end gateway
// payments, fill the wallet of account 7 or look up a pending payment by its token.
class SandboxCheckout : public QObject {
    Q_OBJECT

private slots:
    // The same prices run through the rows: course 101 costs 45.000 less 9.000, course 102 costs
    // 40.000, service 301 costs 8.000 and the attendance of 101 costs 10.000. Changing one of them
    // in the sandbox's data moves several rows here and some in plans_data().
    void cartTotals_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("courses");
        QTest::addColumn<QList<int>>("subCourses");
        QTest::addColumn<QList<int>>("services"); // 0: a course's attendance
        QTest::addColumn<QList<int>>("lectures");
        QTest::addColumn<QStringList>("totals"); // sub_total, discount, total, total_with_debts
        using L = QList<int>;
        QTest::newRow("nothing") << "guest" << QStringList{} << L{} << L{} << L{} << L{}
                                 << QStringList{"0.000", "0.000", "0.000", "0.000"};
        QTest::newRow("a discounted course") << "guest" << QStringList{"+Course:101"} << L{101} << L{} << L{}
                                             << L{} << QStringList{"45.000", "9.000", "36.000", "36.000"};
        // The add-ons are folded into the row of their course, so `services` is empty although two
        // are in the cart: 45.000 + 8.000 + 10.000 = 63.000, less the course's 9.000 gives 54.000.
        QTest::newRow("a course with its service and attendance")
            << "guest" << QStringList{"+Course:101", "+SubCourse:301", "+Attendance:101"} << L{101} << L{}
            << L{} << L{} << QStringList{"63.000", "9.000", "54.000", "54.000"};
        // Without course 101 the same two items become rows of their own, and the attendance shows
        // as id 0 because it has none: 8.000 + 10.000 = 18.000.
        QTest::newRow("add-ons without their course")
            << "guest" << QStringList{"+SubCourse:301", "+Attendance:101"} << L{} << L{} << L{301, 0} << L{}
            << QStringList{"18.000", "0.000", "18.000", "18.000"};
        // The sub-total is the courses' full prices, 45.000 + 40.000 = 85.000, and the package
        // price of 65.000 shows as a discount of 20.000. The package is no row of its own; its two
        // courses are.
        QTest::newRow("a package shares its price among its courses")
            << "guest" << QStringList{"+Package:501"} << L{101, 102} << L{} << L{} << L{}
            << QStringList{"85.000", "20.000", "65.000", "65.000"};
        QTest::newRow("both courses of a package become the package")
            << "guest" << QStringList{"+Course:101", "+Course:102"} << L{101, 102} << L{} << L{} << L{}
            << QStringList{"85.000", "20.000", "65.000", "65.000"};
        // Once 101 leaves, the package price no longer applies and 102 goes back to its own
        // 40.000, without a discount.
        QTest::newRow("a course taken out of a package")
            << "guest" << QStringList{"+Package:501", "-Course:101"} << L{102} << L{} << L{} << L{}
            << QStringList{"40.000", "0.000", "40.000", "40.000"};
        QTest::newRow("a term with its attendance")
            << "guest" << QStringList{"+SubCourse:201", "+SubAttendance:201"} << L{} << L{201} << L{} << L{}
            << QStringList{"31.000", "5.000", "26.000", "26.000"};
        // Removing a term takes its attendance along, while removing a course, two rows further
        // on, leaves the 10.000 of its attendance to pay. The two rows pin opposite behaviour, so
        // a change to removal has to satisfy both.
        QTest::newRow("a term leaves with its attendance")
            << "guest" << QStringList{"+SubCourse:201", "+SubAttendance:201", "-SubCourse:201"} << L{} << L{}
            << L{} << L{} << QStringList{"0.000", "0.000", "0.000", "0.000"};
        QTest::newRow("single lectures")
            << "guest" << QStringList{"+ClassCourse:401", "+ClassCourse:406"} << L{} << L{} << L{}
            << L{401, 406} << QStringList{"9.000", "0.000", "9.000", "9.000"};
        QTest::newRow("a removed course leaves its add-ons")
            << "guest" << QStringList{"+Course:101", "+Attendance:101", "-Course:101"} << L{} << L{} << L{0}
            << L{} << QStringList{"10.000", "0.000", "10.000", "10.000"};
        // The seeded debt of 25.000 counts in total_with_debts alone; the other three figures
        // describe the cart's items. The guest rows have no debt, so there total and
        // total_with_debts agree.
        QTest::newRow("the student's earlier debt") << "student" << QStringList{} << L{} << L{} << L{} << L{}
                                                    << QStringList{"0.000", "0.000", "0.000", "25.000"};
        QTest::newRow("the student's course and debt")
            << "student" << QStringList{"+Course:104"} << L{104} << L{} << L{} << L{}
            << QStringList{"35.000", "7.000", "28.000", "53.000"};
    }
    void cartTotals() {
        QFETCH(QString, who);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, courses);
        QFETCH(QList<int>, subCourses);
        QFETCH(QList<int>, services);
        QFETCH(QList<int>, lectures);
        QFETCH(QStringList, totals);
        SandboxClient client;
        QVERIFY(prepare(client, who, steps));

        const sandbox::Reply reply = client.get(cartPath(client));
        QCOMPARE(reply.status, 200);
        const QString problem = readError<models::cart::CartModel>(reply);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QJsonObject cart = dataOf(reply);
        QCOMPARE(testing::ids(cart["courses"].toArray()), courses);
        QCOMPARE(testing::ids(cart["sub_courses"].toArray()), subCourses);
        QCOMPARE(testing::ids(cart["services"].toArray()), services);
        QCOMPARE(testing::ids(cart["lectures"].toArray()), lectures);
        // The extra parentheses keep the commas inside the braces from being taken as further
        // arguments of the QCOMPARE macro.
        QCOMPARE((QStringList{cart["sub_total"].toString(), cart["discount"].toString(),
                              cart["total"].toString(), cart["total_with_debts"].toString()}),
                 totals);
        QCOMPARE(cart["debts"].toArray().size(), who == QLatin1String("student") ? 1 : 0);

        // The rows add up to the total, to the fils.
        qint64 rows = 0;
        // The lists keep their prices under different names. A course's total_course_price already
        // contains its ticked add-ons, so adding those again would count them twice: 101 with its
        // attendance is 36.000 + 10.000 = 46.000 in one row.
        for (const QJsonValue& c : cart["courses"].toArray())
            rows += sandbox::filsOf(c["total_course_price"].toString());
        for (const QJsonValue& s : cart["sub_courses"].toArray())
            rows += sandbox::filsOf(s["total_sub_course_price"].toString());
        for (const QJsonValue& s : cart["services"].toArray())
            rows += sandbox::filsOf(s["price"].toString());
        for (const QJsonValue& l : cart["lectures"].toArray())
            rows += sandbox::filsOf(l["price_after_discount"].toString());
        // For the package rows this proves that the shares of 101 and 102 add up to exactly
        // 65.000. Counting in whole fils, 1000 to the dinar, leaves no rounding that could hide a
        // lost one.
        QCOMPARE(sandbox::kd(rows), cart["total"].toString());
    }

    // A course row carries every add-on of its course, ticked when it is in the cart; an attendance
    // add-on has no id of its own and names its course.
    void courseRowsCarryTheirAddOns() {
        SandboxClient client;
        QVERIFY(prepare(client, "guest", {"+Course:101", "+Attendance:101"}));
        const QJsonObject course = dataOf(client.get(cartPath(client)))["courses"][0].toObject();
        // The 36.000 of the course plus the 10.000 attendance; service 301 is offered in the row
        // but isn't ticked, so its 8.000 is left out.
        QCOMPARE(course["total_course_price"].toString(), QStringLiteral("46.000"));
        const QJsonArray addOns = course["add_ons"].toArray();
        QCOMPARE(testing::ids(addOns), (QList<int>{301, 0}));
        QCOMPARE(addOns[0]["in_cart"].toInt(), 0);
        QCOMPARE(addOns[1]["in_cart"].toInt(), 1);
        QCOMPARE(addOns[1]["course_id"].toInt(), 101);
        QCOMPARE(addOns[1]["can_change"].toInt(), 1);
    }

    // With option 11 course 101 comes to 34.200 instead of the cart's 36.000, 5% less for paying
    // at once; options 12 and 13 split the full 36.000 into 18.000 twice or 12.000 three times.
    // The student's debt of 25.000 goes on top of the first payment: 59.200, 43.000 and 37.000.
    void plans_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("option");
        QTest::addColumn<QList<int>>("offered");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("instalments"); // each one's total, the debts in the first
        QTest::addColumn<QString>("firstPayNoPackage");
        const QStringList course{"+Course:101"};
        const QList<int> all{11, 12, 13};
        QTest::newRow("no option is the first")
            << "student" << course << 0 << all << 11 << QStringList{"59.200"} << "34.200";
        QTest::newRow("two instalments")
            << "student" << course << 12 << all << 12 << QStringList{"43.000", "18.000"} << "18.000";
        QTest::newRow("three instalments") << "student" << course << 13 << all << 13
                                           << QStringList{"37.000", "12.000", "12.000"} << "12.000";
        // Neither a negative nor an unknown id is an error: the server falls back to option 11 and
        // answers as if none had been sent.
        QTest::newRow("a negative id is none")
            << "student" << course << -3 << all << 11 << QStringList{"59.200"} << "34.200";
        QTest::newRow("an unknown id is none")
            << "student" << course << 99 << all << 11 << QStringList{"59.200"} << "34.200";
        QTest::newRow("a guest's plan has no debts")
            << "guest" << course << 0 << all << 11 << QStringList{"34.200"} << "34.200";
        QTest::newRow("a guest's option")
            << "guest" << course << 13 << all << 13 << QStringList{"12.000", "12.000", "12.000"} << "12.000";
        // firstPayNoPackage is the part of the first payment that comes from neither a package nor
        // a debt. Here the cart is the package alone, so it is 0.000 although 32.500 is due; for
        // the student with course 101 and option 12 it is 18.000 out of 43.000.
        QTest::newRow("a package is no coupon's") << "guest" << QStringList{"+Package:501"} << 12 << all << 12
                                                  << QStringList{"32.500", "32.500"} << "0.000";
        // Option 13 is asked for but not offered, so the plan goes back to 11. The single payment
        // is 5.000 for the lecture plus the 25.000 owed.
        QTest::newRow("lectures and debts are paid at once")
            << "student" << QStringList{"+ClassCourse:401"} << 13 << QList<int>{11} << 11
            << QStringList{"30.000"} << "5.000";
    }
    void plans() {
        QFETCH(QString, who);
        QFETCH(QStringList, steps);
        QFETCH(int, option);
        QFETCH(QList<int>, offered);
        QFETCH(int, selected);
        QFETCH(QStringList, instalments);
        QFETCH(QString, firstPayNoPackage);
        SandboxClient client;
        QVERIFY(prepare(client, who, steps));

        const sandbox::Reply reply = client.get(plansPath(client, option));
        QCOMPARE(reply.status, 200);
        const QString problem = readError<models::Installments>(reply);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QJsonObject plan = dataOf(reply);
        QCOMPARE(testing::ids(plan["installment_options"].toArray()), offered);
        QCOMPARE(plan["selected_option"]["id"].toInt(), selected);
        const QJsonArray schedule = plan["installments"].toArray();
        QCOMPARE(texts(schedule, "total"), instalments);
        QCOMPARE(plan["first_pay_no_package"].toString(), firstPayNoPackage);
        QVERIFY(!plan["message"].toString().isEmpty());
        // The first payment is due now and pays the debts; the others have their dates.
        QCOMPARE(schedule[0]["down_payment"].toBool(), true);
        // For the payment due now the member has to be absent, not just empty.
        QVERIFY(!schedule[0].toObject().contains("date"));
        QCOMPARE(schedule[0]["old_subscriptions"].toArray().size(), who == QLatin1String("student") ? 1 : 0);
        for (qsizetype i = 1; i < schedule.size(); ++i)
            QVERIFY(!schedule[i]["date"].toString().isEmpty());
    }

    // `pointer` is a path inside "data" with its steps parted by "/": names select members and
    // numbers select elements, so "debts/0/payments/0/name" is the name of the first payment of
    // the first debt. A debt lists what is still due, which is why its first payment can be number
    // 2 of 3.
    void textsFollowTheLocale_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        QTest::newRow("debt") << "carts"
                              << "debts/0/name"
                              << "Subscription #3107"
                              << "اشتراك رقم 3107";
        QTest::newRow("debt's payment") << "carts"
                                        << "debts/0/payments/0/name"
                                        << "Instalment 2 of 3"
                                        << "القسط 2 من 3";
        QTest::newRow("option") << "installments"
                                << "installment_options/0/name"
                                << "Pay in full"
                                << "الدفع كاملاً";
        QTest::newRow("instalment") << "installments?installment_option_id=12"
                                    << "installments/1/name"
                                    << "Instalment 2 of 2"
                                    << "القسط 2 من 2";
    }
    void textsFollowTheLocale() {
        QFETCH(QString, path);
        QFETCH(QString, pointer);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        SandboxClient client;
        QVERIFY(prepare(client, "student", {"+Course:101"}));
        // One client serves both languages: cart and debt stay the same and the request's locale
        // alone changes. A text fixed in one language when the item was added would therefore fail
        // in the second round.
        for (const QByteArray& locale : {QByteArray("en"), QByteArray("ar")}) {
            client.locale = locale;
            QJsonValue v = client.get(path).json()["data"];
            for (const QString& step : pointer.split(QLatin1Char('/'))) {
                bool index = false;
                // toInt() sets `index` to false for a step that is no number, and that decides
                // between element and member. A missing member gives an undefined value, whose
                // text is empty and so fails the comparison.
                const int i = step.toInt(&index);
                v = index ? v[i] : v[step];
            }
            QCOMPARE(v.toString(), locale == "ar" ? arabic : english);
        }
    }

    void walletCoinsAndCoupons() {
        SandboxClient client;
        client.signIn(testing::studentPhone, "student123");
        const sandbox::Reply wallet = client.get("user/my_wallet");
        QCOMPARE(readError<WalletText>(wallet), QString());
        QCOMPARE(wallet.json()["data"].toString(), QStringLiteral("12.500"));

        const sandbox::Reply coins = client.get("user/my_coins");
        QCOMPARE(readError<models::Mycoins>(coins), QString());
        // 120 coins at 0.050 each are worth 6.000; the order tests below spend 40 of them as
        // 2.000.
        QCOMPARE(dataOf(coins)["coins"].toInt(), 120);
        QCOMPARE(dataOf(coins)["coin_to_dinar"].toString(), QStringLiteral("0.050"));

        const sandbox::Reply withFriends =
            client.get("user/my_coupons?with_friend_coupon=1&installment_option_id=11");
        QCOMPARE(readError<CouponList>(withFriends), QString());
        const QJsonArray coupons = withFriends.json()["data"].toArray();
        QCOMPARE(texts(coupons, "code"), (QStringList{"WELCOME10", "EXAM5", "KUFRIENDS"}));
        // One place of three is taken, so registered_count and students_left add up to 3.
        // aFriendsCouponWaitsUntilWithdrawn() builds on this starting count.
        QCOMPARE(coupons[2]["registered_count"].toInt(), 1);
        QCOMPARE(coupons[2]["students_left"].toInt(), 2);
        QCOMPARE(coupons[2]["students"][0]["first_name"].toString(), QStringLiteral("Sara"));
        // The checkout for a paid class leaves friends coupons out.
        QCOMPARE(texts(client.get("user/my_coupons?with_friend_coupon=0&installment_option_id=null")
                           .json()["data"]
                           .toArray(),
                       "code"),
                 (QStringList{"WELCOME10", "EXAM5"}));

        client.becomeGuest();
        // Wallet, coins and coupons belong to an account, so a guest is answered with 401 and not
        // with empty values.
        for (const char* path : {"user/my_wallet", "user/my_coins", "user/my_coupons?with_friend_coupon=1"})
            QCOMPARE(client.get(path).status, 401);
    }

    // Status 300 covers three refusals here, too small an order, an unknown code and an expired
    // one, while 426 is kept for a friends coupon with no place left.
    void couponCheck_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::newRow("a percentage") << QStringList{"+Course:101"} << "WELCOME10" << 200;
        QTest::newRow("in other letters") << QStringList{"+Course:101"} << "welcome10" << 200;
        QTest::newRow("a friends coupon with places") << QStringList{"+Course:101"} << "KUFRIENDS" << 200;
        // EXAM5 is tried on both sides of its minimum: with 101 and 104 the cart is 36.000 +
        // 28.000 = 64.000 after discounts, with 104 alone it is 28.000, which is too little.
        QTest::newRow("an amount over its order's minimum")
            << QStringList{"+Course:101", "+Course:104"} << "EXAM5" << 200;
        QTest::newRow("an amount under its order's minimum") << QStringList{"+Course:104"} << "EXAM5" << 300;
        QTest::newRow("an unknown code") << QStringList{"+Course:101"} << "NOSUCHONE" << 300;
        QTest::newRow("an expired code") << QStringList{"+Course:101"} << "SUMMER-24" << 300;
        QTest::newRow("a friends coupon another student filled")
            << QStringList{"+Course:101"} << "STUDYPALS" << 426;
    }
    void couponCheck() {
        QFETCH(QStringList, steps);
        QFETCH(QString, code);
        QFETCH(int, status);
        SandboxClient client;
        QVERIFY(prepare(client, "student", steps));
        const sandbox::Reply reply =
            client.get(QStringLiteral("coupon/check_by_code?code=%1&installment_option_id=11").arg(code));
        QCOMPARE(reply.status, status);
        if (status == 200) {
            QCOMPARE(readError<models::my_coupons::MyCoupons>(reply), QString());
            // Codes match regardless of case, and the reply carries the capital form: "welcome10"
            // comes back as "WELCOME10".
            QCOMPARE(dataOf(reply)["code"].toString(), code.toUpper());
            QVERIFY(dataOf(reply)["id"].toInt() > 0);
        } else {
            QVERIFY(!reply.json()["message"].toString().isEmpty());
        }
    }

    // An order with something left to pay goes to the gateway; the cart is empty after it, its
    // course bought and the earlier debt settled by the first payment.
    void anOrderBuysTheCart() {
        SandboxClient client;
        QVERIFY(prepare(client, "student", {"+Course:101"}));
        const sandbox::Reply reply = client.post("order/create", order());
        QCOMPARE(readError<models::cart::Order>(reply), QString());
        const QJsonObject placed = dataOf(reply);
        QVERIFY2(placed["payment_link"].toString().startsWith(QStringLiteral("http://127.0.0.1:1/gateway/")),
                 qPrintable(placed["payment_link"].toString()));
        QCOMPARE(placed["order_ids"].toArray().size(), 1);
        // The coins earned match the whole dinars of the course's 34.200; the 25.000 of debt in
        // the same payment earns none.
        QCOMPARE(placed["coins"].toInt(), 34);
        QCOMPARE(placed["is_friend_coupon"].toInt(), 0);
        // The last part of the link is the token under which the sandbox keeps the pending
        // payment, so the test can look up the amount without going to the gateway.
        const QString token = placed["payment_link"].toString().section(u'/', -1);
        // A copy taken while the payment is pending. Its amount is 34.200 for the course and
        // 25.000 of debt, 59.200 together.
        const sandbox::GatewayPayment pending = client.api->state().gateway.value(token);
        QCOMPARE(sandbox::kd(pending.fils), QStringLiteral("59.200"));
        // Bought once the gateway took the payment.
        QCOMPARE(testing::ids(dataOf(client.get("carts"))["courses"].toArray()), QList<int>{101});
        // Stands for the gateway reporting a successful payment. Before this call the course is
        // still in the cart; after it the course is owned, which the 431 on adding it again shows.
        client.api->state().endGatewayPayment(token, true);

        const QJsonObject cart = dataOf(client.get("carts"));
        QCOMPARE(cart["courses"].toArray().size(), 0);
        QCOMPARE(cart["debts"].toArray().size(), 0);
        QCOMPARE(cart["total_with_debts"].toString(), QStringLiteral("0.000"));
        QCOMPARE(cartStep(client, "+Course:101").status, 431);
        QCOMPARE(dataOf(client.get("user/my_coins"))["coins"].toInt(), 120 + 34);
    }

    // An order that goes to the gateway keeps its balance and coins until the payment ends: paid,
    // the cart is bought; declined, cancelled or left for another order, both go back and the cart
    // stays.
    void anUnpaidOrderKeepsItsBalanceAndCoinsUntilThePaymentEnds_data() {
        // From 12.500 and 120 coins the order takes 5.000 and 40 coins up front, leaving 7.500 and
        // 80. Ended unpaid, both return; ended paid, they stay spent and 34 coins are earned: 120
        // - 40 + 34 = 114.
        QTest::addColumn<QString>("ending"); // "paid", "failed", "cancelled", "open", "another order"
        QTest::addColumn<QString>("wallet");
        QTest::addColumn<int>("coins");
        QTest::addColumn<QList<int>>("cart");
        QTest::newRow("paid") << "paid"
                              << "7.500" << 120 - 40 + 34 << QList<int>{};
        QTest::newRow("declined") << "failed"
                                  << "12.500" << 120 << QList<int>{101};
        QTest::newRow("cancelled on the gateway") << "cancelled"
                                                  << "12.500" << 120 << QList<int>{101};
        QTest::newRow("left open") << "open"
                                   << "7.500" << 80 << QList<int>{101};
        // The second order spends no balance and no coins, so this row measures the return of what
        // the first order held.
        QTest::newRow("another order") << "another order"
                                       << "12.500" << 120 << QList<int>{101};
    }
    void anUnpaidOrderKeepsItsBalanceAndCoinsUntilThePaymentEnds() {
        QFETCH(QString, ending);
        QFETCH(QString, wallet);
        QFETCH(int, coins);
        QFETCH(QList<int>, cart);
        SandboxClient client;
        QVERIFY(prepare(client, "student", {"+Course:101"}));
        // 5.000 from the wallet and 40 coins worth 2.000 cover just part of the 59.200, so a
        // payment is left and the order gets a gateway token.
        QJsonObject body = order(QStringLiteral("5.000"));
        body.insert("coins", "40.0");
        const sandbox::Reply placed = client.post("order/create", body);
        QVERIFY2(placed.json()["success"].toBool(), qPrintable(placed.json()["message"].toString()));
        const QString token = dataOf(placed)["payment_link"].toString().section(u'/', -1);
        QVERIFY(client.api->state().gateway.contains(token));
        if (ending == u"another order") {
            QVERIFY(client.post("order/create", order()).json()["success"].toBool());
        } else if (ending != u"open") {
            // "failed" and "cancelled" both end the payment with false; the call tells paid from
            // unpaid and nothing finer.
            client.api->state().endGatewayPayment(token, ending == u"paid");
            // A payment ends once: a later address changes nothing.
            client.api->state().endGatewayPayment(token, ending != u"paid");
        }
        QCOMPARE(client.get("user/my_wallet").json()["data"].toString(), wallet);
        QCOMPARE(dataOf(client.get("user/my_coins"))["coins"].toInt(), coins);
        QCOMPARE(testing::ids(dataOf(client.get("carts"))["courses"].toArray()), cart);
        // For "paid" this proves that the second, contrary call didn't overwrite the outcome. For
        // "another order" the token is still the first order's, which must not count as paid.
        QCOMPARE(client.api->state().gateway.value(token).paid, ending == u"paid");
    }

    // Instalments leave a debt of the new order; balance and coins that cover the first payment
    // make an order with no link.
    void instalmentsLeaveADebtAndAFreeOrderHasNoLink() {
        SandboxClient client;
        QVERIFY(prepare(client, "student", {"+Course:101"}));
        // 100000 fils are 100.000; the seeded 12.500 could not cover the 35.000 this order takes
        // from the wallet.
        client.api->state().setWalletFils(7, 100000);
        QJsonObject body = order(QStringLiteral("35.000"), 13); // 12.000 + the 25.000 owed, less 2.0 of coins
        body.insert("coins", "40.0");
        const sandbox::Reply reply = client.post("order/create", body);
        QVERIFY(reply.json()["success"].toBool());
        QCOMPARE(readError<models::cart::Order>(reply), QString());
        // 35.000 and 2.000 cover the first payment of 37.000, so the member is missing altogether.
        // With no gateway payment to end, the checks below expect the order to be done at once.
        QVERIFY(!dataOf(reply).contains("payment_link"));
        QCOMPARE(client.get("user/my_wallet").json()["data"].toString(), QStringLiteral("65.000"));

        const sandbox::Reply cart = client.get("carts");
        QCOMPARE(readError<models::cart::CartModel>(cart), QString());
        const QJsonArray debts = dataOf(cart)["debts"].toArray();
        // The old debt of 25.000 went with the first payment; the one left is the new order's, two
        // payments of 12.000, 24.000 together.
        QCOMPARE(debts.size(), 1);
        QCOMPARE(texts(debts[0]["payments"].toArray(), "amount"), (QStringList{"12.000", "12.000"}));
        QCOMPARE(dataOf(cart)["total_with_debts"].toString(), QStringLiteral("24.000"));
    }

    // Amounts sit a little past their limits: 121 coins against 120, 13.000 against the wallet's
    // 12.500, 61.5 against the 59.200 to pay. A signed-in caller is refused with status 200 and
    // success false, so the message tells the reasons apart; the guest gets 401.
    void orderRefusals_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QJsonObject more = order();
        more.insert("coins", "121.0");
        QTest::newRow("more coins than the student has") << "student" << more << 200;
        QTest::newRow("more balance than the wallet holds") << "student" << order("13.000") << 200;
        more = order();
        more.insert("balance", 61.5);
        // Needs the wallet of 100.000 that orderRefusals() sets for this name. With the seeded
        // 12.500 the order would be refused for the wallet and the limit on the amount due would
        // go untested. The balance is a number here, not a text.
        QTest::newRow("more than there is to pay") << "rich student" << more << 200;
        more = order();
        more.insert("coupon_id", "999");
        QTest::newRow("an unknown coupon") << "student" << more << 200;
        // insert() replaces the coupon id in the same body, so the coupon rows differ in nothing
        // else. The earlier row already holds its own copy of the body.
        more.insert("coupon_id", "604");
        QTest::newRow("an expired coupon") << "student" << more << 200;
        more.insert("coupon_id", "605");
        QTest::newRow("a full friends coupon") << "student" << more << 200;
        more = order();
        more.insert("method", "cash");
        QTest::newRow("another way to pay") << "student" << more << 200;
        // The teacher has neither items nor debts, since orderRefusals() adds the course for the
        // other callers alone.
        QTest::newRow("nothing to buy or pay") << "teacher" << order() << 200;
        QTest::newRow("a guest") << "guest" << order() << 401;
    }
    void orderRefusals() {
        QFETCH(QString, who);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        SandboxClient client;
        if (who == QLatin1String("teacher"))
            client.signIn(testing::teacherPhone, "teacher123");
        else
            QVERIFY(prepare(client, who, {"+Course:101"}));
        if (who == QLatin1String("rich student"))
            client.api->state().setWalletFils(7, 100000);
        const sandbox::Reply reply = client.post("order/create", body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.json()["success"].toBool(), false);
        QVERIFY(!reply.json()["message"].toString().isEmpty());
        // Nothing was bought or spent.
        if (who != QLatin1String("teacher"))
            QCOMPARE(testing::ids(dataOf(client.get(cartPath(client)))["courses"].toArray()),
                     QList<int>{101});
        // Gateway and coins are read from the sandbox's state directly: a refused order that still
        // left a pending payment or held back coins wouldn't show it in its reply.
        QVERIFY(client.api->state().gateway.isEmpty());
        QCOMPARE(client.api->state().account(7)->value("coins").toInt(), 120);
    }

    // The seeded debt is two payments of 12.500, 9101 and 9102. `stillDue` is read straight after
    // the request, without ending a gateway payment: chosen instalments leave the debts as soon as
    // the payment is placed, unlike the items of order/create.
    void instalmentPayments_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("toGateway"); // empty: no link
        QTest::addColumn<QList<int>>("stillDue");
        QTest::newRow("one from the wallet")
            << QStringList{"9101"} << "12.500" << true << "" << QList<int>{9102};
        QTest::newRow("two at the gateway")
            << QStringList{"9101", "9102"} << "0.00" << true << "25.000" << QList<int>{};
        // 12.500 less 2.500 from the wallet leaves 10.000 for the gateway, and 9101, which wasn't
        // chosen, stays due.
        QTest::newRow("part from the wallet")
            << QStringList{"9102"} << "2.500" << true << "10.000" << QList<int>{9101};
        QTest::newRow("none chosen") << QStringList{} << "0.00" << false << "" << QList<int>{9101, 9102};
        // One id that isn't due refuses the whole request; 9101 beside it isn't paid either.
        QTest::newRow("one not due") << QStringList{"9101", "9999"} << "0.00" << false << ""
                                     << QList<int>{9101, 9102};
        QTest::newRow("more than the wallet holds")
            << QStringList{"9101", "9102"} << "13.000" << false << "" << QList<int>{9101, 9102};
    }
    void instalmentPayments() {
        QFETCH(QStringList, ids);
        QFETCH(QString, balance);
        QFETCH(bool, success);
        QFETCH(QString, toGateway);
        QFETCH(QList<int>, stillDue);
        SandboxClient client;
        client.signIn(testing::studentPhone, "student123");
        // The client posts a form: every field is a text.
        QJsonObject form{{"balance", balance}, {"method", "myfatoora"}};
        // A form has no lists, so the ids go out under numbered names, payment_ids[0],
        // payment_ids[1]. With none chosen, no such field is sent.
        for (qsizetype i = 0; i < ids.size(); ++i)
            form.insert(QStringLiteral("payment_ids[%1]").arg(i), ids[i]);
        const sandbox::Reply reply = client.post("order/installment_pay", form);
        QCOMPARE(reply.json()["success"].toBool(), success);
        if (success) {
            QCOMPARE(readError<PaymentLink>(reply), QString());
            const QString link = dataOf(reply)["payment_link"].toString();
            QCOMPARE(link.isEmpty(), toGateway.isEmpty());
            if (!link.isEmpty())
                QCOMPARE(sandbox::kd(client.api->state().gateway.value(link.section(u'/', -1)).fils),
                         toGateway);
        }
        const QJsonArray debts = dataOf(client.get("carts"))["debts"].toArray();
        // A debt with nothing left due leaves the list, so an empty list has to stand for no
        // payments.
        QCOMPARE(testing::ids(debts.isEmpty() ? QJsonArray() : debts[0]["payments"].toArray()), stillDue);
    }

    // A friends coupon whose places are not all taken holds its discount back until the student
    // withdraws from it and pays the discount; the place is free again after that.
    void aFriendsCouponWaitsUntilWithdrawn() {
        SandboxClient client;
        QVERIFY(prepare(client, "student", {"+Course:101"}));
        QJsonObject body = order();
        // 603 is the coupon whose code is KUFRIENDS, as the lookups below show: this order raises
        // its count from 1 to 2.
        body.insert("coupon_id", "603");
        const sandbox::Reply placed = client.post("order/create", body);
        QCOMPARE(readError<models::cart::Order>(placed), QString());
        QCOMPARE(dataOf(placed)["is_friend_coupon"].toInt(), 1);
        client.api->state().endGatewayPayment(dataOf(placed)["payment_link"].toString().section(u'/', -1),
                                              true);
        const int orderId = dataOf(placed)["order_ids"][0].toInt();
        // A lambda because the coupon changes during the test; a call asks the server again.
        const auto friends = [&] {
            return client.get("coupon/check_by_code?code=KUFRIENDS&installment_option_id=11").json()["data"];
        };
        QCOMPARE(friends()["registered_count"].toInt(), 2);
        QCOMPARE(friends()["students"][1]["first_name"].toString(), QStringLiteral("Noura"));

        // The discount to pay back is 4.000: 1.000 comes from the wallet and the other 3.000 goes
        // to the gateway.
        const QJsonObject withdraw{{"order_id", orderId}, {"balance", "1.000"}, {"method", "myfatoora"}};
        const sandbox::Reply paid = client.post("order/withdraw_friend_coupon", withdraw);
        QVERIFY(paid.json()["success"].toBool());
        QCOMPARE(readError<PaymentLink>(paid), QString());
        const QString link = dataOf(paid)["payment_link"].toString();
        QCOMPARE(sandbox::kd(client.api->state().gateway.value(link.section(u'/', -1)).fils),
                 QStringLiteral("3.000"));
        QCOMPARE(friends()["registered_count"].toInt(), 1);
        // The same request a second time is refused, as the order no longer holds a place.
        QCOMPARE(client.post("order/withdraw_friend_coupon", withdraw).json()["success"].toBool(), false);
    }

    // A created friends coupon is the student's own list's and anyone's code: the checkout takes it,
    // and an order with it waits for the friends.
    void aCreatedFriendsCouponIsSharedByItsCode() {
        SandboxClient client;
        QVERIFY(prepare(client, "student", {"+Course:101"}));
        const sandbox::Reply created = client.get("coupon/create_friends_coupon");
        QCOMPARE(readError<models::FriendsCoupons>(created), QString());
        const QString code = dataOf(created)["code"].toString();
        QCOMPARE(code.size(), 9);
        QCOMPARE(dataOf(created)["students_number"].toString(), QStringLiteral("3"));
        QCOMPARE(dataOf(created)["students_left"].toInt(), 3);
        // This GET makes a coupon, so a second call must yield a different code, while the first
        // coupon has to stay usable for the rest of the test.
        QVERIFY(client.get("coupon/create_friends_coupon").json()["data"]["code"].toString() != code);
        const QStringList mine =
            texts(client.get("user/my_coupons?with_friend_coupon=1&installment_option_id=11")
                      .json()["data"]
                      .toArray(),
                  "code");
        QVERIFY(mine.contains(code));
        QVERIFY(!texts(client.get("user/my_coupons?with_friend_coupon=0&installment_option_id=11")
                           .json()["data"]
                           .toArray(),
                       "code")
                     .contains(code));
        const sandbox::Reply checked =
            client.get(QStringLiteral("coupon/check_by_code?code=%1&installment_option_id=11").arg(code));
        QCOMPARE(checked.status, 200);
        QCOMPARE(dataOf(checked)["amount"].toString(), QStringLiteral("4.000"));
        QJsonObject body = order();
        // The id comes as a number and goes back as a text, the form the other orders here use for
        // coupon_id.
        body.insert("coupon_id", QString::number(dataOf(created)["id"].toInt()));
        const sandbox::Reply placed = client.post("order/create", body);
        QVERIFY2(placed.json()["success"].toBool(), qPrintable(placed.json()["message"].toString()));
        QCOMPARE(dataOf(placed)["is_friend_coupon"].toInt(), 1);

        client.becomeGuest();
        QCOMPARE(client.get("coupon/create_friends_coupon").status, 401);
    }

    void refunds() {
        SandboxClient client;
        QVERIFY(prepare(client, "student", {"+Course:101"}));
        // With check_only 1 the server answers what a refund would give; 0 carries it out.
        const auto refund = [&](int orderId, int checkOnly) {
            return client.post("order/refund", {{"order_id", orderId}, {"check_only", checkOnly}});
        };
        // The seeded order still has instalments due; an unknown one is nobody's.
        QCOMPARE(refund(3107, 1).json()["success"].toBool(), false);
        QCOMPARE(refund(4444, 1).json()["success"].toBool(), false);

        const QJsonObject placed = dataOf(client.post("order/create", order()));
        // The course is bought when the payment ends, so the order is paid before its refund is
        // asked for.
        client.api->state().endGatewayPayment(placed["payment_link"].toString().section(u'/', -1), true);
        const int orderId = placed["order_ids"][0].toInt();
        const sandbox::Reply check = refund(orderId, 1);
        QVERIFY(check.json()["success"].toBool());
        // The student paid 59.200, but 25.000 of that settled the earlier debt; the refund covers
        // this order's own 34.200. The reply spells the key "refuneded_amount", and it has to be
        // read that way.
        QCOMPARE(dataOf(check)["refuneded_amount"].toString(), QStringLiteral("34.200"));
        QCOMPARE(dataOf(check)["status"].toInt(), 1);
        QCOMPARE(cartStep(client, "+Course:101").status, 431); // a check changes nothing

        const sandbox::Reply done = refund(orderId, 0);
        QVERIFY(done.json()["success"].toBool());
        QVERIFY(!done.json()["message"].toString().isEmpty());
        QCOMPARE(testing::ids(dataOf(done)["package_courses_ids"].toArray()), QList<int>{101});
        // 12.500 + 34.200 = 46.700: the money goes to the wallet even though it was paid at the
        // gateway.
        QCOMPARE(client.get("user/my_wallet").json()["data"].toString(), QStringLiteral("46.700"));
        // The course can be added again, so the refund took away the ownership that gave 431
        // above. A second refund of the same order is refused.
        QVERIFY(cartStep(client, "+Course:101").json()["success"].toBool());
        QCOMPARE(refund(orderId, 0).json()["success"].toBool(), false);
    }

    // Each request the cart page and the checkout send is a row of the route table, and its reply
    // reads with the client's reader in both languages.
    void repliesReadInBothLanguages_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        // Names an entry of the table in repliesReadInBothLanguages(), or is empty when the reply
        // has no record to read. `route` is the path without its query.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("route");
        // The two carts complement each other: `everything` fills the courses, terms and lectures,
        // while `addOns` leaves out course 101 so that its service and attendance come as rows of
        // their own.
        const QStringList everything{"+Package:501", "+SubCourse:201", "+SubAttendance:201",
                                     "+ClassCourse:406"};
        const QStringList addOns{"+SubCourse:301", "+Attendance:101", "+ClassCourse:401"};
        QTest::newRow("a guest's cart") << "guest" << everything << QByteArray("GET")
                                        << "carts?second_category_id=11" << QJsonObject() << "CartModel"
                                        << "carts";
        QTest::newRow("a student's cart")
            << "student" << addOns << QByteArray("GET") << "carts" << QJsonObject() << "CartModel"
            << "carts";
        QTest::newRow("a guest's plan") << "guest" << everything << QByteArray("GET")
                                        << "installments?installment_option_id=13&second_category_id=11"
                                        << QJsonObject() << "Installments"
                                        << "installments";
        QTest::newRow("a student's plan")
            << "student" << addOns << QByteArray("GET") << "installments" << QJsonObject() << "Installments"
            << "installments";
        QTest::newRow("wallet") << "student" << QStringList{} << QByteArray("GET") << "user/my_wallet"
                                << QJsonObject() << "WalletText"
                                << "user/my_wallet";
        QTest::newRow("coins") << "student" << QStringList{} << QByteArray("GET") << "user/my_coins"
                               << QJsonObject() << "Mycoins"
                               << "user/my_coins";
        QTest::newRow("coupons") << "student" << QStringList{} << QByteArray("GET")
                                 << "user/my_coupons?with_friend_coupon=1&installment_option_id=11"
                                 << QJsonObject() << "CouponList"
                                 << "user/my_coupons";
        QTest::newRow("coupon check")
            << "student" << QStringList{"+Course:101"} << QByteArray("GET")
            << "coupon/check_by_code?code=KUFRIENDS&installment_option_id=11" << QJsonObject() << "MyCoupons"
            << "coupon/check_by_code";
        QTest::newRow("friends coupon") << "student" << QStringList{} << QByteArray("GET")
                                        << "coupon/create_friends_coupon" << QJsonObject() << "FriendsCoupons"
                                        << "coupon/create_friends_coupon";
        QTest::newRow("order") << "student" << everything << QByteArray("POST") << "order/create" << order()
                               << "Order"
                               << "order/create";
        QTest::newRow("instalments") << "student" << QStringList{} << QByteArray("POST")
                                     << "order/installment_pay"
                                     << QJsonObject{{"balance", "0.00"},
                                                    {"method", "myfatoora"},
                                                    {"payment_ids[0]", "9101"}}
                                     << "PaymentLink"
                                     << "order/installment_pay";
        QTest::newRow("clearing the cart") << "guest" << everything << QByteArray("POST") << "cart/remove"
                                           << QJsonObject{{"type", "All"}, {"id", 0}} << ""
                                           << "cart/remove";
    }
    void repliesReadInBothLanguages() {
        QFETCH(QString, who);
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QString, reader);
        QFETCH(QString, route);
        using Reader = QString (*)(const sandbox::Reply&);
        // A data row can't hold a type, so a name picks the matching instance of readError(). A
        // name that isn't listed gives a null function pointer, and calling it crashes: a new
        // reader needs its entry here too.
        static const QHash<QString, Reader> readers{{"CartModel", &readError<models::cart::CartModel>},
                                                    {"Installments", &readError<models::Installments>},
                                                    {"WalletText", &readError<WalletText>},
                                                    {"Mycoins", &readError<models::Mycoins>},
                                                    {"CouponList", &readError<CouponList>},
                                                    {"MyCoupons", &readError<models::my_coupons::MyCoupons>},
                                                    {"FriendsCoupons", &readError<models::FriendsCoupons>},
                                                    {"Order", &readError<models::cart::Order>},
                                                    {"PaymentLink", &readError<PaymentLink>}};
        for (const QByteArray& locale : {QByteArray("en"), QByteArray("ar")}) {
            // A new client for each language, because requests such as the order and the
            // instalments change the state: 9101 can't be paid a second time, so a shared client
            // would fail in the second round.
            SandboxClient client;
            client.locale = locale;
            QVERIFY(prepare(client, who, steps));
            const sandbox::Reply reply = client.call(method, path, body);
            QCOMPARE(reply.status, 200);
            QVERIFY2(reply.json()["success"].toBool(), qPrintable(reply.json()["message"].toString()));
            // The reply and the sandbox's own log of requests both have to name the row of the
            // route table that answered.
            QCOMPARE(reply.route, route);
            const QString problem = reader.isEmpty() ? QString() : readers.value(reader)(reply);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QCOMPARE(client.api->requests().last()["route"].toString(), route);
        }
    }
};

QTEST_GUILESS_MAIN(SandboxCheckout)
#include "tst_sandbox_checkout.moc"
