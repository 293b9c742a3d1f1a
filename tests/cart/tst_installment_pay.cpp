// The due-instalment payment page: it starts from its own figures whatever a checkout left, caps
// the balance at what is due, shows what is left to pay, pays the chosen payments once, and says
// why when its loads or its arguments fail.
#include "checkout_pages_fixture.h"

#include "pages/student/Cart/installment_pay.h"
#include "pages/student/Cart/use_balance_widget.h"
#include "widgets/tap_frame.h"

#include <QLineEdit>
#include <QSlider>

using testing::CartFixture;
using testing::CheckoutPagesFixture;
using testing::ScriptedReply;

namespace {

// Packs the route's arguments in the shape the page takes them: the amount due first, then the
// payment ids as one nested list. arguments(12.5, {91, 92}) therefore has two entries, not three.
QVariant arguments(const QVariant& due, const QVariantList& ids) {
    return QVariantList{due, QVariant(ids)};
}

} // namespace

class InstallmentPayPage : public QObject {
    Q_OBJECT

private slots:
    // A checkout's coupon, coins, debts and sliders count for nothing here; the balance is capped
    // at the amount due, and the rows follow it.
    void itStartsFromItsOwnFigures() {
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        // The figures compared after the opening start out different from what is expected there,
        // so one that the page left alone fails its own comparison.
        f.cart->couponId = QStringLiteral("15");
        f.cart->couponUse = QStringLiteral("3.20");
        f.cart->coinsUse = QStringLiteral("30");
        f.cart->balanceUse = QStringLiteral("9");
        f.cart->totalDebts = QStringLiteral("40");
        f.cart->balanceSliderValue = 9.0;
        f.cart->coinsSliderValue = 30.0;
        f.cart->couponController = QStringLiteral("SPRING24X");
        f.cart->totalNoDebts = QStringLiteral("75");
        f.cart->amountToPay = QStringLiteral("115");
        f.cart->showBalance = false;
        // A wallet far above the amount due makes the cap visible: of 100.000 held, 12.50 can be
        // used.
        f.server.on(QStringLiteral("user/my_wallet"),
                    ScriptedReply::json(200, CartFixture::envelope("\"100.000\"")));
        auto* page =
            f.openRoute<InstallmentPay>(QStringLiteral("/InstallmentPay"), arguments(12.5, {91, 92}));
        QVERIFY(page);
        // These comparisons don't wait: the reset has to be done by the time openRoute returns.
        // They compare text, so "0" and "0.00" are different results.
        QCOMPARE(f.cart->couponId.value(), QStringLiteral("0"));
        QCOMPARE(f.cart->coinsUse.value(), QStringLiteral("0.00"));
        QCOMPARE(f.cart->balanceUse.value(), QStringLiteral("0.00"));
        QCOMPARE(f.cart->totalDebts.value(), QStringLiteral("0"));
        QCOMPARE(f.cart->balanceSliderValue.value(), 0.0);
        QCOMPARE(f.cart->coinsSliderValue.value(), 0.0);
        QCOMPARE(f.cart->couponUse.value(), QStringLiteral("0.00"));
        QCOMPARE(f.cart->couponController.value(), QString());
        QCOMPARE(f.cart->totalNoDebts.value(), QStringLiteral("0"));
        QCOMPARE(f.cart->amountToPay.value(), QStringLiteral("12.500"));
        QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "amountDue"), QStringLiteral("12.50 KD"));
        QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "payNowAmount"), QStringLiteral("12.50 KD"));
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("user/my_coins")).size(), 1);
        QTRY_VERIFY(!f.cart->balanceLoading.value());
        QCOMPARE(f.server.requestsTo(QStringLiteral("user/my_wallet")).size(), 1);
        emit page->findChild<TapFrame*>(QStringLiteral("balanceRow"))->tapped();
        QTRY_VERIFY(page->findChild<UseBalanceWidget*>());
        auto* panel = page->findChild<UseBalanceWidget*>();
        QCOMPARE(panel->balanceMax().fixed2(), QStringLiteral("12.50"));
        // The slider counts hundredths, so 12.50 becomes 1250 steps.
        QCOMPARE(panel->slider()->maximum(), 1250);
        panel->type(QStringLiteral("5.25"));
        QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "balanceChip"), QStringLiteral("- 5.25 KD"));
        QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "payNowAmount"), QStringLiteral("7.25 KD"));
        // 50 is within the wallet but over the amount due. The field has to read 12.50 as soon as
        // type() returns, and 12.50 - 12.50 leaves 0.00 to pay.
        panel->type(QStringLiteral("50"));
        QCOMPARE(panel->field()->text(), QStringLiteral("12.50"));
        QTRY_COMPARE(CheckoutPagesFixture::textOf(page, "payNowAmount"), QStringLiteral("0.00 KD"));
        // The row closes again, and the coins panel stays closed.
        emit page->findChild<TapFrame*>(QStringLiteral("balanceRow"))->tapped();
        QTRY_VERIFY(!page->findChild<UseBalanceWidget*>());
        QVERIFY(!f.cart->showCoins.value());
    }

    // The payment goes once with the ids in order and the balance chosen; the button waits for it.
    void proceedingPaysTheChosenPaymentsOnce() {
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        // The delay keeps the payment under way while the second click and the direct call to
        // pay() are made.
        f.server.on(QStringLiteral("order/installment_pay"),
                    ScriptedReply::json(200, CartFixture::envelope("{\"payment_link\":\"\"}"))
                        .delayedBy(std::chrono::milliseconds(200)));
        auto* page =
            f.openRoute<InstallmentPay>(QStringLiteral("/InstallmentPay"), arguments(12.5, {91, 92}));
        QTRY_VERIFY(!f.cart->balanceLoading.value());
        // Set straight on the cart, past the panel; the request carries the text as it stands, 2.5
        // and not 2.50.
        f.cart->balanceUse = QStringLiteral("2.5");
        page->proceedButton()->click();
        QTRY_VERIFY(!page->proceedButton()->isEnabled());
        // A disabled button ignores click(), so this tests the button alone. The direct pay() on
        // the next line goes round it and needs the page's own guard against a second payment.
        page->proceedButton()->click();
        engine::detach(page, page->pay());
        QTRY_COMPARE(f.opened, QStringList{"paid"});
        QCOMPARE(f.server.requestsTo(QStringLiteral("order/installment_pay")).size(), 1);
        // The ids go out as indexed form fields: %5B0%5D is an encoded [0], so 91 sits at index 0
        // and 92 at 1.
        QCOMPARE(f.server.requestsTo(QStringLiteral("order/installment_pay")).first().body,
                 QByteArray("balance=2.5&method=myfatoora&payment_ids%5B0%5D=91&payment_ids%5B1%5D=92"));
        QTRY_VERIFY(page->proceedButton()->isEnabled());
    }

    // A failed load ends its placeholder with why and a retry.
    void failuresSayWhy() {
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        f.cart->showBalance = true;
        // The replies are used in order: the first is refused by its envelope, though its HTTP
        // status is 200, and the second answers the retry.
        f.server.on(QStringLiteral("user/my_wallet"),
                    QList<ScriptedReply>{ScriptedReply::json(200, CartFixture::envelope("null", false)),
                                         ScriptedReply::json(200, CartFixture::envelope("\"3.000\""))});
        auto* page = f.openRoute<InstallmentPay>(QStringLiteral("/InstallmentPay"), arguments(12.5, {91}));
        QTRY_VERIFY(!page->failure().isEmpty());
        QVERIFY(!f.cart->balanceLoading.value());
        // Coins are asked for after the wallet has come, so a refused wallet leaves no coins
        // request until the retry.
        QVERIFY(f.server.requestsTo(QStringLiteral("user/my_coins")).isEmpty());
        QTRY_VERIFY(page->findChild<UseBalanceWidget*>());
        CheckoutPagesFixture::child(page, "installmentPayRetry")->click();
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("user/my_coins")).size(), 1);
        QTRY_VERIFY(page->failure().isEmpty());
        QCOMPARE(f.cart->walletBalance.value(), QStringLiteral("3.000"));
    }

    // A bare string in place of the two-entry list still opens the page, but the failure is there
    // at once and no load is started.
    void argumentsThatSayNothingToPayLeaveTheButtonOff() {
        CheckoutPagesFixture f;
        f.signInAsStudent();
        f.openCartWithPlan();
        auto* page = f.openRoute<InstallmentPay>(QStringLiteral("/InstallmentPay"), QStringLiteral("12.5"));
        QVERIFY(page);
        QVERIFY(!page->failure().isEmpty());
        QVERIFY(!page->proceedButton()->isEnabled());
        // A load started by mistake gets time to reach the server; without the wait its absence
        // would prove nothing.
        QTest::qWait(50);
        QVERIFY(f.server.requestsTo(QStringLiteral("user/my_wallet")).isEmpty());
    }
};

QTEST_MAIN(InstallmentPayPage)
#include "tst_installment_pay.moc"
