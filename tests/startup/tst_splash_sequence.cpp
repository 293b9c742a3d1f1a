// The start-up sequence behind the splash page, against a scripted server: the requests of a first
// run and of a restored session, the one-time reset, the route decision, and what the user sees
// when a step fails.
#include "startup_fixture.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/main_controller.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/startup_sequence.h"
#include "Controller/teacherController/zeph_live_streaming_controller.h"
#include "binding/startup_binding.h"
#include "pages/Initial/splash.h"
#include "services/selection_store.h"

#include <QLabel>
#include <QPushButton>

using testing::ScriptedReply;
using testing::StartupFixture;

namespace {

// Opens the splash as the application's first page, after the start's registrations.
void openSplash() {
    {
        // The block ends the scope before the page is set, so that it covers only what
        // dependencies() registers.
        engine::Registry::BindingScope scope(engine::registry(), 0);
        StartupBinding().dependencies();
    }
    engine::navigator().setHome([] { return new Splash(); }, QStringLiteral("/Splash"));
}

// Looks the label up afresh on each call, since navigation may have replaced the page in the
// meantime. It is null without a current page or a label of that object name, so the polling
// checks test the pointer before they ask for visibility.
QLabel* failureLabel() {
    QWidget* page = engine::navigator().currentPage();
    return page ? page->findChild<QLabel*>(QStringLiteral("startupFailure")) : nullptr;
}

// Found by object name as well, and null in the same cases. The tests use the result without a
// check, which holds because they first wait for the failure label to be visible.
QPushButton* retryButton() {
    QWidget* page = engine::navigator().currentPage();
    return page ? page->findChild<QPushButton*>(QStringLiteral("startupRetry")) : nullptr;
}

} // namespace

// Two of the tests check plain decisions from tables, startupRoute() and liveLinkRejection(). The
// others build a fixture of their own, script the replies, let the start run and judge it by the
// route it reaches, the requests it sent and the globals and storage it leaves. Since the start is
// asynchronous, the route is polled with a generous timeout, and what came before it is checked
// once it has been reached.
class SplashSequence : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the precedence. A pending update wins over everything, even for a teacher with
    // a choice. Next, role 2 goes to the teacher page with or without a choice. Of the rest, a
    // finished choice or role 3 is enough for /home, and only role 0 without a choice gets the
    // wizard.
    void routeDecision_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("route");
        QTest::newRow("update, guest") << true << false << 0 << "/Versioning";
        QTest::newRow("update, teacher with choice") << true << true << 2 << "/Versioning";
        QTest::newRow("choice, teacher") << false << true << 2 << "/HomePageTeacher";
        QTest::newRow("choice, student") << false << true << 3 << "/home";
        QTest::newRow("choice, guest") << false << true << 0 << "/home";
        QTest::newRow("no choice, teacher") << false << false << 2 << "/HomePageTeacher";
        QTest::newRow("no choice, student") << false << false << 3 << "/home";
        QTest::newRow("no choice, guest") << false << false << 0 << "/InitialSettings";
    }
    void routeDecision() {
        QFETCH(bool, update);
        QFETCH(bool, complete);
        QFETCH(int, role);
        QFETCH(QString, route);
        QCOMPARE(startupRoute(update, complete, role), route);
    }

    void liveLinkBecomesTheBaseOnlyWhenSafe_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("accepted");
        const QString loopback = QStringLiteral("http://127.0.0.1:8080/public/api/");
        const QString https = QStringLiteral("https://api.example.org/public/api/");
        QTest::newRow("https") << "https://live.example.org/public/api/" << https << true;
        QTest::newRow("http to loopback from loopback")
            << "http://localhost:9/public/api/" << loopback << true;
        QTest::newRow("http to loopback from https") << "http://127.0.0.1:9/public/api/" << https << false;
        QTest::newRow("http elsewhere") << "http://live.example.org/public/api/" << loopback << false;
        QTest::newRow("relative") << "public/api/" << https << false;
        QTest::newRow("other scheme") << "ftp://live.example.org/" << https << false;
        QTest::newRow("empty") << "" << https << false;
    }
    void liveLinkBecomesTheBaseOnlyWhenSafe() {
        QFETCH(QString, link);
        QFETCH(QString, base);
        QFETCH(bool, accepted);
        // The function answers with the reason for a refusal, so an empty optional means the link
        // is accepted.
        QCOMPARE(!liveLinkRejection(link, base).has_value(), accepted);
    }

    // Nothing is stored beforehand, so the start has to ask for a device number, finds neither
    // session nor choice, and ends in the wizard.
    void firstRunAsksInOrderAndOpensTheWizard() {
        StartupFixture f;
        f.scriptStartup();
        openSplash();
        QTRY_COMPARE_WITH_TIMEOUT(f.route(), QStringLiteral("/InitialSettings"), 10000);

        // The order is part of the contract: phone_numbers carries the device number in its query,
        // so generate_device_number has to be answered first.
        const QStringList expected{"version/is_live", "version", "generate_device_number", "sections",
                                   "phone_numbers"};
        // Only the first five are compared, because the page that opens next may send requests of
        // its own.
        QCOMPARE(f.requestedPaths().mid(0, expected.size()), expected);
        const auto& requests = f.server.requests();
        QCOMPARE(requests[0].queryValue(QStringLiteral("version")), appVersionNumber);
        QCOMPARE(requests[1].queryValue(QStringLiteral("system")), QStringLiteral("Windows"));
        QCOMPARE(requests[1].queryValue(QStringLiteral("number")), appVersionNumber);
        QCOMPARE(requests[4].queryValue(QStringLiteral("device_number")), QStringLiteral("DN-77"));
        for (const auto& r : requests.mid(0, expected.size())) {
            QCOMPARE(r.method, QByteArray("GET"));
            // There is no session yet, so no Authorization header may go out. The locale header is
            // expected even so, with the language the fixture set.
            QVERIFY(r.header("Authorization").isNull());
            QCOMPARE(r.header("locale"), QByteArray("en"));
        }
        // The one-time reset records itself as done even when there was nothing to forget, so a
        // choice made in the wizard survives the next start.
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("isCleared")), QVariant(true));
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("device_number")), QVariant(QStringLiteral("DN-77")));
        QCOMPARE(deviceNumber, QStringLiteral("DN-77"));
        // The adopted live link and the original base are the same address here, so this holds
        // only if the link was taken over unchanged or left alone.
        QCOMPARE(apiBaseUrl, f.server.baseUrl().toString());
        QVERIFY(engine::registry().isRegistered<CourseController>());
        QVERIFY(engine::registry().isRegistered<ZephLiveStreamingController>());
        QCOMPARE(engine::registry().find<MainController>()->numberHistory.value().phoneNumbers,
                 QStringList{QStringLiteral("+965 55512345")});
        // The wizard shows the tree the start-up loaded, without asking for it again.
        QTRY_COMPARE(engine::registry().find<HomeController>()->sections.value().size(), 2);
        // Comes before the count, which means something only once requests already under way have
        // arrived.
        fence(f.server);
        QCOMPARE(f.server.requestsTo(QStringLiteral("sections")).size(), 1);
    }

    // Teachers and students reach their pages without any stored choice, while a guest needs one.
    // The last row shows that a choice ending at the second level is enough.
    void restoredSessionRoutesByRole_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>(
            "levels"); // stored; 2: the third stored empty, as for a second level without any
        QTest::addColumn<QString>("route");
        QTest::newRow("teacher without a choice") << 2 << 0 << "/HomePageTeacher";
        QTest::newRow("student without a choice") << 3 << 0 << "/home";
        QTest::newRow("guest with a choice") << 0 << 3 << "/home";
        QTest::newRow("guest with a second level without third levels") << 0 << 2 << "/home";
    }
    // Plays a later run of the application: the device number, the reset mark and, depending on
    // the row, a session or a choice are already stored when the splash opens.
    void restoredSessionRoutesByRole() {
        QFETCH(int, role);
        QFETCH(int, levels);
        const bool complete = levels > 0;
        QFETCH(QString, route);
        StartupFixture f;
        f.scriptStartup();
        // A stored number has to be used as it is. Below, no generate_device_number request may
        // appear, and phone_numbers must carry D-9.
        f.storage->saveToDisk(QStringLiteral("device_number"), QStringLiteral("D-9"));
        // Without this mark the one-time reset would drop the choice stored below, and the guest
        // rows would end in the wizard.
        f.storage->saveToDisk(QStringLiteral("isCleared"), true);
        // Role 0 is the guest, who has neither a stored role nor a token, so the session token is
        // expected to be empty at the end.
        if (role != 0) {
            f.storage->saveToDisk(QStringLiteral("role_id"), role);
            f.putSecret(QStringLiteral("token"), QStringLiteral("T-1")); // as an earlier run left it
        }
        // With two levels the third key is still written, holding none(). Those rows expect /home,
        // so an empty third level counts as part of a finished choice.
        if (complete) {
            f.storeSelection(QStringLiteral("sectionData"), QStringLiteral("University"), 1);
            f.storeSelection(QStringLiteral("unvData"), QStringLiteral("Kuwait University"), 11);
            if (levels == 3)
                f.storeSelection(QStringLiteral("subjectData"), QStringLiteral("Engineering"), 111);
            else
                selection_store::store(*f.storage, QStringLiteral("subjectData"),
                                       models::SelectedSections::none());
        }
        // Set beforehand so that the check at the end can see the start clear it. If it were false
        // from the outset, that check would prove nothing.
        after403Res = true;
        openSplash();
        QTRY_COMPARE_WITH_TIMEOUT(f.route(), route, 10000);

        QVERIFY(!f.requestedPaths().contains(QStringLiteral("generate_device_number")));
        QCOMPARE(f.server.requestsTo(QStringLiteral("phone_numbers"))
                     .first()
                     .queryValue(QStringLiteral("device_number")),
                 QStringLiteral("D-9"));
        QCOMPARE(currentRoleId.value(), role);
        QCOMPARE(sessionToken.value(), role != 0 ? QStringLiteral("T-1") : QString());
        QVERIFY(!after403Res.value());
        if (complete)
            QCOMPARE(engine::registry().find<HomeController>()->secondLevelIndex.value(), 0);
    }

    // Stores the same full choice as the guest row above but leaves isCleared unset. The reset
    // therefore runs before the route is decided, and the guest lands in the wizard instead of on
    // /home. With the mark now stored, a later start leaves the choice alone.
    void oneTimeResetForgetsAStoredChoiceOnce() {
        StartupFixture f;
        f.scriptStartup();
        f.storeSelection(QStringLiteral("sectionData"), QStringLiteral("University"), 1);
        f.storeSelection(QStringLiteral("unvData"), QStringLiteral("Kuwait University"), 11);
        f.storeSelection(QStringLiteral("subjectData"), QStringLiteral("Engineering"), 111);
        openSplash();
        QTRY_COMPARE_WITH_TIMEOUT(f.route(), QStringLiteral("/InitialSettings"), 10000);
        QVERIFY(f.storage->getFromDisk(QStringLiteral("sectionData")).isNull());
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("isCleared")), QVariant(true));
    }

    // The type of the value decides as well as its content: the number 0 means an optional update
    // and still opens the update page, while the text "0" means none. The bytes are raw JSON,
    // which is why the last row carries its own quotes.
    void versionGateOpensTheUpdatePage_data() {
        QTest::addColumn<QByteArray>("required");
        QTest::addColumn<QString>("route");
        QTest::newRow("optional") << QByteArray("0") << "/Versioning";
        QTest::newRow("mandatory") << QByteArray("1") << "/Versioning";
        QTest::newRow("text zero is no update") << QByteArray("\"0\"") << "/InitialSettings";
    }
    void versionGateOpensTheUpdatePage() {
        QFETCH(QByteArray, required);
        QFETCH(QString, route);
        StartupFixture f;
        f.scriptStartup(required);
        // Starts as true so that both outcomes can be seen: it stays true when the update page
        // opens and turns false when the start goes on to the wizard.
        after403Res = true;
        openSplash();
        QTRY_COMPARE_WITH_TIMEOUT(f.route(), route, 10000);
        // The expected route doubles as the expected flag, true for the two rows that end at
        // /Versioning and false for the third.
        QCOMPARE(after403Res.value(), route == u"/Versioning");
    }

    void failingAvailabilityShowsTheErrorAndRetries() {
        StartupFixture f;
        f.scriptStartup();
        // Has to be read before goOffline(), because going offline changes the base address and
        // the retry needs the working one back.
        const QString reachable = apiBaseUrl;
        f.goOffline();
        openSplash();
        QTRY_VERIFY_WITH_TIMEOUT(failureLabel() && failureLabel()->isVisible(), 10000);
        QVERIFY2(failureLabel()->text().contains(QStringLiteral("No Internet connection")),
                 qPrintable(failureLabel()->text()));
        // A screen reader is to hear the same reason that is shown, so the accessible name has to
        // follow the text.
        QCOMPARE(failureLabel()->accessibleName(), failureLabel()->text());
        QVERIFY(retryButton()->isVisible());
        QVERIFY(!retryButton()->accessibleName().isEmpty());
        // A failed step leaves the user on the splash, and nothing may have reached the server by
        // then.
        QCOMPARE(f.route(), QStringLiteral("/Splash"));
        QVERIFY(f.server.requests().isEmpty());

        // The address is restored before the click, because the retry starts sending straight from
        // it.
        apiBaseUrl = reachable;
        retryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.route(), QStringLiteral("/InitialSettings"), 10000);
        // The retry begins again with the availability check, and as the server saw nothing
        // before, that is the first path on record.
        QCOMPARE(f.requestedPaths().first(), QStringLiteral("version/is_live"));
    }

    // The tree is a step of its own: without it the start ends there, and a retry goes on.
    void aTreeThatDoesNotComeShowsTheErrorAndRetries() {
        StartupFixture f;
        f.scriptStartup();
        // The reply has status 200 and reports success, but its data is an object where the tree
        // is a list. The failure therefore comes from reading the reply and not from the
        // connection.
        f.server.on(QStringLiteral("sections"),
                    ScriptedReply::json(200, R"({"success":true,"message":"","data":{"id":1}})"));
        openSplash();
        QTRY_VERIFY_WITH_TIMEOUT(failureLabel() && failureLabel()->isVisible(), 10000);
        QVERIFY(!failureLabel()->text().isEmpty());
        QCOMPARE(f.route(), QStringLiteral("/Splash"));

        // Scripting the same path again replaces the unreadable reply, so the retry can get past
        // this step.
        f.server.on(QStringLiteral("sections"), ScriptedReply::json(200, StartupFixture::sectionsReply()));
        retryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.route(), QStringLiteral("/InitialSettings"), 10000);
    }

    // The page runs the sequence through an operation that raises nothing: a failed step gives no
    // route and leaves why for the page; a start that goes through clears it.
    void aFailedStartGivesNoRouteAndSaysWhy() {
        // Calls startUp() directly, without a splash page, so that its result and any exception
        // can be seen here.
        StartupFixture f;
        f.scriptStartup();
        const QString reachable = apiBaseUrl;
        f.goOffline();
        // Registered ahead of the others and kept in a variable, because the reason for the
        // failure is read from this same instance after the run.
        const auto main = registerOrKeep<MainController>();
        const StartupControllers controllers =
            startupControllers(registerOrKeep<HomeController>(), registerOrKeep<MyDrawerController>(), main);
        bool threw = false;
        std::optional<QString> route;
        // Catching here turns an exception into a failed check of its own, separate from the check
        // that no route came back.
        try {
            route = testing::await(startUp(controllers));
        } catch (const std::exception&) {
            threw = true;
        }
        QVERIFY(!threw);
        QVERIFY(!route);
        QVERIFY2(main->startupFailure.value().contains(QStringLiteral("No Internet connection")),
                 qPrintable(main->startupFailure.value()));

        apiBaseUrl = reachable;
        // The second run reuses the same controllers, so the reason left by the first run is still
        // there until the successful start clears it.
        route = testing::await(startUp(controllers));
        QCOMPARE(route, std::optional<QString>(QStringLiteral("/InitialSettings")));
        QVERIFY(main->startupFailure.value().isEmpty());
    }

    // The connection works and the status is 200, but success is false. The label has to show the
    // server's message alone, unlike the offline case, where the text only has to contain the
    // expected words.
    void refusedAvailabilityShowsTheServersMessage() {
        StartupFixture f;
        f.scriptStartup();
        f.server.on(QStringLiteral("version/is_live"),
                    ScriptedReply::json(
                        200, "{\"success\":false,\"message\":\"This version is unknown\",\"data\":null}"));
        openSplash();
        QTRY_VERIFY_WITH_TIMEOUT(failureLabel() && failureLabel()->isVisible(), 10000);
        QCOMPARE(failureLabel()->text(), QStringLiteral("This version is unknown"));
        QCOMPARE(failureLabel()->accessibleName(), failureLabel()->text());
        // A refusal ends the sequence at once: the version request, which would come next, must
        // not be sent.
        QCOMPARE(f.requestedPaths(), QStringList{QStringLiteral("version/is_live")});
    }

    // The reply offers a plain http link to another host, the refused case from the link table. A
    // refused link is no failure: the start goes on with the address it had and reaches the
    // wizard.
    void unsafeLiveLinkKeepsTheBase() {
        StartupFixture f;
        f.scriptStartup();
        f.server.on(QStringLiteral("version/is_live"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{\"is_live\":true,"
                                             "\"live_link\":\"http://attacker.example/public/api/\"}}"));
        const QString base = apiBaseUrl;
        openSplash();
        QTRY_COMPARE_WITH_TIMEOUT(f.route(), QStringLiteral("/InitialSettings"), 10000);
        QCOMPARE(apiBaseUrl, base);
    }

    // The server refuses the session: the wipe says why, and the page the splash opens next says it
    // again, however long the splash took (here longer than a snack bar shows).
    void aSessionTheServerEndedIsSaidOnThePageThatFollows() {
        // The message is expected twice: on the splash right after the 403, and again on the
        // wizard. The splash is held for 6.5 seconds in between, so the second sighting has to be
        // a fresh showing and not the first one still on screen.
        StartupFixture f;
        f.scriptStartup();
        f.signIn(QStringLiteral("tok-1"));
        // The test begins on /home as a signed-in user, so that arriving at /Splash below is the
        // work of the refused request.
        engine::navigator().setHome([] { return new testing::StandIn(QStringLiteral("/home")); },
                                    QStringLiteral("/home"));
        const QString ended = NetworkService::sessionEndedMessage();
        QCOMPARE(ended,
                 Translation::translate(QStringLiteral("Your account has been used by another user or "
                                                       "deleted, Please contact with the administration")));
        // Replaces the reply that scriptStartup() set for this path with the same content, only
        // late. The wait for the wizard further down is 20 seconds to leave room for it.
        f.server.on(QStringLiteral("version/is_live"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{\"is_live\":true,"
                                             "\"live_link\":\"" +
                                                 f.server.baseUrl().toString().toUtf8() + "\"}}")
                        .delayedBy(std::chrono::milliseconds(6500)));
        f.server.on(QStringLiteral("courses"),
                    ScriptedReply::json(403, R"({"success":false,"message":"Your session has ended."})"));
        NetworkService network;
        // A 403 comes back as a handled result, so the caller has nothing left to report. By the
        // time the call has finished, the wipe has already moved to the splash.
        QVERIFY(testing::await(network.getwithToken(QStringLiteral("courses"))).isHandled());
        QCOMPARE(f.route(), QStringLiteral("/Splash"));
        QCOMPARE(engine::currentSnackBar(), ended);

        QTRY_COMPARE_WITH_TIMEOUT(f.route(), QStringLiteral("/InitialSettings"), 20000);
        QCOMPARE(engine::currentSnackBar(), ended);
        QLabel* note = nullptr;
        // The note hangs directly from the window and not from a page, so only the window's direct
        // children are searched, and the label is recognised by its text.
        for (QLabel* label : f.host->window()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->text() == ended)
                note = label;
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->accessibleName(), ended);
    }

    // The page is destroyed at the end of the inner block, before its delay has run out. Its
    // pending start has to go with it, or it would run against a page that no longer exists.
    void splashThatIsGoneNeverStarts() {
        StartupFixture f;
        f.scriptStartup();
        StartupBinding().dependencies(); // as the start registers them
        {
            Splash splash;
            splash.show();
        }
        // Waits 300 ms beyond the delay, so a start that outlived the page would have had time to
        // send its first request.
        QTest::qWait(Splash::delayMs + 300);
        QVERIFY(f.server.requests().isEmpty());
    }
};

// Supplies main() with an application object and runs the private slots in order, feeding each the
// rows of its _data slot where there is one.
QTEST_MAIN(SplashSequence)
#include "tst_splash_sequence.moc"
