// The checkout page against a scripted server: its opening (a clean coupon, the loads in order, a
// failed load with its retry), the coupon's states (applied, refused, removed, changed), the locked
// friends-coupon order, and Pay Now through the terms to one order however often it is pressed.
#include "checkout_pages_fixture.h"

#include "engine/async/final_step.h"
#include "engine/overlay/overlays.h"
#include "pages/student/Cart/confirmation.h"
#include "services/network_service/network_service.h"
#include "widgets/app_loading.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"
#include "widgets/cart_terms_dialog_widget.h"
#include "widgets/kit_pages.h"
#include "widgets/tap_frame.h"

#include <QLineEdit>

using testing::CartFixture;
using testing::CheckoutPagesFixture;
using testing::ScriptedReply;

// Drives the real checkout page through its widgets while a scripted server answers, then checks
// the cart's state, the texts shown and the requests sent. A test builds its own fixture, signs
// in, opens the cart so that a plan is in place, scripts the replies it needs and only then opens
// the page. Most steps finish later on the event loop, so QTRY macros wait for them, and plain
// checks follow once the state is settled. Delayed replies hold a request open long enough to look
// at the page meanwhile. The metatype lets a scripted reply be a data column.
Q_DECLARE_METATYPE(testing::ScriptedReply)

namespace {

// Both conditions are needed: a failed load also ends with no load running, but it leaves Pay Now
// disabled. A null page gives false, so a wait on it fails instead of crashing.
bool loaded(Confirmation* page) {
    return page && !page->loadsRunning() && page->payButton()->isEnabled();
}

// Types `code` into the coupon field as a person does.
void typeCode(Confirmation* page, const QString& code) {
    // The keys arrive one by one, so the check that starts at nine characters runs as it would for
    // a person. The field is not cleared first.
    page->couponField()->setFocus();
    QTest::keyClicks(page->couponField(), code);
}

// Searches whatever page is on top now and gives null when the terms are not showing. Call it
// again after each step rather than keeping the pointer, since the dialog goes away after Agree.
CartTermsDialogWidget* termsDialog() {
    QWidget* top = engine::navigator().currentPage();
    return top ? top->findChild<CartTermsDialogWidget*>() : nullptr;
}

} // namespace

class ConfirmationPage : public QObject {
    Q_OBJECT

private slots:
    // What an earlier visit left is cleared; the four loads run one after the other behind their
    // placeholders, and the figures come from the plan and the argument.
    void theOpeningStartsCleanAndLoadsInOrder() {
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        // Leftovers of an applied coupon and a used balance, each different from its cleared
        // value, so the checks below cannot pass by chance. `showBalance` is the one that must
        // survive the opening.
        f.cart->couponId = QStringLiteral("15");
        f.cart->couponUse = QStringLiteral("3.20");
        f.cart->balanceUse = QStringLiteral("5");
        f.cart->isApplied = true;
        f.cart->couponController = QStringLiteral("OLDCODE12");
        f.cart->showBalance = true;
        // The delay on the second load holds the chain in the middle, which gives the test time to
        // see the placeholders and the disabled button.
        f.server.on(
            QStringLiteral("user/my_coins"),
            ScriptedReply::json(200, CartFixture::envelope("{\"coins\":120,\"coin_to_dinar\":\"0.1\"}"))
                .delayedBy(std::chrono::milliseconds(300)));
        // Counted after the cart was opened, so that the cart's own requests stay out of the list
        // compared below.
        qsizetype seen = f.server.requests().size();
        auto* page = f.openRoute<Confirmation>(QStringLiteral("/Confirmation"), QStringLiteral("50.000"));
        QVERIFY(page);
        QTRY_VERIFY(f.cart->coinsLoading.value());
        QVERIFY(!page->payButton()->isEnabled());
        QVERIFY(page->findChild<AppLoading*>());
        // Checked while the coins are still on their way: the clearing must not wait for the loads
        // to end.
        QCOMPARE(f.cart->couponId.value(), QStringLiteral("0"));
        QCOMPARE(f.cart->balanceUse.value(), QStringLiteral("0.00"));
        QVERIFY(!f.cart->isApplied.value());
        QCOMPARE(page->couponField()->text(), QString());
        QTRY_VERIFY(loaded(page));
        QStringList paths = f.pathsSince(seen);
        QCOMPARE(paths.size(), 4);
        // Only the start of the terms request is compared, as its query is not the matter here. It
        // is then taken off so that the other three can be compared whole and in order.
        QVERIFY(paths.last().startsWith(u"terms?"));
        paths.removeLast();
        QCOMPARE(paths, (QStringList{"user/my_coupons?with_friend_coupon=1&installment_option_id=31",
                                     "user/my_coins", "user/my_wallet"}));
        QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "amountToPay"), QStringLiteral("50.00 KD"));
        QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "debtAmount"), QStringLiteral("10.00 KD"));
        // The amount stands between U+2066 and U+2069, the Unicode marks that isolate
        // left-to-right text, so it keeps its order inside a right-to-left label. Comparisons of
        // this button's text must include them.
        QTRY_COMPARE(page->payButton()->text(), QStringLiteral("Pay Now \u206650.00 KD\u2069"));
        QTRY_COMPARE(page->findChildren<QWidget*>(QStringLiteral("couponCard")).size(), 2);
        // The panel left open last time is open again, now with the balance.
        QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("balancePanel")));
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // A load that fails lowers every flag and says why; the retry goes on from that load.
    void aFailedLoadShowsWhyAndRetriesFromThere() {
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        // The replies are used in turn: the first answers with status 200 but an envelope built
        // with false, which must count as a failure, and the second serves the retry.
        f.server.on(
            QStringLiteral("user/my_coins"),
            QList<ScriptedReply>{ScriptedReply::json(200, CartFixture::envelope("null", false)),
                                 ScriptedReply::json(200, CartFixture::envelope(
                                                              "{\"coins\":120,\"coin_to_dinar\":\"0.1\"}"))});
        auto* page = f.openRoute<Confirmation>(QStringLiteral("/Confirmation"), QStringLiteral("50.000"));
        QTRY_VERIFY(!page->failure().isEmpty());
        QVERIFY(!page->loadsRunning());
        // The terms are the last load and were never reached, yet their flag must come down too,
        // or their placeholder would stay for good.
        QVERIFY(!f.cart->termsLoading.value());
        QVERIFY(!page->payButton()->isEnabled());
        QVERIFY(!page->findChild<AppLoading*>());
        // The loads form a chain, so a failure of the coins stops the wallet from being asked for
        // at all.
        QVERIFY(f.server.requestsTo(QStringLiteral("user/my_wallet")).isEmpty());
        auto* retry = CheckoutPagesFixture::child(page, "checkoutRetry");
        QVERIFY(retry);
        const qsizetype coupons = f.server.requestsTo(QStringLiteral("user/my_coupons")).size();
        retry->click();
        QTRY_VERIFY(loaded(page));
        QVERIFY(page->failure().isEmpty());
        // The coupons loaded before the failure are not fetched again, which shows that the retry
        // resumes at the coins and does not start over.
        QCOMPARE(f.server.requestsTo(QStringLiteral("user/my_coupons")).size(), coupons);
        QCOMPARE(f.server.requestsTo(QStringLiteral("user/my_wallet")).size(), 1);
    }

    // Apply with the server's answer: a percentage of what is left, a fixed amount, a coupon worth
    // more than the first payment (refused: no id kept), a code the server does not know.
    void applyingACoupon_data() {
        QTest::addColumn<ScriptedReply>("check");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("couponId");
        QTest::addColumn<QString>("payNow");
        QTest::addColumn<QString>("snack");
        // The percentage applies to the 50 less 10 of debts: 10 % of 40 is 4.00, and Pay Now falls
        // from 50 to 46.
        QTest::newRow("10 %") << CheckoutPagesFixture::coupon(15, "SAVE10ABC", "10", 0) << true << "4.00"
                              << "15"
                              << "46.00 KD"
                              << "";
        // A fixed amount keeps the server's text, so the value is "5.000" with three places while
        // Pay Now is written with two.
        QTest::newRow("fixed") << CheckoutPagesFixture::coupon(16, "FIVEKDXYZ", "5.000", 1) << true << "5.000"
                               << "16"
                               << "45.00 KD"
                               << "";
        // 45 is below the 50 to pay but above the 40 of the first payment, and a coupon may not
        // reduce debts. The reply itself is good; the page does the refusing and resets both value
        // and id.
        QTest::newRow("worth more than the first payment")
            << CheckoutPagesFixture::coupon(17, "BIGCOUPON", "45", 1) << false << "0.00"
            << "0"
            << "50.00 KD"
            << "The coupon value is more than the required amount";
        QTest::newRow("unknown") << ScriptedReply::json(300, "{\"success\":false,\"message\":\"Not valid\"}")
                                 << false << "0.00"
                                 << "0"
                                 << "50.00 KD"
                                 << "Not valid";
    }
    void applyingACoupon() {
        QFETCH(ScriptedReply, check);
        QFETCH(bool, applied);
        QFETCH(QString, value);
        QFETCH(QString, couponId);
        QFETCH(QString, payNow);
        QFETCH(QString, snack);
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        f.server.on(QStringLiteral("coupon/check_by_code"), check);
        auto* page = f.openRoute<Confirmation>(QStringLiteral("/Confirmation"), QStringLiteral("50.000"));
        QTRY_VERIFY(loaded(page));
        // Five characters are too few to start a check by typing, so the one request counted below
        // comes from Apply.
        typeCode(page, QStringLiteral("CODE1"));
        page->applyButton()->click();
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("coupon/check_by_code")).size(), 1);
        // Apply is off during a check, so its return marks the end of the check. Reading the
        // cart's values earlier could catch them half set.
        QTRY_VERIFY(page->applyButton()->isEnabled());
        QCOMPARE(f.cart->isApplied.value(), applied);
        QCOMPARE(f.cart->couponUse.value(), value);
        QCOMPARE(f.cart->couponId.value(), couponId);
        QTRY_COMPARE(page->payButton()->text(),
                     QStringLiteral("Pay Now \u2066") + payNow + QStringLiteral("\u2069"));
        QCOMPARE(engine::currentSnackBar(), snack);
        // An applied code locks its field, so it cannot be edited away from the coupon in force;
        // after a refusal the field stays open for another try.
        QCOMPARE(page->couponField()->isEnabled(), !applied);
        QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "couponChip"),
                     applied ? QStringLiteral("- ") + value + QStringLiteral(" KD") : QString());
        // A second Apply of an applied coupon only says so.
        if (applied) {
            page->applyButton()->click();
            QTRY_COMPARE(engine::currentSnackBar(), QStringLiteral("You already applied this coupon"));
            // The count is still one: the second press is answered from the cart's state without
            // asking the server.
            QCOMPARE(f.server.requestsTo(QStringLiteral("coupon/check_by_code")).size(), 1);
        }
    }

    // A code is asked about once: Apply after the check that typing it in full started, Apply while
    // that check runs (it is off meanwhile), or Apply again after a refusal, gives the answer held.
    void aCodeIsCheckedOnceHoweverOftenItIsAsked_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<ScriptedReply>("check");
        QTest::addColumn<bool>("applied");
        const ScriptedReply refused =
            ScriptedReply::json(300, "{\"success\":false,\"message\":\"Not valid\"}");
        QTest::newRow("typed in full, then Apply")
            << "SAVE10ABC" << CheckoutPagesFixture::coupon(15, "SAVE10ABC", "10", 0) << true;
        // Same code and answer as the row above, but slow enough for the disabled Apply button to
        // be seen.
        QTest::newRow("Apply while the typed code is checked")
            << "SAVE10ABC"
            << CheckoutPagesFixture::coupon(15, "SAVE10ABC", "10", 0)
                   .delayedBy(std::chrono::milliseconds(300))
            << true;
        // CODE1 is too short to be checked while typing, so the first Apply sends the request and
        // the second must reuse the refusal. WRONGCODE has nine characters, so there both presses
        // find an answer already held.
        QTest::newRow("refused, then Apply twice") << "CODE1" << refused << false;
        QTest::newRow("typed in full and refused, then Apply") << "WRONGCODE" << refused << false;
    }
    void aCodeIsCheckedOnceHoweverOftenItIsAsked() {
        QFETCH(QString, code);
        QFETCH(ScriptedReply, check);
        QFETCH(bool, applied);
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        const QString path = QStringLiteral("coupon/check_by_code");
        f.server.on(path, check);
        auto* page = f.openRoute<Confirmation>(QStringLiteral("/Confirmation"), QStringLiteral("50.000"));
        QTRY_VERIFY(loaded(page));
        typeCode(page, code);
        if (code.size() == 9) {
            QTRY_COMPARE(f.server.requestsTo(path).size(), 1);
            // Without a delay the check may be over before the test looks, so the disabled state
            // is only asserted for the slow reply.
            if (check.delay > std::chrono::milliseconds::zero())
                QTRY_VERIFY(!page->applyButton()->isEnabled());
            QTRY_VERIFY(page->applyButton()->isEnabled());
        }
        // A refusal is asked for twice to show that it is remembered. An applied code is pressed
        // once, because another press would only bring the "already applied" message.
        const int applies = applied ? 1 : 2;
        for (int i = 0; i < applies; ++i) {
            // Clears the message of the round before; otherwise the second round would find the
            // old "Not valid" and pass without the page having said anything.
            engine::resetOverlays();
            page->applyButton()->click();
            if (applied)
                QTRY_VERIFY(f.cart->isApplied.value());
            else
                QTRY_COMPARE(engine::currentSnackBar(), QStringLiteral("Not valid"));
            QTRY_VERIFY(page->applyButton()->isEnabled());
        }
        QCOMPARE(f.server.requestsTo(path).size(), 1);
        QCOMPARE(f.cart->couponId.value(), applied ? QStringLiteral("15") : QStringLiteral("0"));
        QTRY_COMPARE(page->payButton()->text(), QStringLiteral("Pay Now \u2066") +
                                                    (applied ? "46.00 KD" : "50.00 KD") +
                                                    QStringLiteral("\u2069"));
    }

    // A removed coupon, or a code changed after its check, sends no coupon id with the order.
    void aRemovedOrChangedCodeSendsNoCoupon_data() {
        QTest::addColumn<bool>("remove");
        // This row applies the coupon and takes it off with the cross. The other never presses
        // Apply: it only has the id that the typed check stored.
        QTest::newRow("removed") << true;
        QTest::newRow("checked, then deleted") << false;
    }
    void aRemovedOrChangedCodeSendsNoCoupon() {
        QFETCH(bool, remove);
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        f.server.on(QStringLiteral("coupon/check_by_code"),
                    CheckoutPagesFixture::coupon(16, "FIVEKDXYZ", "5", 1));
        f.server.on(
            QStringLiteral("order/create"),
            ScriptedReply::json(200, CartFixture::envelope(
                                         "{\"payment_link\":\"https://pay.example/o\",\"order_ids\":[5]}")));
        auto* page = f.openRoute<Confirmation>(QStringLiteral("/Confirmation"), QStringLiteral("50.000"));
        QTRY_VERIFY(loaded(page));
        // Nine characters are checked as they are typed.
        typeCode(page, QStringLiteral("FIVEKDXYZ"));
        QTRY_VERIFY(f.cart->isValidCoupon.value());
        if (remove) {
            page->applyButton()->click();
            QTRY_VERIFY(f.cart->isApplied.value());
            auto* cross = CheckoutPagesFixture::child(page, "removeCoupon");
            // isVisibleTo asks whether the cross would show if the page did, so the result does
            // not depend on the test window being on screen.
            QVERIFY(cross->isVisibleTo(page));
            cross->click();
            QCOMPARE(page->couponField()->text(), QString());
            QVERIFY(page->couponField()->isEnabled());
            QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "couponChip"), QString());
        } else {
            // The id is held as soon as the check succeeds, before any Apply. That is why emptying
            // the field must drop it again, or the order would carry a coupon the student deleted.
            QCOMPARE(f.cart->couponId.value(), QStringLiteral("16"));
            // The field has to end up empty: a code left in it unapplied would make Pay Now warn
            // instead of opening the terms.
            page->couponField()->selectAll();
            QTest::keyClick(page->couponField(), Qt::Key_Backspace);
        }
        page->payButton()->click();
        QTRY_VERIFY(termsDialog());
        termsDialog()->agreeButton()->click();
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("order/create")).size(), 1);
        const QJsonObject body = f.bodyOf(f.server.requestsTo(QStringLiteral("order/create")).first());
        // The key must be missing altogether; sending the cleared id "0" would not do.
        QVERIFY(!body.contains(QStringLiteral("coupon_id")));
        QTRY_COMPARE(f.opened, QStringList{"payment processing https://pay.example/o"});
    }

    // A typed code must be applied or cleared first; the warning stays until then.
    void payNowWithAnUnappliedCodeWarns() {
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        auto* page = f.openRoute<Confirmation>(QStringLiteral("/Confirmation"), QStringLiteral("50.000"));
        QTRY_VERIFY(loaded(page));
        // Three characters start no check, so the code is neither checked nor applied when Pay Now
        // is pressed.
        typeCode(page, QStringLiteral("ABC"));
        page->payButton()->click();
        QVERIFY(f.cart->couponNotApplied.value());
        QVERIFY(CheckoutPagesFixture::child<QLabel>(page, "mustApplyCoupon")->isVisibleTo(page));
        // Lets the event loop run for a moment, so that a dialog opened by a queued step would be
        // there to be caught by the two checks after it.
        QTest::qWait(20);
        QVERIFY(!termsDialog());
        QVERIFY(!engine::navigator().isOverlayOpen());
    }

    // Pay Now shows the terms; Agree places one order, however often either is pressed, and the
    // button stays disabled while it runs.
    void payNowThroughTheTermsPlacesOneOrder() {
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        f.cart->installmentOptionId = 31;
        // An empty payment link means nothing is left to pay, which the fixture records as "paid
        // free" below. The delay keeps the order running while Pay Now is pressed again.
        f.server.on(
            QStringLiteral("order/create"),
            ScriptedReply::json(200, CartFixture::envelope("{\"payment_link\":\"\",\"order_ids\":[5]}"))
                .delayedBy(std::chrono::milliseconds(200)));
        auto* page = f.openRoute<Confirmation>(QStringLiteral("/Confirmation"), QStringLiteral("50.000"));
        QTRY_VERIFY(loaded(page));
        page->payButton()->click();
        // Calls the page directly, so it is the page's own guard that has to ignore the repeat and
        // not the state of the button.
        page->payNow(); // a second press while the terms show
        QTRY_VERIFY(termsDialog());
        CartTermsDialogWidget* dialog = termsDialog();
        // The terms text is waited for before Agree is pressed, so the agreement is given with the
        // terms on show.
        QTRY_VERIFY(dialog->findChild<QWidget*>(QStringLiteral("termsText")));
        dialog->agreeButton()->click();
        QTRY_VERIFY(!termsDialog());
        QVERIFY(!page->payButton()->isEnabled());
        // The button is disabled now and a click on it would do nothing, so payNow() is called to
        // test the guard during the running order.
        page->payNow();
        // Shorter than the 200 ms of the reply, so the order is still running when the absence of
        // a second dialog is checked.
        QTest::qWait(50);
        QVERIFY(!termsDialog());
        QTRY_COMPARE(f.opened, QStringList{"paid free"});
        QCOMPARE(f.server.requestsTo(QStringLiteral("order/create")).size(), 1);
        // The whole body is compared, so an extra key such as a coupon id would fail too. Unused
        // coins and balance are sent as "0.00" and not left out.
        QCOMPARE(f.bodyOf(f.server.requestsTo(QStringLiteral("order/create")).first()),
                 QJsonObject({{"coins", "0.00"},
                              {"balance", "0.00"},
                              {"installment_option_id", 31},
                              {"method", "myfatoora"}}));
        QTRY_VERIFY(page->payButton()->isEnabled());
    }

    // The window closed while the order is on its way: "Yes" on the exit sheet, above the busy
    // overlay, is taken by the mouse and by Return; the program ends with 0, and the order's reply,
    // which comes after, opens nothing and says nothing.
    void closingWhileAnOrderIsOnItsWayEnds_data() {
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("Yes clicked") << false;
        QTest::newRow("Return") << true;
    }
    void closingWhileAnOrderIsOnItsWayEnds() {
        QFETCH(bool, byReturn);
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        QList<int> ended;
        // Replaces the hook that ends the process, so that the test survives and can read the exit
        // code it would have ended with.
        kitPages().endProcess = [&ended](int code) { ended << code; };
        // Runs when the scope is left, also when a failed check returns early. It is declared
        // after `ended` and so runs before that list is destroyed, which the hook refers to.
        // Without it the next row would start with the old hook and with replies still being
        // dropped.
        const auto restore = engine::finalStep([] {
            kitPages().endProcess = {};
            NetworkService::answerRepliesAgain();
        });
        // The reply is held back so that the exit sheet can be opened and answered while the order
        // is pending. It carries a payment link that would be opened if the reply were still
        // handled.
        f.server.on(
            QStringLiteral("order/create"),
            ScriptedReply::json(
                200, CartFixture::envelope("{\"payment_link\":\"https://pay.example/o\",\"order_ids\":[5]}"))
                .delayedBy(std::chrono::milliseconds(300)));
        auto* page = f.openRoute<Confirmation>(QStringLiteral("/Confirmation"), QStringLiteral("50.000"));
        QTRY_VERIFY(loaded(page));
        page->payButton()->click();
        QTRY_VERIFY(termsDialog());
        termsDialog()->agreeButton()->click();
        // The request must have left before the exit starts, or there would be no late reply to
        // drop.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("order/create")).size(), 1);
        QVERIFY(engine::isBusy());
        // Detached because the sheet's result comes only once it is answered, and the test itself
        // has to give that answer.
        engine::detach(nullptr, showExitSheet()); // what the window's close request runs
        QTRY_VERIFY(engine::navigator().currentPage()->findChild<AreYouSureExitBottomSheet*>());
        auto* sheet = engine::navigator().currentPage()->findChild<AreYouSureExitBottomSheet*>();
        // The key goes to the top page and not to the Yes button, so the sheet must take Return
        // without the button being focused by the test.
        if (byReturn)
            QTest::keyClick(engine::navigator().currentPage(), Qt::Key_Return);
        else
            QTest::mouseClick(sheet->yesButton(), Qt::LeftButton);
        // Comparing the whole list also shows that the process was ended once and not twice.
        QTRY_COMPARE(ended, QList<int>{0});
        // Waiting for the drop gives the checks after it their meaning: before the reply came,
        // nothing could have been opened or said anyway.
        QTRY_COMPARE(NetworkService::repliesDropped(), 1); // the order's reply has come
        QVERIFY(f.opened.isEmpty());
        QVERIFY(engine::currentSnackBar().isEmpty());
        QCOMPARE(f.server.requestsTo(QStringLiteral("order/create")).size(), 1);
    }

    // The locked friends-coupon order: no coupon and no coins; Agree pays that order.
    void aLockedOrderIsPaidWithoutACoupon() {
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        f.server.on(
            QStringLiteral("order/withdraw_friend_coupon"),
            ScriptedReply::json(200, CartFixture::envelope("{\"payment_link\":\"https://pay.example/f\"}")));
        // Goes through the page's own push function instead of the route helper, with the order's
        // id and amount. The result is detached, as it is not needed here.
        engine::detach(nullptr, Confirmation::pushLockedOrder(66, QStringLiteral("7.500")));
        auto* page = qobject_cast<Confirmation*>(engine::navigator().currentPage());
        QVERIFY(page);
        QTRY_VERIFY(loaded(page));
        // In this mode couponField() is null, so code shared by both modes has to test it before
        // use.
        QVERIFY(!page->couponField());
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("coinsRow")));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("couponList")));
        QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "amountToPay"), QStringLiteral("7.50 KD"));
        page->payButton()->click();
        QTRY_VERIFY(termsDialog());
        termsDialog()->agreeButton()->click();
        QTRY_COMPARE(f.opened, QStringList{"payment processing https://pay.example/f"});
        // The body names the existing order and has no coins, coupon or instalment option; the
        // balance is still sent, even unused.
        QCOMPARE(f.bodyOf(f.server.requestsTo(QStringLiteral("order/withdraw_friend_coupon")).first()),
                 QJsonObject({{"order_id", 66}, {"balance", "0.00"}, {"method", "myfatoora"}}));
    }

    // A card checks its coupon without applying it; with no first payment to reduce it is refused.
    void aCouponCardChecksItsCode_data() {
        QTest::addColumn<QByteArray>("firstPay");
        QTest::addColumn<bool>("checked");
        QTest::newRow("a first payment") << QByteArray("40.000") << true;
        QTest::newRow("nothing a coupon may reduce") << QByteArray("0") << false;
    }
    void aCouponCardChecksItsCode() {
        QFETCH(QByteArray, firstPay);
        QFETCH(bool, checked);
        CheckoutPagesFixture f;
        f.signInAsStudent();
        // Scripted before the cart is opened, because opening it is what loads the plan with this
        // first payment.
        f.server.on(
            QStringLiteral("installments"),
            ScriptedReply::json(200, CartFixture::envelope(CheckoutPagesFixture::checkoutPlan(firstPay))));
        f.server.on(QStringLiteral("coupon/check_by_code"),
                    CheckoutPagesFixture::coupon(15, "SAVE10ABC", "10", 0));
        f.openCartWithPlan();
        auto* page = f.openRoute<Confirmation>(QStringLiteral("/Confirmation"), QStringLiteral("50.000"));
        QTRY_VERIFY(loaded(page));
        auto* card = page->findChild<TapFrame*>(QStringLiteral("couponCard"));
        QVERIFY(card);
        // Emits the card's signal directly, which tests the page's answer to a tap and leaves the
        // mouse handling of the card out of it.
        emit card->tapped();
        if (checked) {
            QTRY_VERIFY(f.cart->isValidCoupon.value());
            // The tap fills the field with the card's code and has it checked, but Apply is still
            // left to the student.
            QCOMPARE(page->couponField()->text(), QStringLiteral("SAVE10ABC"));
            QVERIFY(!f.cart->isApplied.value());
        } else {
            QTRY_COMPARE(engine::currentSnackBar(), QStringLiteral("Invalid coupon"));
            // With a first payment of 0 a coupon has nothing to reduce, so the page refuses by
            // itself and spends no request on it.
            QVERIFY(f.server.requestsTo(QStringLiteral("coupon/check_by_code")).isEmpty());
        }
    }
};

QTEST_MAIN(ConfirmationPage)
#include "tst_confirmation_page.moc"
