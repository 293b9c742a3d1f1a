// The checkout requests of CartController against a scripted server: each one's path, body and
// outcome, the amounts as the server expects them, the coupon check's statuses, and what a payment
// opens.
#include "cart_fixture.h"
#include "checkout_pages_fixture.h"

#include "core/log_capture.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/subscriptions_controller.h"
#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"

using testing::await;
using testing::CartFixture;
using testing::CheckoutPagesFixture;
using testing::ScriptedReply;

namespace {

// The orders a payment is for, as " for #5 #6"; nothing for a payment that placed none.
QString forOrders(const models::cart::Order& paid) {
    QString text;
    // Each id brings its own leading space, so the result can be appended to an entry as it is.
    for (qint64 id : paid.orderIds)
        text += QStringLiteral(" #") + QString::number(id);
    return text.isEmpty() ? text : QStringLiteral(" for") + text;
}

// The views a checkout request may open, recorded instead of shown.
struct Opened {
    // Entries stand in the order the views were opened, and the tests compare the whole list, so
    // an extra view fails them as a missing one does.
    QStringList views;

    // The recorders keep the address of this object, so it must stay where it is, uncopied, for as
    // long as a view may open. Install it before sending the request under test.
    void install() {
        ControllerViews& v = controllerViews();
        v.paymentWebView = [this](const QString& link, const QString& title,
                                  const models::cart::Order& paid) {
            views.append(QStringLiteral("payment %1 %2").arg(title, link) + forOrders(paid));
            return new QWidget;
        };
        // The flag tells the two kinds of payment apart: an order without a link is recorded as
        // "paid free", instalments without one as "paid".
        v.paidDialog = [this](bool freeOrder, const models::cart::Order& paid) {
            views.append((freeOrder ? QStringLiteral("paid free") : QStringLiteral("paid")) +
                         forOrders(paid));
            return new QWidget;
        };
        v.sorryFriendCoupon = [this] {
            views.append(QStringLiteral("sorry"));
            return new QWidget;
        };
        // A refund without an amount is recorded with a dash, so it can't be taken for an amount
        // that is empty text.
        v.withdrawSureSheet = [this](qint64 order, const std::optional<QString>& amount,
                                     const QString& status) {
            views.append(
                QStringLiteral("refund sheet %1 %2 %3").arg(order).arg(amount.value_or("-"), status));
            return new QWidget;
        };
        v.withdrawPopUp = [this](const QString& message) {
            views.append(QStringLiteral("refund message ") + message);
            return new QWidget;
        };
    }
};

QByteArray ok(const QByteArray& data) {
    return CartFixture::envelope(data);
}

} // namespace

// The tests share one pattern: script the reply, install the recorders, set the controller's
// fields, await the request, then compare. The views are compared with a retrying macro because
// they may open after the awaited task has ended. Each test has a fixture of its own, so the
// scripted replies start afresh.
class CartCheckout : public QObject {
    Q_OBJECT

private slots:
    void theOrderSendsTheAmountsAsTheServerReadsThem_data() {
        QTest::addColumn<QString>("coins");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<QByteArray>("body");
        // Nothing applied is the string "0.00" for both amounts, and the coupon's key is left out
        // altogether.
        QTest::newRow("nothing applied")
            << "0.00"
            << "0.00"
            << "0.00"
            << QByteArray("{\"coins\":\"0.00\",\"balance\":\"0.00\",\"installment_option_id\":32,\"method\":"
                          "\"myfatoora\"}");
        // The two amounts differ in type: coins go as a string rounded to two decimals (3.456
        // becomes "3.46"), a balance above zero as a bare number that keeps one decimal (7 becomes
        // 7.0).
        QTest::newRow("coins rounded, a whole balance")
            << "3.456"
            << "7"
            << "0"
            << QByteArray("{\"coins\":\"3.46\",\"balance\":7.0,\"installment_option_id\":32,\"method\":"
                          "\"myfatoora\"}");
        // 2.675 has to round up to 2.68. As a binary double it lies slightly below the half and
        // would give 2.67, so this row holds the rounding to the decimal text.
        QTest::newRow("whole coins keep a decimal, a balance in fils")
            << "5"
            << "2.675"
            << ""
            << QByteArray("{\"coins\":\"5.0\",\"balance\":2.68,\"installment_option_id\":32,\"method\":"
                          "\"myfatoora\"}");
        // A balance below zero counts as none and falls back to the string form. The coupon id is
        // sent as a string.
        QTest::newRow("a coupon") << "1.5"
                                  << "-2"
                                  << "15"
                                  << QByteArray("{\"coins\":\"1.5\",\"balance\":\"0.00\",\"installment_"
                                                "option_id\":32,\"method\":\"myfatoora\","
                                                "\"coupon_id\":\"15\"}");
        // Text that can't be read as a number neither stops the order nor reaches the server, and
        // the unreadable coupon id is dropped.
        QTest::newRow("no number is nothing applied")
            << "x"
            << ""
            << "abc"
            << QByteArray("{\"coins\":\"0.00\",\"balance\":\"0.00\",\"installment_option_id\":32,\"method\":"
                          "\"myfatoora\"}");
    }
    void theOrderSendsTheAmountsAsTheServerReadsThem() {
        QFETCH(QString, coins);
        QFETCH(QString, balance);
        QFETCH(QString, coupon);
        QFETCH(QByteArray, body);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened opened;
        opened.install();
        f.cart->coinsUse = coins;
        f.cart->balanceUse = balance;
        f.cart->couponId = coupon;
        f.cart->installmentOptionId = 32;
        f.server.on(
            QStringLiteral("order/create"),
            ScriptedReply::json(200, ok("{\"payment_link\":\"https://pay.example/x\",\"order_ids\":[5]}")));
        await(f.cart->createOrder());
        // The body is compared byte for byte, since a comparison of parsed JSON would take 7 and
        // 7.0 for the same value. That also fixes the order of the keys.
        QCOMPARE(f.server.requestsTo(QStringLiteral("order/create")).value(0).body, body);
        QCOMPARE(f.cart->order.value().orderIds, QList<qint64>{5});
        // The link's host is not the gateway's, so the page is titled "processing". The ids come
        // from the reply.
        QTRY_COMPARE(opened.views, QStringList{"payment processing https://pay.example/x for #5"});
        QVERIFY(!engine::isBusy());
    }

    // Nothing left to pay online: the paid dialog, which a free order keeps until it leaves.
    void anOrderWithoutALinkIsPaid_data() {
        // A missing link and an empty one must lead to the same end, as either may mean that
        // nothing is left to pay.
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("no link") << QByteArray("{\"order_ids\":[5]}");
        QTest::newRow("an empty link") << QByteArray("{\"payment_link\":\"\",\"order_ids\":[5]}");
    }
    void anOrderWithoutALinkIsPaid() {
        QFETCH(QByteArray, data);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened opened;
        opened.install();
        f.server.on(QStringLiteral("order/create"), ScriptedReply::json(200, ok(data)));
        await(f.cart->createOrder());
        QTRY_COMPARE(opened.views, QStringList{"paid free for #5"});
    }

    // After a payment page closed, the wallet, the coins, the cart and the plan are read again, and
    // no more balance or coins stay applied than were just read (the server may keep some for the
    // unpaid order); the checkout pays the plan's first payment. A 50 KD first payment with 10 KD
    // of debts, at 0.1 KD a coin.
    void afterAPaymentTheAmountsAppliedAreThoseJustRead_data() {
        QTest::addColumn<QString>("balance"); // applied before
        QTest::addColumn<QString>("coins");
        QTest::addColumn<QByteArray>("wallet"); // read again
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("balanceAfter");
        QTest::addColumn<QString>("coinsAfter");
        // An empty wallet takes the balance from 12.5 to 0.00. The 40 coins are within the 120
        // held and keep their text.
        QTest::newRow("the wallet kept for the order") << "12.5"
                                                       << "40" << QByteArray("0.000") << 120 << "0.00"
                                                       << "40";
        // The balance falls to the 3.250 just read and is written with two decimals, 3.25.
        QTest::newRow("part of the wallet left") << "12.5"
                                                 << "0.00" << QByteArray("3.250") << 120 << "3.25"
                                                 << "0.00";
        // The balance of 5 fits in the wallet and stays "5", not "5.00": an amount that needs no
        // cut isn't rewritten. The coins fall from 40 to the 10 held.
        QTest::newRow("fewer coins") << "5"
                                     << "40" << QByteArray("12.500") << 10 << "5"
                                     << "10";
        QTest::newRow("no coins left") << "5"
                                       << "40" << QByteArray("12.500") << 0 << "5"
                                       << "0.00";
        // With enough of both left, the reload must change nothing, which shows that it cuts the
        // amounts and doesn't clear them.
        QTest::newRow("both still held") << "5"
                                         << "40" << QByteArray("12.500") << 120 << "5"
                                         << "40";
    }
    void afterAPaymentTheAmountsAppliedAreThoseJustRead() {
        QFETCH(QString, balance);
        QFETCH(QString, coins);
        QFETCH(QByteArray, wallet);
        QFETCH(int, held);
        QFETCH(QString, balanceAfter);
        QFETCH(QString, coinsAfter);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened opened;
        opened.install();
        // A deliberately outdated amount. The check for 50.000 at the end passes only if the
        // reload replaces it.
        f.cart->amountToPay = QStringLiteral("38.000");
        f.cart->balanceUse = balance;
        f.cart->balanceSliderValue = balance.toDouble();
        f.cart->coinsUse = coins;
        f.cart->coinsSliderValue = coins.toDouble();
        f.server.on(
            QStringLiteral("order/create"),
            ScriptedReply::json(200, ok("{\"payment_link\":\"https://pay.example/x\",\"order_ids\":[5]}")));
        // The order is placed first, so the reload starts from the state that follows a payment
        // page.
        await(f.cart->createOrder());
        // These replies are scripted after the order, so that the values read again differ from
        // those the cart started with.
        f.server.on(QStringLiteral("installments"),
                    ScriptedReply::json(200, ok(CheckoutPagesFixture::checkoutPlan())));
        f.server.on(QStringLiteral("user/my_wallet"), ScriptedReply::json(200, ok('"' + wallet + '"')));
        f.server.on(QStringLiteral("user/my_coins"),
                    ScriptedReply::json(
                        200, ok("{\"coins\":" + QByteArray::number(held) + ",\"coin_to_dinar\":\"0.1\"}")));
        // Marks where the reload's requests begin; pathsSince reports those after this count and
        // leaves out the home reloads.
        qsizetype seen = f.server.requests().size();
        await(f.cart->reloadAfterPayment());
        const QStringList paths = f.pathsSince(seen);
        // The plans are asked for the option in force, so with its query.
        QVERIFY2(testing::CartFixture::allAsked(paths,
                                                {"carts", "installments", "user/my_wallet", "user/my_coins"}),
                 qPrintable(paths.join(u' ')));
        QCOMPARE(f.cart->balanceUse.value(), balanceAfter);
        // The slider has to follow the text, or the panel would stand at an amount that is no
        // longer applied.
        QCOMPARE(f.cart->balanceSliderValue.value(), balanceAfter.toDouble());
        QCOMPARE(f.cart->coinsUse.value(), coinsAfter);
        QCOMPARE(f.cart->coinsSliderValue.value(), coinsAfter.toDouble());
        // This is the plan's whole first payment, debts included: 40 + 10. The balance and coins
        // still applied are not taken off it.
        QCOMPARE(f.cart->amountToPay.value(), QStringLiteral("50.000"));
        QCOMPARE(f.cart->totalDebts.value(), QStringLiteral("10.000"));
        // Both loading flags must be down again, including in the rows that cut an amount.
        QVERIFY(!f.cart->balanceLoading.value() && !f.cart->coinsLoading.value());
    }

    // The refusal comes with HTTP status 200 and `success` false, so the controller has to look at
    // the envelope and not at the status alone.
    void aRefusedOrderOpensNothing() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened opened;
        opened.install();
        f.server.on(QStringLiteral("order/create"),
                    ScriptedReply::json(200, CartFixture::envelope("null", false)));
        await(f.cart->createOrder());
        // There is no event to wait for when nothing should happen. The short wait runs the event
        // loop, giving a view opened by mistake the time to show up in the list.
        QTest::qWait(20);
        QVERIFY(opened.views.isEmpty());
        QVERIFY(!engine::isBusy());
    }

    void aPaymentOfInstalmentsSendsEachIdInOrder_data() {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QString>("opened");
        // The gateway is recognised whatever the case of its host name, which picks the title
        // "myfatoora". The link itself is handed on with its capitals unchanged.
        QTest::newRow("the gateway's page") << QByteArray("https://Pay.MyFatoora.com/k")
                                            << "payment myfatoora "
                                               "https://Pay.MyFatoora.com/k";
        QTest::newRow("another page") << QByteArray("https://pay.example/k")
                                      << "payment processing "
                                         "https://pay.example/k";
        // An empty link means the payment is complete. Unlike an order, it is recorded without
        // "free".
        QTest::newRow("no payment left") << QByteArray("") << "paid";
    }
    void aPaymentOfInstalmentsSendsEachIdInOrder() {
        QFETCH(QByteArray, link);
        QFETCH(QString, opened);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened views;
        views.install();
        // Here the balance goes out exactly as stored, "2.500", without the rounding that an order
        // applies.
        f.cart->balanceUse = QStringLiteral("2.500");
        f.server.on(QStringLiteral("order/installment_pay"),
                    ScriptedReply::json(200, ok("{\"payment_link\":\"" + link + "\"}")));
        await(f.cart->installmentPay({91, 92, 93}));
        // The body is form-encoded, not JSON. %5B and %5D are the brackets of payment_ids[0], [1]
        // and [2], and the index carries the order in which the ids were given.
        QCOMPARE(f.server.requestsTo(QStringLiteral("order/installment_pay")).value(0).body,
                 QByteArray("balance=2.500&method=myfatoora&payment_ids%5B0%5D=91&payment_ids%5B1%5D=92"
                            "&payment_ids%5B2%5D=93"));
        QCOMPARE(f.cart->paymentLink.value(), QString::fromUtf8(link));
        // The reply names no orders, so the entry has no " for #" part.
        QTRY_COMPARE(views.views, QStringList{opened});
    }

    void aFriendsCouponOrderIsPaidWithTheBalanceGiven() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened views;
        views.install();
        f.server.on(QStringLiteral("order/withdraw_friend_coupon"),
                    ScriptedReply::json(200, ok("{\"payment_link\":\"https://pay.example/f\"}")));
        // The balance is an argument here and is sent as the text given, without passing through
        // the controller's own balance.
        await(f.cart->withdrawFriendCoupon(66, QStringLiteral("1.250")));
        QCOMPARE(f.bodyOf(f.server.requestsTo(QStringLiteral("order/withdraw_friend_coupon")).value(0)),
                 QJsonObject({{"order_id", 66}, {"balance", "1.250"}, {"method", "myfatoora"}}));
        QTRY_COMPARE(views.views, QStringList{"payment processing https://pay.example/f"});
        // A link that is no text is an unreadable reply.
        f.server.on(QStringLiteral("order/withdraw_friend_coupon"),
                    ScriptedReply::json(200, ok("{\"payment_link\":5}")));
        // The unreadable reply doesn't throw out of the await: the failure is left as a text in
        // the controller, and the busy state is lifted.
        await(f.cart->withdrawFriendCoupon(66, QStringLiteral("0")));
        QCOMPARE(f.cart->paymentFailure.value(), QStringLiteral("Something went wrong"));
        QVERIFY(!engine::isBusy());
    }

    // The gateway's address carries the payment's token: the payment page gets it, the console
    // (the REST client's log of the reply among its lines) never does.
    void aPaymentLinkReachesItsPageAndNoConsoleLine_data() {
        // Three requests return a payment link through methods of their own, so the rule is
        // checked on each path.
        QTest::addColumn<QString>("path");
        QTest::newRow("an order") << "order/create";
        QTest::newRow("instalments") << "order/installment_pay";
        QTest::newRow("a friends-coupon order") << "order/withdraw_friend_coupon";
    }
    void aPaymentLinkReachesItsPageAndNoConsoleLine() {
        QFETCH(QString, path);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened views;
        views.install();
        // The last part is a string that occurs nowhere else, so the search below finds the token
        // even in a line that holds just a piece of the link.
        const QString link = QStringLiteral("https://pay.example/gateway/pay-TOKEN4d2f9a");
        // One reply serves the three requests: it has the link they share and the ids an order
        // needs.
        f.server.on(path, ScriptedReply::json(
                              200, ok("{\"payment_link\":\"" + link.toUtf8() + "\",\"order_ids\":[5]}")));
        // The capture starts before the request is sent, so that it holds the lines about the
        // request as well as those about the reply.
        testing::LogCapture log;
        if (path == u"order/create")
            await(f.cart->createOrder());
        else if (path == u"order/installment_pay")
            await(f.cart->installmentPay({91}));
        else
            await(f.cart->withdrawFriendCoupon(66, QStringLiteral("0")));
        // Waiting for the view first means that the lines logged on the way to it are in the
        // capture when it is searched.
        QTRY_COMPARE(views.views.size(), 1);
        QVERIFY2(views.views.first().contains(link), qPrintable(views.views.first()));
        // The masked field has to be present. Without this check an empty log would pass the loop
        // below and prove nothing.
        QVERIFY(log.anyContains(QStringLiteral("\"payment_link\":\"********\"")));
        for (const QString& line : log.lines)
            QVERIFY2(!line.contains(QStringLiteral("TOKEN4d2f9a")), qPrintable(line));
    }

    // The code is one query value whatever it holds; the option is the one chosen, or "null".
    void theCouponCheckSendsTheCodeAndTheChosenOption_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("options");
        QTest::addColumn<QString>("query");
        QTest::newRow("a plain code") << "SAVE10" << true << "code=SAVE10&installment_option_id=32";
        // The separators are part of the code typed. Sent unescaped, the & would add a second
        // installment_option_id and the # would cut off the rest of the query.
        QTest::newRow("a code with separators")
            << "A&installment_option_id=1#?" << true
            << "code=A%26installment_option_id%3D1%23%3F&installment_option_id=32";
        // The chosen id stays 32 in this row, so "null" must come from the plan's empty list of
        // options and not from a missing choice.
        QTest::newRow("plans without options")
            << "SAVE10" << false << "code=SAVE10&installment_option_id=null";
    }
    void theCouponCheckSendsTheCodeAndTheChosenOption() {
        QFETCH(QString, code);
        QFETCH(bool, options);
        QFETCH(QString, query);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        await(f.cart->getInstallments(0)); // as the cart page's opening does
        QTRY_VERIFY(!f.cart->installments.value().installmentOptions.isEmpty());
        // The options are removed after the load, because a reply still under way could bring them
        // back.
        if (!options)
            f.cart->installments = models::Installments{};
        f.cart->installmentOptionId = 32;
        f.cart->couponController = code;
        f.server.on(
            QStringLiteral("coupon/check_by_code"),
            ScriptedReply::json(200, ok("{\"id\":15,\"code\":\"SAVE10\",\"amount\":\"10\",\"is_fixed\":0}")));
        QVERIFY(await(f.cart->couponByCode()));
        // The raw target is compared, since decoded query values would hide whether the escaping
        // was right.
        const QByteArray target = f.server.requestsTo(QStringLiteral("coupon/check_by_code")).value(0).target;
        QCOMPARE(QString::fromUtf8(target.mid(target.indexOf('?') + 1)), query);
        // The server's number is kept as text, the form in which an order later sends it.
        QCOMPARE(f.cart->couponId.value(), QStringLiteral("15"));
        QCOMPARE(f.cart->selectedCoupon.value().code, QStringLiteral("SAVE10"));
        QVERIFY(!engine::isBusy());
    }

    // A second Apply while a check of the code runs (the one typing it in full started, or the first
    // Apply's) waits for that check: one request, the coupon applied once, both Applies answered.
    void aSecondApplyDuringACodeCheckSendsOneCheckAndAppliesOnce_data() {
        QTest::addColumn<bool>("typedInFull");
        QTest::newRow("the check typing started") << true;
        QTest::newRow("the first Apply's check") << false;
    }
    void aSecondApplyDuringACodeCheckSendsOneCheckAndAppliesOnce() {
        QFETCH(bool, typedInFull);
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        // The checkout is reset to the plan's first payment and loaded before any coupon is tried,
        // so the discount has figures to work on.
        QVERIFY(f.cart->resetCheckout(QStringLiteral("50.000")));
        await(f.cart->loadCheckout());
        QVERIFY(f.cart->checkoutLoad.state.value().isLoaded());
        const QString path = QStringLiteral("coupon/check_by_code");
        // The delay of 300 ms keeps the first check open long enough for the second Apply to
        // arrive during it.
        f.server.on(
            path,
            CheckoutPagesFixture::coupon(15, "SAVE10ABC", "10", 0).delayedBy(std::chrono::milliseconds(300)));
        int applied = 0;
        // Counts the changes to true, so a coupon applied, withdrawn and applied again would show
        // as 2. The notifier has to be kept in a variable: destroying it ends the notifications.
        const QPropertyNotifier counting = f.cart->isApplied.addNotifier([&] {
            if (f.cart->isApplied.value())
                ++applied;
        });
        QList<bool> answers;
        const auto apply = [&] {
            // The coroutine gets the controller and the list as parameters, which are copied into
            // its frame. Captures would belong to the temporary lambda, which is gone before the
            // task resumes.
            engine::detach(nullptr,
                           [](std::shared_ptr<CartController> cart, QList<bool>* into) -> QCoro::Task<> {
                               auto applying = cart->applyCoupon();
                               const bool taken = co_await applying;
                               into->append(taken);
                           }(f.cart, &answers));
        };
        // typeCoupon with the full code starts a check by itself, while setting the text leaves
        // that to the Apply below.
        if (typedInFull)
            f.cart->typeCoupon(QStringLiteral("SAVE10ABC"));
        else
            f.cart->couponController = QStringLiteral("SAVE10ABC");
        if (!typedInFull)
            apply();
        // The second Apply waits until the server has seen the first request, so it surely falls
        // within the delay and doesn't race the start of the check.
        QTRY_COMPARE(f.server.requestsTo(path).size(), 1);
        QVERIFY(f.cart->isCheckingCoupon());
        apply();
        // With the code typed there is a single Apply to answer; otherwise the first one's answer
        // counts too.
        QTRY_COMPARE(answers.size(), typedInFull ? 1 : 2);
        // Every answer must be true: the Apply that waited reports the outcome of the check it
        // waited for.
        QCOMPARE(answers, QList<bool>(answers.size(), true));
        QCOMPARE(f.server.requestsTo(path).size(), 1);
        QCOMPARE(applied, 1);
        QVERIFY(f.cart->isApplied.value());
        QCOMPARE(f.cart->couponId.value(), QStringLiteral("15"));
        // 10% of the 40 KD that a coupon may reduce, not of the whole 50 KD, which would give
        // 5.00.
        QCOMPARE(f.cart->couponUse.value(), QStringLiteral("4.00"));
        // The second Apply must not complain that a check is running or that the coupon is already
        // applied.
        QVERIFY(engine::currentSnackBar().isEmpty());
        QTRY_VERIFY(!f.cart->isCheckingCoupon() && !f.cart->isApplyingCoupon());
    }

    void theCouponCheckAnswersEachStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QStringList>("views");
        // Status 300 carries a message for the user, which goes to the snack bar and not into the
        // failure text.
        QTest::newRow("an unknown code")
            << 300 << QByteArray("{\"success\":false,\"message\":\"Expired\"}") << ""
            << "Expired" << QStringList{};
        // Status 426 opens a view of its own and leaves both texts empty.
        QTest::newRow("a friends coupon just used") << 426 << QByteArray("{}") << ""
                                                    << "" << QStringList{"sorry"};
        // A server error with an unreadable body leaves the failure and the snack bar empty at
        // this level, and opens no view.
        QTest::newRow("a server error") << 500 << QByteArray("oops") << ""
                                        << "" << QStringList{};
        QTest::newRow("another success status")
            << 204 << QByteArray("{}") << "Something went wrong" // no body comes with it: an unreadable reply
            << "" << QStringList{};
        // The message is a number, so the snack bar can't show it, and the reply counts as
        // unreadable.
        QTest::newRow("an unknown code without its message")
            << 300 << QByteArray("{\"message\":3}") << "Something went wrong"
            << "" << QStringList{};
    }
    void theCouponCheckAnswersEachStatus() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        QFETCH(QString, snack);
        QFETCH(QStringList, views);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened opened;
        opened.install();
        f.cart->couponController = QStringLiteral("X");
        f.server.on(QStringLiteral("coupon/check_by_code"), ScriptedReply::json(status, body));
        // An old failure is planted, so the rows that expect an empty text prove that the check
        // clears it.
        f.cart->couponFailure = QStringLiteral("stale");
        QVERIFY(!await(f.cart->couponByCode()));
        QCOMPARE(f.cart->couponFailure.value(), failure);
        QTRY_COMPARE(opened.views, views);
        QCOMPARE(engine::currentSnackBar(), snack);
        // The id still has its "nothing applied" value, so an order placed now would leave the
        // coupon out.
        QCOMPARE(f.cart->couponId.value(), QStringLiteral("0.00"));
        QVERIFY(!engine::isBusy());
    }

    void theBalanceCoinsAndCouponsAreKeptAsSent() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        await(f.cart->getInstallments(0)); // as the cart page's opening does
        QTRY_VERIFY(!f.cart->installments.value().installmentOptions.isEmpty());
        // The leading zero shows whether the balance is kept as text: parsing it and writing it
        // again would lose the zero.
        f.server.on(QStringLiteral("user/my_wallet"), ScriptedReply::json(200, ok("\"012.500\"")));
        // The reply has no rate, and the controller must then hold "0.0", so code that divides by
        // the rate has to expect zero.
        f.server.on(QStringLiteral("user/my_coins"), ScriptedReply::json(200, ok("{\"coins\":40}")));
        f.server.on(QStringLiteral("user/my_coupons"),
                    ScriptedReply::json(
                        200, ok("[{\"id\":1,\"code\":\"A\"},{\"id\":2,\"code\":\"B\",\"for_friends\":1}]")));
        await(f.cart->getMyBalance());
        await(f.cart->getMyCoins());
        await(f.cart->getMyCoupons(1));
        QCOMPARE(f.cart->walletBalance.value(), QStringLiteral("012.500"));
        QCOMPARE(f.cart->myCoins.value().coins, 40);
        QCOMPARE(f.cart->myCoins.value().coinToDinar, QStringLiteral("0.0"));
        QCOMPARE(f.cart->coupons.value().size(), 2);
        // The argument 1 goes out as with_friend_coupon, and the option is the 31 that the plan
        // loaded above has selected.
        QCOMPARE(
            f.server.requestsTo(QStringLiteral("user/my_coupons")).value(0).queryValue("with_friend_coupon"),
            QStringLiteral("1"));
        QCOMPARE(f.server.requestsTo(QStringLiteral("user/my_coupons"))
                     .value(0)
                     .queryValue("installment_option_id"),
                 QStringLiteral("31"));
        // A refusal empties the coupons; a balance that is no text is an unreadable reply.
        f.server.on(QStringLiteral("user/my_coupons"),
                    ScriptedReply::json(200, CartFixture::envelope("[]", false)));
        await(f.cart->getMyCoupons(0));
        QVERIFY(f.cart->coupons.value().isEmpty());
        f.server.on(QStringLiteral("user/my_wallet"), ScriptedReply::json(200, ok("12.5")));
        // This failure does reach the caller as an exception. The balance read earlier stays in
        // place, as the next line checks.
        QVERIFY_THROWS_EXCEPTION(std::exception, await(f.cart->getMyBalance()));
        QCOMPARE(f.cart->walletBalance.value(), QStringLiteral("012.500"));
    }

    // A check asks what a refund would give and hands it to the confirmation, in place of the order's
    // menu; the refund itself says what happened and takes a refunded package's courses away.
    void aRefundIsCheckedThenCarriedOut() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened opened;
        opened.install();
        const auto subscriptions = registerOrKeep<SubscriptionsController>();
        // Two courses are held, 3 and 8, and the refund's reply names 8 alone, so the test sees
        // both the removal and what has to survive it.
        models::subscriptions::SubscriptionsModel held;
        models::search::Course kept;
        kept.id = 3;
        models::search::Course refunded;
        refunded.id = 8;
        held.courses = QList<models::search::Course>{kept, refunded};
        subscriptions->subscriptions = held;
        bool menuClosed = false;
        engine::detach(nullptr, [&]() -> QCoro::Task<> {
            auto menu = engine::navigator().showBottomSheet([] { return new QWidget; });
            co_await menu;
            menuClosed = true;
        }());
        // The replies are used up in order, the first for the check and the second for the refund.
        // The amount's key is spelt as the controller reads it, which the 12.000 in the sheet's
        // entry confirms.
        f.server.on(QStringLiteral("order/refund"),
                    {ScriptedReply::json(200, ok("{\"refuneded_amount\":\"12.000\",\"status\":2}")),
                     ScriptedReply::json(200, CartFixture::envelope("{\"package_courses_ids\":[8]}"))});
        await(f.cart->refundOrder(66, 1));
        QTRY_VERIFY(menuClosed);
        // The order, the amount and the status reach the sheet; the status, a number in the reply,
        // arrives as text.
        QTRY_COMPARE(opened.views, QStringList{"refund sheet 66 12.000 2"});
        // Closes the confirmation before the refund is carried out, leaving no sheet from the
        // check on the navigator.
        engine::navigator().back();
        await(f.cart->refundOrder(66, 0));
        QTRY_COMPARE(opened.views.size(), 2);
        // The "m" is the message of the fixture's envelope, so the text shown is the server's own.
        QCOMPARE(opened.views.last(), QStringLiteral("refund message m"));
        const auto courses = subscriptions->subscriptions.value().courses.value();
        QCOMPARE(courses.size(), 1);
        QCOMPARE(courses.first().id, 3);
        const QList<testing::RecordedRequest> sent = f.server.requestsTo(QStringLiteral("order/refund"));
        // Both steps use the same path and differ only in check_only. Mixing up the flag would
        // carry out a refund where a question was meant.
        QCOMPARE(f.bodyOf(sent.value(0)), QJsonObject({{"order_id", 66}, {"check_only", 1}}));
        QCOMPARE(f.bodyOf(sent.value(1)), QJsonObject({{"order_id", 66}, {"check_only", 0}}));
        // A refund changes what the student owns, so the home data must be asked for again. That
        // request isn't awaited by refundOrder's caller, hence the retry.
        QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("home")).isEmpty());
    }

    // The terms the checkout's dialog shows are those of the chosen levels.
    void theTermsAreThoseOfTheChosenLevels_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("loaded") << ok("\"<p>Refunds within 14 days</p>\"") << "<p>Refunds within 14 days</p>"
                                << true;
        // A refusal and a reply of the wrong type end alike: the earlier text stays and the flag
        // says it was not loaded. The flag is thus what tells old terms from new ones.
        QTest::newRow("refused") << CartFixture::envelope("null", false) << "<p>Earlier</p>" << false;
        QTest::newRow("not a text") << ok("{\"html\":1}") << "<p>Earlier</p>" << false;
    }
    void theTermsAreThoseOfTheChosenLevels() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        QFETCH(bool, loaded);
        CartFixture f;
        f.signInAsStudent();
        // The chosen levels are shared data outside the controller and have to be set before the
        // request, which reads them. The second level, 11, isn't set in this test.
        sectionData.id = 3;
        subjectData.id = 21;
        const auto drawer = registerOrKeep<MyDrawerController>();
        drawer->termsText = QStringLiteral("<p>Earlier</p>");
        f.server.on(QStringLiteral("terms"), ScriptedReply::json(200, reply));
        await(drawer->terms());
        QCOMPARE(drawer->termsText.value(), text);
        QCOMPARE(drawer->termsLoaded.value(), loaded);
        const testing::RecordedRequest sent = f.server.requestsTo(QStringLiteral("terms")).value(0);
        QCOMPARE(sent.queryValue(QStringLiteral("first_category_id")), QStringLiteral("3"));
        QCOMPARE(sent.queryValue(QStringLiteral("second_category_id")), QStringLiteral("11"));
        QCOMPARE(sent.queryValue(QStringLiteral("third_category_id")), QStringLiteral("21"));
    }

    void aRefusedRefundSaysSoOnlyWhenCarriedOut_data() {
        QTest::addColumn<int>("checkOnly");
        QTest::addColumn<QStringList>("views");
        // A refused check opens nothing, while a refused refund has to show the server's message,
        // since the user had asked for it to be carried out.
        QTest::newRow("check") << 1 << QStringList{};
        QTest::newRow("refund") << 0 << QStringList{"refund message m"};
    }
    void aRefusedRefundSaysSoOnlyWhenCarriedOut() {
        QFETCH(int, checkOnly);
        QFETCH(QStringList, views);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        Opened opened;
        opened.install();
        f.server.on(QStringLiteral("order/refund"),
                    ScriptedReply::json(200, CartFixture::envelope("null", false)));
        await(f.cart->refundOrder(66, checkOnly));
        // The check's row expects no view, so there is nothing to wait for; the pause lets one
        // opened by mistake be recorded before the comparison.
        QTest::qWait(20);
        QCOMPARE(opened.views, views);
        QVERIFY(!engine::isBusy());
    }
};

// The main function made here creates the application object the tests' widgets need. The moc
// output is included after it because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(CartCheckout)
#include "tst_cart_checkout.moc"
