// The code verification page: its count-down and "Re-Send Code", the automatic check on the fourth
// digit, and pastes into the first box.
#include "engine/async/detach.h"
#include "signin_fixture.h"

#include "pages/Auth/verification.h"
#include "widgets/kit_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;
using testing::envelope;
using testing::ScriptedReply;

// Exercises the four-box code page from both sides: some tests type or paste into the boxes,
// others set the controller's otpControllers and watch the page follow. Filling the controller
// does not start a check, while typing the last digit does, which is why the tests of "Next" use
// the former. Replies are scripted before the step that sends the request, and the request body
// shows which code went out. Focus matters here, so init() also needs an active window.
class TestVerificationPage : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::SignInFixture> f;

    QWidget* open(const QVariant& arguments = {}) {
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/Verification"), arguments));
        return engine::navigator().currentPage();
    }
    // Boxes are numbered from 1 and the controller's entries from 0, so box n shows
    // otpControllers[n - 1].
    static QLineEdit* box(QWidget* page, int n) {
        return page->findChild<QLineEdit*>(QStringLiteral("otpBox%1").arg(n));
    }
    static QStringList boxes(QWidget* page) {
        QStringList texts;
        for (int n = 1; n <= 4; ++n)
            texts.append(box(page, n)->text());
        return texts;
    }
    QString sentCode(const QString& path) const { return f->bodyTo(path).value("code").toString(); }

private slots:
    // The number is set because "Re-Send Code" needs one; without it the link leads to the
    // phone-number page. If the window does not become active, the QVERIFY fails and Qt Test does
    // not run the test itself.
    void init() {
        f = std::make_unique<testing::SignInFixture>();
        f->controller->phoneController = QStringLiteral("55512345");
        // Focus moves between the boxes only in an active window.
        f->host->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->host->window()));
    }
    void cleanup() { f.reset(); }

    void theCountdownLine_data() {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("time");
        // 75000 ms is 75 s, or 1 minute and 15 seconds. English puts minutes first; Arabic, in the
        // next row, puts seconds first and has a blank on both sides of the colon.
        QTest::newRow("75 s, English") << qint64(75000) << true << "01: 15";
        QTest::newRow("75 s, Arabic") << qint64(75000) << false << "15 : 01";
        QTest::newRow("30 s: minutes 00") << qint64(30000) << true << "00: 30";
        // 3661000 ms is 1 hour, 1 minute and 1 second. The hour is dropped and "01: 01" remains.
        QTest::newRow("an hour and a minute: hours not shown") << qint64(3661000) << true << "01: 01";
        // 999 ms has no whole second left, so the text is already empty. A negative rest, as in
        // the next row, gives the same result and not a negative time.
        QTest::newRow("below one second: the link") << qint64(999) << true << "";
        QTest::newRow("past the deadline") << qint64(-5000) << true << "";
    }
    void theCountdownLine() {
        QFETCH(qint64, remainingMs);
        QFETCH(bool, english);
        QFETCH(QString, time);
        const QString expected =
            time.isEmpty() ? QString()
                           : Translation::translate(QStringLiteral("Re-Send Code in")) + u' ' + time;
        QCOMPARE(Verification::countdownText(remainingMs, english), expected);
    }

    // Without arguments the countdown counts as finished and the link is there from the start.
    // With a number of seconds the link has to wait.
    void theLinkShowsWhenTheCountdownEnds_data() {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<bool>("linkAtOnce");
        QTest::newRow("the bare route: 0 s") << QVariant() << true;
        QTest::newRow("status 420: 60 s")
            << QVariant(QVariantMap{{"isSignIn", false}, {"seconds", 60}}) << false;
        QTest::newRow("a code request of 3 s")
            << QVariant(QVariantMap{{"isSignIn", true}, {"seconds", 3}}) << false;
    }
    void theLinkShowsWhenTheCountdownEnds() {
        QFETCH(QVariant, arguments);
        QFETCH(bool, linkAtOnce);
        QWidget* page = open(arguments);
        auto* link = page->findChild<TapLabel*>(QStringLiteral("resendLink"));
        auto* countdown = page->findChild<QLabel*>(QStringLiteral("countdownLabel"));
        // Link and countdown exclude each other: both exist in the page from the start, and
        // exactly one of them is visible.
        QCOMPARE(link->isVisibleTo(page), linkAtOnce);
        QCOMPARE(countdown->isVisibleTo(page), !linkAtOnce);
        if (!linkAtOnce)
            QVERIFY(countdown->text().startsWith(Translation::translate(QStringLiteral("Re-Send Code in"))));
        QCOMPARE(link->accessibleName(), Translation::translate(QStringLiteral("Re-Send Code")));
        // Just the 3 s row is waited for in real time, which fits into the default 5 s of
        // QTRY_VERIFY. For the bare route the map is empty, and its invalid value does not equal
        // 3.
        if (arguments.toMap().value("seconds") == 3)
            QTRY_VERIFY(link->isVisibleTo(page));
    }

    void nextChecksTheCodeOfTheMode_data() {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QString>("path");
        QTest::newRow("the bare route: sign-in") << QVariant() << "login_otp_verify";
        QTest::newRow("sign-in") << QVariant(QVariantMap{{"isSignIn", true}, {"seconds", 60}})
                                 << "login_otp_verify";
        QTest::newRow("status 420: registration")
            << QVariant(QVariantMap{{"isSignIn", false}, {"seconds", 60}}) << "register_otp_verify";
    }
    void nextChecksTheCodeOfTheMode() {
        QFETCH(QVariant, arguments);
        QFETCH(QString, path);
        f->server.on(path, ScriptedReply::json(200, envelope(false, QJsonValue(), "The code is incorrect.")));
        QWidget* page = open(arguments);
        // Fills in 5, 6, 7 and 8 through the controller. No automatic check starts, so the single
        // request counted below comes from the click on "Next".
        for (int i = 0; i < 4; ++i)
            f->controller->otpControllers[size_t(i)] = QString::number(i + 5);
        QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("nextButton")), Qt::LeftButton);
        QTRY_COMPARE(f->server.requestsTo(path).size(), 1);
        QCOMPARE(sentCode(path), QStringLiteral("5678"));
        // The reply has to be handled before the boxes and the message are compared; a look at
        // them straight after the request could come too early.
        QTRY_VERIFY(!f->controller->isVerifying.value());
        QCOMPARE(boxes(page), (QStringList{"5", "6", "7", "8"})); // a refused code stays
        QCOMPARE(engine::currentSnackBar(), QStringLiteral("The code is incorrect."));
    }

    // "Next" is off while a box is empty, so an incomplete code is never sent.
    void nextWaitsForTheWholeCode() {
        QWidget* page = open();
        auto* next = page->findChild<QAbstractButton*>(QStringLiteral("nextButton"));
        QVERIFY(!next->isEnabled());
        // After one, two and three digits the button must still be off; the fourth turns it on.
        for (int i = 0; i < 3; ++i) {
            f->controller->otpControllers[size_t(i)] = QString::number(i + 1);
            QVERIFY(!next->isEnabled());
        }
        f->controller->otpControllers[3] = QStringLiteral("4");
        QVERIFY(next->isEnabled());
        // Emptying a box in the middle turns the button off again, so the state depends on all
        // four boxes and not on the last one filled.
        f->controller->otpControllers[1] = QString();
        QVERIFY(!next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        // The code made whole goes out as the only request: the click above sent nothing.
        const QString path = QStringLiteral("login_otp_verify");
        f->server.on(path, ScriptedReply::json(200, envelope(false, QJsonValue(), "no")));
        f->controller->otpControllers[1] = QStringLiteral("2");
        QTest::mouseClick(next, Qt::LeftButton);
        QTRY_COMPARE(f->server.requestsTo(path).size(), 1);
        QCOMPARE(sentCode(path), QStringLiteral("1234"));
    }

    void theFourthDigitChecksTheCode() {
        // The 300 ms leave time to type another digit while the check is still running.
        f->server.on(QStringLiteral("login_otp_verify"),
                     ScriptedReply::json(200, envelope(false, QJsonValue(), "no")).delayedBy(300ms));
        QWidget* page = open();
        box(page, 1)->setFocus();
        QTest::keyClicks(box(page, 1), QStringLiteral("1"));
        // A digit moves the focus on to the next box.
        QVERIFY(box(page, 2)->hasFocus());
        QTest::keyClicks(box(page, 2), QStringLiteral("2"));
        // The letter is ignored: "x3" leaves 3 in the box, as the code sent at the end shows.
        QTest::keyClicks(box(page, 3), QStringLiteral("x3"));
        QTest::keyClicks(box(page, 4), QStringLiteral("4"));
        // The check starts within the key press, without "Next" and without a wait.
        QVERIFY(f->controller->isAutoVerifying.value());
        // A second digit while the check runs is undone.
        QTest::keyClicks(box(page, 4), QStringLiteral("8"));
        QCOMPARE(box(page, 4)->text(), QStringLiteral("4"));
        QTRY_VERIFY(!f->controller->isAutoVerifying.value());
        // One request in total: the extra 8 neither changed the code nor started a second check.
        QCOMPARE(f->server.requestsTo(QStringLiteral("login_otp_verify")).size(), 1);
        QCOMPARE(sentCode(QStringLiteral("login_otp_verify")), QStringLiteral("1234"));
        // Index 3 is the fourth box. It still counts as filled after the refusal, since its digit
        // was not removed.
        QVERIFY(f->controller->otpFilled[3].value());
    }

    void aSecondDigitReplacesTheFirst() {
        QWidget* page = open();
        box(page, 2)->setFocus();
        QTest::keyClicks(box(page, 2), QStringLiteral("5"));
        box(page, 2)->setFocus();
        // The first digit moved the focus away, so the test goes back and puts the cursor behind
        // the 5 with nothing selected. The 7 is then typed after the 5, and the page itself has to
        // drop the older digit.
        box(page, 2)->end(false);
        QTest::keyClicks(box(page, 2), QStringLiteral("7"));
        QCOMPARE(box(page, 2)->text(), QStringLiteral("7"));
    }

    void aPasteIntoTheFirstBoxFillsTheBoxes_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("expected");
        // Characters that are not digits are skipped, so "12-34" gives 1, 2, 3, 4. Of six digits
        // the first four are kept, and with fewer than four the remaining boxes stay empty.
        QTest::newRow("four digits with a dash") << "12-34" << QStringList{"1", "2", "3", "4"};
        QTest::newRow("six digits") << "123456" << QStringList{"1", "2", "3", "4"};
        QTest::newRow("two digits") << "12" << QStringList{"1", "2", "", ""};
        QTest::newRow("three digits") << "1 2 3" << QStringList{"1", "2", "3", ""};
    }
    void aPasteIntoTheFirstBoxFillsTheBoxes() {
        QFETCH(QString, pasted);
        QFETCH(QStringList, expected);
        QWidget* page = open();
        box(page, 1)->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(box(page, 1), QKeySequence::Paste);
        QCOMPARE(boxes(page), expected);
        QCOMPARE(f->controller->enteredCode(), expected.join(QString()));
        // The focus goes to the second box however many digits were pasted.
        QVERIFY(box(page, 2)->hasFocus());
        // That no request is sent cannot be waited for as an event, so the test gives a stray one
        // 50 ms to appear. This differs from typing, where a complete code is checked at once.
        QTest::qWait(50);
        QVERIFY(f->server.requests().isEmpty()); // a paste waits for "Next"
    }

    void reSendCode_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QString>("path");
        QTest::newRow("the bare route, the number held") << "55512345" << QVariant() << "login_otp_send";
        // Here "seconds" is 0 so that the link can be clicked immediately; isSignIn false selects
        // the registration request.
        QTest::newRow("status 420, the number held")
            << "55512345" << QVariant(QVariantMap{{"isSignIn", false}, {"seconds", 0}})
            << "register_otp_send";
        QTest::newRow("no number held: the phone-number page") << "" << QVariant() << "";
    }
    // An empty path marks the row without a number: nothing is scripted, and the click must lead
    // to /Signup without a request.
    void reSendCode() {
        QFETCH(QString, phone);
        QFETCH(QVariant, arguments);
        QFETCH(QString, path);
        f->controller->phoneController = phone;
        // The 60 in the reply is the new waiting time, which comes back below as the "seconds"
        // argument of the new page.
        if (!path.isEmpty())
            f->server.on(path, ScriptedReply::json(200, envelope(true, 60)));
        QWidget* page = open(arguments);
        QTest::mouseClick(page->findChild<TapLabel*>(QStringLiteral("resendLink")), Qt::LeftButton);
        if (path.isEmpty()) {
            QCOMPARE(f->route(), QStringLiteral("/Signup"));
            // The bare route is sign-in, so the phone-number page is opened with the text "true",
            // the same mode.
            QCOMPARE(engine::navigator().arguments(), QVariant(QStringLiteral("true")));
            QTest::qWait(50);
            QVERIFY(f->server.requests().isEmpty());
            return;
        }
        QTRY_COMPARE(f->route(), QStringLiteral("/Verification"));
        QCOMPARE(f->server.requestsTo(path).size(), 1);
        // The request carries the number held by the controller, as this page has no phone field
        // of its own.
        QCOMPARE(f->bodyTo(path).value("phone").toString(), phone);
        QCOMPARE(f->routeArguments().value("seconds"), QVariant(qint64(60)));
        QCOMPARE(engine::navigator().depth(), 2); // the old code page was closed
    }
};

QTEST_MAIN(TestVerificationPage)
#include "tst_verification_page.moc"
