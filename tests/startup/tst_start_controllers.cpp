// The controllers the start-up relies on, against a scripted server: MainController's replies and
// HomeController's loads, guest token, stale replies and loading states.
#include "startup_fixture.h"

#include "../core/log_capture.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/main_controller.h"
#include "Controller/my_drawer_controller.h"
#include "engine/overlay/overlays.h"
#include "router/app_wiring.h"
#include "services/network_service/status_hooks.h"

using testing::await;
using testing::ScriptedReply;
using testing::StartupFixture;

namespace {

// Builds a full reply for "home" in which only the cart count varies, so a test can tell from that
// number which reply was taken over. The lists are empty and the other counts fixed.
QByteArray homeReply(int cartCount) {
    return "{\"success\":true,\"message\":\"\",\"data\":{\"cart_count\":" + QByteArray::number(cartCount) +
           ",\"notification_count\":4,\"installment_count\":1,\"stories\":[],\"packages\":[],"
           "\"courses\":[],\"teachers\":[],\"slides\":[],\"coupons\":[],\"my_subscriptions\":[]}}";
}

} // namespace

// Calls the controllers directly, without a splash or a route decision, and awaits each load. What
// a load leaves in the controller's values, the globals and storage is the result under test. Each
// test builds its own fixture first and only then registers the controller, so the controller
// meets the cleared globals and the scripted server.
class StartControllers : public QObject {
    Q_OBJECT

private slots:
    // An update is pending for any number in "required", 0 included, but not for the text "0" or a
    // missing field. The second column follows show_marlo, kept as text: 1 becomes "1", and a
    // missing field becomes the word "null" and not an empty string.
    void versionReplyIsKeptAsItCame_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("drawerLinkShown");
        QTest::newRow("optional") << QByteArray("{\"required\":0}") << true << "null";
        QTest::newRow("mandatory") << QByteArray("{\"required\":1,\"show_marlo\":1}") << true << "1";
        QTest::newRow("text zero") << QByteArray("{\"required\":\"0\"}") << false << "null";
        QTest::newRow("absent") << QByteArray("{}") << false << "null";
    }
    void versionReplyIsKeptAsItCame() {
        QFETCH(QByteArray, data);
        QFETCH(bool, update);
        QFETCH(QString, drawerLinkShown);
        StartupFixture f;
        f.server.on(QStringLiteral("version"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":" + data + "}"));
        const auto main = registerOrKeep<MainController>();
        await(main->initVersionState());
        QCOMPARE(main->updatePending(), update);
        // The leading :: picks the global, since QFETCH has declared a local of the same name that
        // would hide it.
        QCOMPARE(::drawerLinkShown, drawerLinkShown);
    }

    // Status 200 with success false still counts as a refusal. Neither the global nor storage may
    // take anything from it, because a stored number is what makes a later start skip this
    // request.
    void refusedDeviceNumberKeepsItEmpty() {
        StartupFixture f;
        f.server.on(QStringLiteral("generate_device_number"),
                    ScriptedReply::json(200, "{\"success\":false,\"message\":\"busy\",\"data\":null}"));
        const auto main = registerOrKeep<MainController>();
        await(main->generateDeviceNumber());
        QCOMPARE(deviceNumber, QString());
        QVERIFY(f.storage->getFromDisk(QStringLiteral("device_number")).isNull());
    }

    void phoneNumbersAreNotLogged() {
        StartupFixture f;
        f.server.on(QStringLiteral("phone_numbers"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{\"phone_numbers\":"
                                             "[\"+965 99887766\"],\"saved_password\":1}}"));
        const auto main = registerOrKeep<MainController>();
        // Created just before the request, so that it records whatever the load and the reading of
        // its reply write to the log.
        testing::LogCapture log;
        await(main->getNumbersHistory());
        // Shows first that the number did arrive. Without this, its absence from the log would
        // prove nothing.
        QCOMPARE(main->numberHistory.value().phoneNumbers, QStringList{QStringLiteral("+965 99887766")});
        // Searches for the digits without prefix or space, so a number logged in another format is
        // found too. On failure the captured lines are printed.
        QVERIFY2(!log.anyContains(QStringLiteral("99887766")), qPrintable(log.lines.join(u'\n')));
    }

    // The server may report success and still send null as data. That must leave the default
    // record, with an empty list and savedPassword false, and must not end the load with an error.
    void nullNumberHistoryKeepsTheEmptyRecord() {
        StartupFixture f;
        f.server.on(QStringLiteral("phone_numbers"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":null}"));
        const auto main = registerOrKeep<MainController>();
        await(main->getNumbersHistory());
        QVERIFY(main->numberHistory.value().phoneNumbers.isEmpty());
        QVERIFY(!main->numberHistory.value().savedPassword);
    }

    // The fixture has cleared the guest token, so G-5 in the "guest" header can only come from
    // guestCreate(). The token has to be both stored for later runs and used by the very next
    // request, without a restart.
    void newGuestTokenIsUsedAtOnce() {
        StartupFixture f;
        f.server.on(
            QStringLiteral("guest/create"),
            ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{\"token\":\"G-5\"}}"));
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeReply(0)));
        const auto home = registerOrKeep<HomeController>();
        await(home->guestCreate());
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("guestToken")), QVariant(QStringLiteral("G-5")));
        await(home->getHome());
        QCOMPARE(f.server.requestsTo(QStringLiteral("home")).first().header("guest"), QByteArray("G-5"));
    }

    // Two loads overlap and finish in reverse. The first request is answered with cart count 1
    // after 150 ms, the second at once with 2. The late 1 belongs to the older load and has to be
    // dropped, so both the controller and the global cart count stay at 2.
    void olderReplyNeverOverwritesANewerOne() {
        StartupFixture f;
        f.server.on(QStringLiteral("home"),
                    QList<ScriptedReply>{
                        ScriptedReply::json(200, homeReply(1)).delayedBy(std::chrono::milliseconds(150)),
                        ScriptedReply::json(200, homeReply(2))});
        const auto home = registerOrKeep<HomeController>();
        auto first = home->getHome();
        // The replies are handed out in the order the requests arrive. Without this wait the
        // second load could reach the server first and receive the delayed reply.
        QVERIFY(f.server.waitForRequests(1));
        await(home->getHome());
        QCOMPARE(home->homeData.value().cartCount, std::optional<qint64>(2));
        // The older load is still awaited to its end, since only then has its late reply had the
        // chance to overwrite anything. The task is moved in because await() takes it over.
        await(std::move(first));
        QCOMPARE(home->homeData.value().cartCount, std::optional<qint64>(2));
        QCOMPARE(cartCount.value(), 2);
    }

    // The home reply is held back for 150 ms while the teachers arrive at once. The finished load
    // may end only its own loading flag: homeLoading stays true, and so does the general
    // isLoading, until the home load is done as well.
    void eachLoadKeepsItsOwnPlaceholders() {
        StartupFixture f;
        f.server.on(QStringLiteral("home"),
                    ScriptedReply::json(200, homeReply(1)).delayedBy(std::chrono::milliseconds(150)));
        f.server.on(QStringLiteral("teachers"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":[]}"));
        const auto home = registerOrKeep<HomeController>();
        auto homeLoad = home->getHome();
        await(home->getTeachers());
        QVERIFY(!home->teachersLoading.value());
        QVERIFY(home->homeLoading.value());
        QVERIFY(home->isLoading.value());
        await(std::move(homeLoad));
        QVERIFY(!home->homeLoading.value());
        QVERIFY(!home->isLoading.value());
    }

    // Both replies carry data next to success false, a cart count of 9 and one teacher. None of it
    // may be taken over: the count stays unset in the controller and 0 in the global, and the list
    // stays empty.
    void refusedReplyDataIsNotRead() {
        StartupFixture f;
        f.server.on(
            QStringLiteral("home"),
            ScriptedReply::json(200, "{\"success\":false,\"message\":\"no\",\"data\":{\"cart_count\":9}}"));
        f.server.on(QStringLiteral("teachers"),
                    ScriptedReply::json(200, "{\"success\":false,\"message\":\"no\",\"data\":[{\"id\":1}]}"));
        const auto home = registerOrKeep<HomeController>();
        await(home->getHome());
        await(home->getTeachers());
        QVERIFY(!home->homeData.value().cartCount);
        QCOMPARE(cartCount.value(), 0);
        QVERIFY(home->teachers.value().isEmpty());
    }

    // Awaiting the load offline has to return normally and not throw. The loading flags, that of
    // the stories included, must end even without a reply, or the page would show its placeholders
    // for good.
    void failedHomeLoadStillEndsItsPlaceholders() {
        StartupFixture f;
        f.goOffline();
        const auto home = registerOrKeep<HomeController>();
        await(home->getHome());
        QVERIFY(!home->homeData.value().cartCount);
        QVERIFY(!home->homeLoading.value());
        QVERIFY(!home->storiesLoading.value());
        QCOMPARE(cartCount.value(), 0);
    }

    // The stop report of a live story answers what the server said, and nothing when it never
    // reached the server.
    void aStoryStopReportAnswersWhatCameOfIt_data() {
        QTest::addColumn<QString>("reply"); // empty: no connection
        QTest::addColumn<std::optional<bool>>("stopped");
        QTest::newRow("taken") << "true" << std::optional<bool>(true);
        QTest::newRow("refused") << "false" << std::optional<bool>(false);
        QTest::newRow("no connection") << "" << std::optional<bool>();
    }
    void aStoryStopReportAnswersWhatCameOfIt() {
        QFETCH(QString, reply);
        QFETCH(std::optional<bool>, stopped);
        StartupFixture f;
        // The row's text goes into the reply as a bare JSON boolean, so it has to be true or
        // false. A row without text takes the server away instead.
        if (reply.isEmpty())
            f.goOffline();
        else
            f.server.on(QStringLiteral("live_story_stopped"),
                        ScriptedReply::json(200, "{\"success\":" + reply.toUtf8() +
                                                     ",\"message\":\"\",\"data\":null}"));
        const auto home = registerOrKeep<HomeController>();
        // The three outcomes stay apart: true and false are the server's answer, and an empty
        // optional means it was never asked. Folding the last into false would make a lost
        // connection look like a refusal.
        QCOMPARE(await(home->liveStoryStoppedApi(5)), stopped);
        // The busy state must have ended in each of the three cases, the one without a connection
        // included.
        QVERIFY(!engine::isBusy());
    }

    // Each level is looked up by id inside the entry found one level above. For 1, 12, 121 the
    // section is entry 0, 12 is entry 1 in it and 121 entry 0 below that. For 2, 21, 5 the section
    // is entry 1 and 21 entry 0, which has no third list, so 5 is not found and its index stays 0.
    void levelIndicesFollowTheStoredChoice_data() {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<qint64>("third");
        QTest::addColumn<QList<int>>("indices");
        QTest::newRow("all found") << qint64(1) << qint64(12) << qint64(121) << QList<int>{0, 1, 0};
        QTest::newRow("second level without a third list")
            << qint64(2) << qint64(21) << qint64(5) << QList<int>{1, 0, 0};
        QTest::newRow("unknown ids keep the indices")
            << qint64(9) << qint64(9) << qint64(9) << QList<int>{0, 0, 0};
    }
    void levelIndicesFollowTheStoredChoice() {
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(qint64, third);
        QFETCH(QList<int>, indices);
        StartupFixture f;
        f.server.on(QStringLiteral("sections"), ScriptedReply::json(200, StartupFixture::sectionsReply()));
        // The choice is set before the tree is loaded, because the indices are worked out as part
        // of the load. The titles stay empty, so a match can only come from the ids.
        sectionData = {models::Name{}, first};
        unvData = {models::Name{}, second};
        subjectData = {models::Name{}, third};
        const auto home = registerOrKeep<HomeController>();
        await(home->getSections());
        QCOMPARE(home->sections.value().size(), 2);
        // The extra parentheses keep the commas of the braced list from being read as separate
        // arguments of the macro.
        QCOMPARE((QList<int>{home->firstLevelIndex, home->secondLevelIndex, home->thirdLevelIndex}), indices);
        QVERIFY(!home->sectionsLoading.value());
    }

    // The two rows fail at different points: one never gets a reply, the other gets a 200 whose
    // data is an object where the tree is a list. Both must look the same to the pages.
    void aTreeThatDoesNotComeRaisesNothing_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("offline") << "offline";
        QTest::newRow("a tree that does not read") << "unreadable";
    }
    // The pages keep an empty tree and nothing reaches them; the start-up reads why. One that
    // comes afterwards clears it.
    void aTreeThatDoesNotComeRaisesNothing() {
        QFETCH(QString, failing);
        StartupFixture f;
        // Read before the server is taken away, since the second half of the test needs the
        // working address again.
        const QString reachable = apiBaseUrl;
        if (failing == u"offline")
            f.goOffline();
        else
            f.server.on(QStringLiteral("sections"),
                        ScriptedReply::json(200, R"({"success":true,"message":"","data":{"id":1}})"));
        const auto home = registerOrKeep<HomeController>();
        bool threw = false;
        try {
            await(home->getSections());
        } catch (const std::exception&) {
            threw = true;
        }
        QVERIFY(!threw);
        // The reason is kept beside the empty tree, which is how the start-up can tell a failed
        // load from a tree that has no entries. The loading flag has to end all the same.
        QVERIFY(home->sectionsFailure());
        QVERIFY(home->sections.value().isEmpty());
        QVERIFY(!home->sectionsLoading.value());

        // Puts the address back for the offline row and changes nothing for the other one, which
        // never left it. The new script below then serves both rows.
        apiBaseUrl = reachable;
        f.server.on(QStringLiteral("sections"), ScriptedReply::json(200, StartupFixture::sectionsReply()));
        await(home->getSections());
        // The same controller is loaded again, so a reason left over from the first attempt would
        // still show here.
        QVERIFY(!home->sectionsFailure());
        QCOMPARE(home->sections.value().size(), 2);
    }

    void status410EmptiesTheTree() {
        StartupFixture f;
        f.server.on(QStringLiteral("sections"), ScriptedReply::json(200, StartupFixture::sectionsReply()));
        // The wiring has to be in place before resetHomeSections() is called: that function takes
        // no argument, so it can reach the controller only through what has been installed and
        // registered.
        installAppWiring();
        const auto home = registerOrKeep<HomeController>();
        await(home->getSections());
        // The hook is called directly and no 410 reply is scripted, so what is checked is the way
        // from the hook to the controller. The tree was loaded beforehand, so that there is
        // something to empty.
        resetHomeSections();
        QVERIFY(home->sections.value().isEmpty());
    }
};

QTEST_MAIN(StartControllers)
#include "tst_start_controllers.moc"
