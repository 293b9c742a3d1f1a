// The checkout's friends coupon against a scripted server: creating one (its request, the sheet it
// opens and the coupons reloaded however it ends), the sheet's Use and copy and share, and the
// friend's-code sheet with the outcomes of its check.
#include "cart_fixture.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/wallet_controller.h"
#include "constants/download_page.h"
#include "engine/share/share.h"
#include "widgets/coupons/coupon_widget.h"
#include "widgets/coupons/friend_coupon_choices.h"
#include "widgets/custom_dialog.h"
#include "widgets/kit_support.h"
#include "widgets/share_coupon_from_cart.h"
#include "widgets/tap_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

// QTest's data tables keep each cell in a QVariant, so the type must be known to Qt's metatype
// system before addColumn<ScriptedReply> and QFETCH can use it. The macro has to stand at global
// scope, outside the namespaces.
Q_DECLARE_METATYPE(testing::ScriptedReply)

using testing::await;
using testing::CartFixture;
using testing::ScriptedReply;

namespace {

// Wraps the data as a successful reply. The row for a refused creation calls envelope itself,
// passing false as the second argument.
QByteArray ok(const QByteArray& data) {
    return CartFixture::envelope(data);
}

// Several tests depend on these values: the sheet's label and the invitation both read 3 students,
// and the invitation quotes 4.000 and FRIEND701. The id is a number here, yet the wallet holds it
// as the text "701".
const QByteArray created = "{\"id\":701,\"code\":\"FRIEND701\",\"amount\":\"4.000\",\"for_friends\":1,"
                           "\"students_left\":3,\"students_number\":\"3\",\"students\":[]}";

// Each test builds its own, so coupons, cart values and recorded requests start afresh. It gives
// every test a signed-in student, an open checkout page and an empty coupon list on the server.
class Fixture : public CartFixture {
public:
    Fixture() {
        signInAsStudent();
        openCart();
        await(cart->getInstallments(0)); // as the cart page's opening does
        // The installments must be in before a test goes on, so that their loading doesn't overlap
        // the states the tests watch.
        QTRY_VERIFY(!cart->installments.value().installmentOptions.isEmpty());
        // The default for the reload that follows each creation. A test may register the path
        // again afterwards, and the later reply is then the one served.
        server.on(QStringLiteral("user/my_coupons"), ScriptedReply::json(200, ok("[]")));
        wallet = registerOrKeep<WalletController>();
    }
    // The share backend is global, and one test installs a lambda that refers to a list on its own
    // stack. Clearing it here keeps that lambda from outliving its test.
    ~Fixture() { engine::setShareBackend({}); }

    // The checkout's friends-coupon dialog, open over the page.
    FriendCouponChoices* openChoices() {
        // The dialog's task is detached rather than awaited, and the widget is looked up straight
        // away. This relies on showDialog putting the dialog up before it first suspends.
        engine::detach(nullptr, engine::navigator().showDialog(typesFriendCoupon));
        return top<FriendCouponChoices>();
    }
    // The sheet of the coupon created last, as the creation opens it.
    ShareCouponFromCart* createFromCart() {
        // The reply is registered before the creation starts. Awaiting the creation doesn't wait
        // for the sheet to be closed: it finishes with the sheet still on top, which is what gets
        // returned.
        server.on(QStringLiteral("coupon/create_friends_coupon"), ScriptedReply::json(200, ok(created)));
        await(wallet->CreateFriendCoupons(true));
        return top<ShareCouponFromCart>();
    }
    // Gives one entry for each reload, holding its with_friend_coupon value. Comparing the result
    // with a list of just "1" therefore checks two things at once: that there was exactly one
    // reload, and that it asked for friend coupons.
    QStringList couponLoads() const {
        QStringList out;
        for (const testing::RecordedRequest& r : server.requestsTo(QStringLiteral("user/my_coupons")))
            out.append(r.queryValue(QStringLiteral("with_friend_coupon")));
        return out;
    }

    std::shared_ptr<WalletController> wallet;
};

// Searches the whole window rather than the page, for a visible label with exactly this text. It
// looks once without waiting, so callers poll it with QTRY_VERIFY.
bool toastShows(const QString& text) {
    const QList<QLabel*> labels = engine::navigator().currentPage()->window()->findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [&](QLabel* l) { return l->text() == text && l->isVisible(); });
}

} // namespace

// QTest runs each private slot as a test, once for every row of the slot that has the same name
// plus _data. Column names there must match the QFETCH names.
class FriendsCoupon : public QObject {
    Q_OBJECT

private slots:
    // From the checkout the sheet takes the dialog's place and offers Use; elsewhere it is shown
    // without it. Either way one sheet opens, and the checkout's coupons are loaded again after.
    void aCreatedCouponOpensItsSheet_data() {
        QTest::addColumn<bool>("fromCart");
        QTest::newRow("from the checkout") << true;
        QTest::newRow("from elsewhere") << false;
    }
    void aCreatedCouponOpensItsSheet() {
        QFETCH(bool, fromCart);
        Fixture f;
        // Only the checkout case has a dialog for the sheet to replace.
        if (fromCart)
            QVERIFY(f.openChoices());
        // Taken after the dialog is open, so from the checkout it already counts that entry and
        // must stay the same. From elsewhere it counts no dialog, and the sheet adds one.
        const int depth = engine::navigator().depth();
        // The reload shows its loading state while it runs.
        f.server.on(QStringLiteral("user/my_coupons"),
                    ScriptedReply::json(200, ok("[{\"id\":701,\"code\":\"FRIEND701\",\"for_friends\":1}]"))
                        .delayedBy(std::chrono::milliseconds(200)));
        f.server.on(QStringLiteral("coupon/create_friends_coupon"), ScriptedReply::json(200, ok(created)));
        bool done = false;
        // The creation is detached so the test can look at states in the middle of it. The lambda
        // takes its values as parameters because those are copied into the coroutine's frame.
        // Captures would live in the lambda object, which is gone at the end of this statement
        // while the coroutine is still suspended.
        engine::detach(
            nullptr,
            [](std::shared_ptr<WalletController> wallet, bool fromCart, bool* done) -> QCoro::Task<> {
                auto creating = wallet->CreateFriendCoupons(fromCart);
                co_await creating;
                *done = true;
            }(f.wallet, fromCart, &done));
        // The 200 ms delay on the reload is what leaves time to see this flag set.
        QTRY_VERIFY(f.cart->couponsLoading.value());
        // While the coupons are still loading, the application as a whole is no longer busy: the
        // reload has only its own loading state.
        QVERIFY(!engine::isBusy());
        // The creation's task ends only after the reload has, so the loading flag can be checked
        // next without waiting.
        QTRY_VERIFY(done);
        QVERIFY(!f.cart->couponsLoading.value());

        const QList<testing::RecordedRequest> sent =
            f.server.requestsTo(QStringLiteral("coupon/create_friends_coupon"));
        QCOMPARE(sent.size(), 1);
        // The endpoint is called with GET although it creates a coupon.
        QCOMPARE(sent.first().method, QByteArray("GET"));
        QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer T-1"));
        QCOMPARE(f.wallet->amount, QStringLiteral("4.000"));
        QCOMPARE(f.wallet->id, QStringLiteral("701"));
        QCOMPARE(f.wallet->friendCoupon.value().code, QStringLiteral("FRIEND701"));
        QCOMPARE(f.wallet->friendsCoupons.value().size(), 1);
        auto* sheet = f.top<ShareCouponFromCart>();
        QVERIFY(sheet);
        // useButton() is null on a sheet opened from elsewhere, so code that uses it must check
        // first.
        QCOMPARE(sheet->useButton() != nullptr, fromCart);
        // The dialog made way for the sheet: one entry over the page either way.
        QCOMPARE(engine::navigator().depth(), fromCart ? depth : depth + 1);
        QVERIFY(!f.top<FriendCouponChoices>());
        QCOMPARE(f.couponLoads(), QStringList{"1"});
        // value(0) gives a default coupon if the list is empty, so a missing reload shows up as a
        // failed comparison and not as an out-of-range access.
        QCOMPARE(f.cart->coupons.value().value(0).code, QStringLiteral("FRIEND701"));
        // A second coupon goes first in the list.
        engine::navigator().back();
        f.server.on(QStringLiteral("coupon/create_friends_coupon"),
                    ScriptedReply::json(200, ok("{\"id\":702,\"code\":\"FRIEND702\",\"amount\":\"4.000\"}")));
        await(f.wallet->CreateFriendCoupons(false));
        QCOMPARE(f.wallet->friendsCoupons.value().value(0).id, 702);
        QCOMPARE(f.wallet->friendsCoupons.value().value(1).id, 701);
    }

    // A creation that did not come through opens nothing, keeps the dialog and says why; the
    // coupons are loaded again all the same.
    void aFailedCreationOpensNothing_data() {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("snack");
        // The refusal comes with status 200, so the status alone doesn't tell success from
        // failure. The snack shows the message carried by the envelope.
        QTest::newRow("refused") << ScriptedReply::json(200, CartFixture::envelope("null", false)) << "m";
        QTest::newRow("lost connection") << ScriptedReply::dropped() << "No Internet connection";
        // The id is text that isn't a number, so the coupon can't be read even though the envelope
        // reports success. The user gets the general message.
        QTest::newRow("unreadable coupon")
            << ScriptedReply::json(200, ok("{\"id\":\"x\"}")) << "Something went wrong";
    }
    void aFailedCreationOpensNothing() {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, snack);
        Fixture f;
        FriendCouponChoices* choices = f.openChoices();
        QVERIFY(choices);
        f.server.on(QStringLiteral("coupon/create_friends_coupon"), reply);
        // Emitting the tile's signal takes the same path as a tap, so the dialog starts the
        // creation itself and the test has no task to await. The checks below poll for that
        // reason.
        emit choices->newCoupon()->tapped();
        QTRY_COMPARE(f.couponLoads(), QStringList{"1"});
        QTRY_COMPARE(engine::currentSnackBar(), snack);
        // The creation may still be finishing when the snack appears. The button and the loading
        // flags are settled only once this is false.
        QTRY_VERIFY(!f.wallet->isCreating());
        QVERIFY(choices->newCoupon()->isEnabled());
        // Comparing pointers shows that it is the same dialog, not one closed and opened again.
        QCOMPARE(f.top<FriendCouponChoices>(), choices);
        QVERIFY(!f.top<ShareCouponFromCart>());
        QVERIFY(!f.cart->couponsLoading.value());
        QVERIFY(!engine::isBusy());
        QVERIFY(f.wallet->friendsCoupons.value().isEmpty());
    }

    // Use applies the coupon when what is left of the payment (the total without debts, less the
    // coins and the balance beyond the debts) takes it; else it closes and changes nothing.
    void useAppliesTheCouponWhenItFits_data() {
        QTest::addColumn<QString>("totalNoDebts");
        QTest::addColumn<QString>("debts");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("coins");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("applied");
        QTest::newRow("room to spare") << "10.000"
                                       << "0"
                                       << "0.00"
                                       << "0.00"
                                       << "4.000" << true;
        // 40 coins at 0.050 are worth 2.000, and with no debts the whole balance of 2.000 counts.
        // That leaves 10.000 - 2.000 - 2.000 = 6.000, equal to the coupon, and equality still
        // fits.
        QTest::newRow("exactly the room") << "10.000"
                                          << "0"
                                          << "2.000"
                                          << "40"
                                          << "6.000" << true;
        // The coins take 2.000, leaving 8.000, which is less than 8.500.
        QTest::newRow("more than the room") << "10.000"
                                            << "0"
                                            << "0.00"
                                            << "40"
                                            << "8.500" << false;
        // The debts of 5.000 absorb the whole balance, so nothing comes off the total and the room
        // stays 10.000.
        QTest::newRow("balance within the debts") << "10.000"
                                                  << "5.000"
                                                  << "5.000"
                                                  << "0.00"
                                                  << "10.000" << true;
        // The balance exceeds the debts by 0.001, so the room is 9.999 and a coupon of 10.000 no
        // longer fits. The comparison must keep all three decimals.
        QTest::newRow("balance beyond the debts") << "10.000"
                                                  << "5.000"
                                                  << "5.001"
                                                  << "0.00"
                                                  << "10.000" << false;
    }
    void useAppliesTheCouponWhenItFits() {
        QFETCH(QString, totalNoDebts);
        QFETCH(QString, debts);
        QFETCH(QString, balance);
        QFETCH(QString, coins);
        QFETCH(QString, amount);
        QFETCH(bool, applied);
        Fixture f;
        // coinsUse is a number of coins, not money; this rate turns it into dinars.
        models::Mycoins rate;
        rate.coinToDinar = QStringLiteral("0.050");
        f.cart->myCoins = rate;
        // The amounts are written straight into the cart, so the result depends on the row alone
        // and not on how the page works out its totals.
        f.cart->totalNoDebts = totalNoDebts;
        f.cart->totalDebts = debts;
        f.cart->balanceUse = balance;
        f.cart->coinsUse = coins;
        // This is the value for no coupon, and it must still be there when the coupon doesn't fit.
        f.cart->couponId = QStringLiteral("0");
        f.server.on(QStringLiteral("coupon/create_friends_coupon"),
                    ScriptedReply::json(200, ok("{\"id\":701,\"code\":\"FRIEND701\",\"amount\":\"" +
                                                amount.toUtf8() + "\",\"students_left\":2}")));
        await(f.wallet->CreateFriendCoupons(true));
        ShareCouponFromCart* sheet = f.top<ShareCouponFromCart>();
        QVERIFY(sheet && sheet->useButton());
        sheet->useButton()->click();
        // The sheet closes in both cases; only the cart's fields tell whether the coupon was
        // applied.
        QTRY_VERIFY(!f.top<ShareCouponFromCart>());
        QCOMPARE(f.cart->isApplied.value(), applied);
        QCOMPARE(f.cart->isValidCoupon.value(), applied);
        QCOMPARE(f.cart->couponUse.value(), applied ? amount : QStringLiteral("0.00"));
        QCOMPARE(f.cart->couponId.value(), applied ? QStringLiteral("701") : QStringLiteral("0"));
        QCOMPARE(f.cart->couponController.value(), applied ? QStringLiteral("FRIEND701") : QString());
        QCOMPARE(f.cart->couponText.value(), applied ? QStringLiteral("FRIEND701") : QString());
        if (applied) {
            // The creation's reply has no for_friends here, so the 1 must be set by the
            // application when it applies the coupon.
            QCOMPARE(f.cart->selectedCoupon.value().forFriends, 1);
            QCOMPARE(f.cart->selectedCoupon.value().studentsLeft, 2);
        }
    }

    // A reply without an amount leaves nothing to apply: Use keeps the sheet open.
    void useWithoutAnAmountDoesNothing() {
        Fixture f;
        f.cart->totalNoDebts = QStringLiteral("10.000");
        f.server.on(QStringLiteral("coupon/create_friends_coupon"),
                    ScriptedReply::json(200, ok("{\"id\":701,\"code\":\"FRIEND701\"}")));
        await(f.wallet->CreateFriendCoupons(true));
        ShareCouponFromCart* sheet = f.top<ShareCouponFromCart>();
        QVERIFY(sheet);
        QCOMPARE(f.wallet->amount, QString());
        sheet->useButton()->click();
        // There is no event to wait for when nothing should happen. The short wait runs the event
        // loop, so a sheet that closed a moment later would be noticed.
        QTest::qWait(20);
        QCOMPARE(f.top<ShareCouponFromCart>(), sheet);
        QVERIFY(!f.cart->isApplied.value());
    }

    // The card and its "Click to Copy" both put the code on the clipboard and say so.
    void theCardCopiesTheCode() {
        Fixture f;
        ShareCouponFromCart* sheet = f.createFromCart();
        QVERIFY(sheet);
        QCOMPARE(sheet->requiredLabel()->text(),
                 QStringLiteral("The number of Student(s) required to activate the voucher is 3 Student(s)"));
        const QString copied = QStringLiteral("Coupon code was copied to the clipboard");
        // The clipboard is overwritten before each of the two actions, so that finding the code
        // afterwards proves this action put it there.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        emit sheet->couponCard()->tapped();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("FRIEND701"));
        QTRY_VERIFY(toastShows(copied));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        sheet->couponCard()->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("FRIEND701"));
        // Copying leaves the sheet open.
        QCOMPARE(f.top<ShareCouponFromCart>(), sheet);
    }

    // The invitation's language is the stored one, not the one shown; the sheet closes as it is
    // handed on.
    void shareHandsTheInvitationOn_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("english");
        QTest::newRow("English") << QVariant(QStringLiteral("en")) << true;
        QTest::newRow("Arabic") << QVariant(QStringLiteral("ar")) << false;
        // Without a stored language the invitation is in Arabic.
        QTest::newRow("nothing stored") << QVariant() << false;
    }
    void shareHandsTheInvitationOn() {
        QFETCH(QVariant, stored);
        QFETCH(bool, english);
        Fixture f;
        // An invalid QVariant stands for nothing stored, so the key is left unwritten instead of
        // being given an empty value.
        if (stored.isValid())
            f.second->setValue(QStringLiteral("lang"), stored);
        models::Shortprofile me;
        me.firstName = QStringLiteral("Noura");
        me.lastName = QStringLiteral("Al-Sabah");
        // The sender's name in the invitation comes from this controller's profile, so it must be
        // filled in before Share is pressed.
        registerOrKeep<MyDrawerController>()->shortprofile = me;
        QList<engine::ShareRequest> shared;
        // Records the request in place of the platform's share sheet.
        engine::setShareBackend([&shared](const engine::ShareRequest& r) { shared.append(r); });
        ShareCouponFromCart* sheet = f.createFromCart();
        QVERIFY(sheet);
        sheet->shareButton()->click();
        QTRY_COMPARE(shared.size(), 1);
        // Checked without polling: the sheet must already be gone by the time the backend has
        // received the text.
        QVERIFY(!f.top<ShareCouponFromCart>());
        const QString page = appDownloadPage();
        // The text is compared exactly, so the curly apostrophes, the blank lines and the link
        // after the last line break all count. The amount appears as the server sent it, 4.000,
        // with KD added directly.
        const QString text =
            english ? QStringLiteral("Hello, I’m Noura Al-Sabah, I have a friends’ discount coupon "
                                     "from ZEPH app for 4.000KD for each of us.\n\nWe need to be "
                                     "total of 3 students using the same coupon to get the "
                                     "discount each.\n\nCoupon Code:\n\nFRIEND701\n\nDownload "
                                     "ZEPH app from here\n") +
                          page
                    : QStringLiteral("مرحبا، أنا Noura Al-Sabah، لدي كوبون خصم أصدقاء من تطبيق ZEPH "
                                     "بقيمة 4.000KD لكل واحد منا.\n\nيجب أن نكون إجمالي 3 طلاب بنفس "
                                     "كوبون الأصدقاء لنحصل على الخصم لكل طالب.\n\nكود الكوبون:\n\n"
                                     "FRIEND701\n\nحمل التطبيق من هنا\n") +
                          page;
        QCOMPARE(shared.first().text, text);
    }

    // The Arabic application shows the Arabic picture; the sheet without Use keeps the rest.
    void theSheetFollowsTheLanguageShown() {
        Fixture f;
        // Set after the page is open but before the creation, so the sheet is built with Arabic as
        // the current locale.
        Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        f.server.on(QStringLiteral("coupon/create_friends_coupon"), ScriptedReply::json(200, ok(created)));
        await(f.wallet->CreateFriendCoupons(false));
        ShareCouponFromCart* sheet = f.top<ShareCouponFromCart>();
        QVERIFY(sheet);
        QVERIFY(!sheet->useButton());
        // Found by object name, which the sheet must therefore keep. isValid() fails if the
        // picture did not load.
        auto* picture = sheet->findChild<SvgView*>(QStringLiteral("friendsPicture"));
        QVERIFY(picture && picture->isValid());
        QVERIFY(sheet->shareButton() && sheet->couponCard());
        QCOMPARE(sheet->shareButton()->text(), QStringLiteral("شارك مع الأصدقاء"));
    }

    // The friend's code goes through the checkout's coupon field and its check: a code it takes
    // is verified (and still to be applied) and closes the sheet; a refused one keeps the sheet and
    // says why; one another student has just used up brings the "Sorry" dialog over it.
    void aFriendsCodeIsChecked_data() {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("sorry");
        QTest::newRow("taken") << ScriptedReply::json(200, ok("{\"id\":603,\"code\":\"KUFRIENDS\",\"amount\":"
                                                              "\"4.000\",\"is_fixed\":1,\"for_friends\":1}"))
                               << true << "" << false;
        // Here the status is not 200, yet the message in the body is still what the snack shows.
        QTest::newRow("refused") << ScriptedReply::json(
                                        300,
                                        "{\"success\":false,\"message\":\"This coupon code is not valid.\"}")
                                 << false << "This coupon code is not valid." << false;
        // Status 426 alone marks a used-up code: the body is empty, and the dialog takes the place
        // of a snack.
        QTest::newRow("used up") << ScriptedReply::json(426, "{}") << false << "" << true;
        QTest::newRow("unreadable reply")
            << ScriptedReply::text(200, "oops") << false << "Something went wrong" << false;
    }
    void aFriendsCodeIsChecked() {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, valid);
        QFETCH(QString, snack);
        QFETCH(bool, sorry);
        Fixture f;
        // The cart starts with an applied coupon, so the later checks show that checking a new
        // code withdraws the old one whatever the outcome: 2.000 goes back to 0.00.
        f.cart->couponUse = QStringLiteral("2.000");
        f.cart->isApplied = true;
        FriendCouponChoices* choices = f.openChoices();
        QVERIFY(choices);
        emit choices->haveCoupon()->tapped();
        QTRY_VERIFY(f.top<WriteCodeCoupon>());
        QVERIFY(!f.top<FriendCouponChoices>());
        WriteCodeCoupon* sheet = f.top<WriteCodeCoupon>();
        QVERIFY(!sheet->checkButton()->isEnabled());
        // Ten characters are typed and the field keeps nine, so the final 1 never reaches the cart
        // or the request.
        QTest::keyClicks(sheet->codeField(), QStringLiteral("KUFRIENDS1"));
        QCOMPARE(f.cart->couponController.value(), QStringLiteral("KUFRIENDS"));
        // The delay keeps the check running while the button is pressed a second time.
        f.server.on(QStringLiteral("coupon/check_by_code"), reply.delayedBy(std::chrono::milliseconds(100)));
        sheet->checkButton()->click();
        // The button must be disabled within the click itself. Qt ignores click() on a disabled
        // button, which is what stops the second press.
        QVERIFY(!sheet->checkButton()->isEnabled());
        sheet->checkButton()->click(); // a second press while it runs sends nothing
        // Not being busy is not enough, as that could also hold before the request has gone out.
        // Both conditions together mean that the check was sent and has ended.
        QTRY_VERIFY(!engine::isBusy() &&
                    !f.server.requestsTo(QStringLiteral("coupon/check_by_code")).isEmpty());
        QTRY_COMPARE(f.cart->isValidCoupon.value(), valid);
        QTRY_COMPARE(engine::currentSnackBar(), snack);
        QCOMPARE(f.server.requestsTo(QStringLiteral("coupon/check_by_code")).size(), 1);
        QCOMPARE(f.server.requestsTo(QStringLiteral("coupon/check_by_code")).value(0).queryValue("code"),
                 QStringLiteral("KUFRIENDS"));
        // Checked, not applied: the checkout's Apply applies it.
        QVERIFY(!f.cart->isApplied.value());
        QCOMPARE(f.cart->couponUse.value(), QStringLiteral("0.00"));
        // The code stays in the cart's field for every outcome, including a refusal.
        QCOMPARE(f.cart->couponText.value(), QStringLiteral("KUFRIENDS"));
        if (valid) {
            QTRY_VERIFY(!f.top<WriteCodeCoupon>());
            QCOMPARE(f.cart->couponId.value(), QStringLiteral("603"));
            // The rest expects the sheet to be still open, which is true only of the codes not
            // taken.
            return;
        }
        if (sorry) {
            QTRY_VERIFY(f.top<SorryFriendCoupon>());
            QVERIFY(f.top<CustomDialog>());
            // The dialog lies over the sheet, so it has to be dismissed before the sheet is on top
            // again.
            f.top<SorryFriendCoupon>()->okButton()->click();
        }
        // The very same sheet is back, with its button enabled so that another code can be tried.
        QTRY_COMPARE(f.top<WriteCodeCoupon>(), sheet);
        QTRY_VERIFY(sheet->checkButton()->isEnabled());
    }
};

QTEST_MAIN(FriendsCoupon)
#include "tst_friends_coupon.moc"
