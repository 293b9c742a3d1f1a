// HomeTeacherController against a scripted server: the home and chart loads with success, refusal
// and a lost connection, the year they leave, the bell's counter, the paged lists and the story cursor.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "services/network_service/api_exception.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using testing::await;
using testing::ScriptedReply;

namespace {

// Builds the reply body around the data. An Undefined value leaves the "data" key out altogether,
// while a null value would still be written as null. With success false the message becomes "Not
// now".
QByteArray envelope(const QJsonValue& data, bool success = true) {
    QJsonObject reply{{"success", success}, {"message", success ? "" : "Not now"}};
    if (!data.isUndefined())
        reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// The id goes into the English name, so course(31) is named "Course 31". The creation time matters
// only to callers that pass their own.
QJsonObject course(int id, const QString& createdAt = QStringLiteral("2024-03-01T10:00:00.000000Z")) {
    return {{"id", id},
            {"name", QJsonObject{{"en", QStringLiteral("Course %1").arg(id)}}},
            {"active", true},
            {"created_at", createdAt}};
}

QJsonObject story(int id) {
    return {{"id", id}, {"url", QStringLiteral("http://stories/%1").arg(id)}};
}

// A home record of `year` whose chart holds the year as January's income.
QJsonObject home(int year, std::optional<int> notifications = std::nullopt) {
    QJsonArray chart;
    // The first entry tells replies apart: home(2024) yields 2024, 10, 20 and so on up to 110, so
    // reading chart entry 0 shows whose record is held.
    for (int month = 0; month < 12; ++month)
        chart.append(month == 0 ? year : month * 10);
    QJsonObject data{{"chart", chart},
                     {"stories", QJsonArray{story(1), story(2), story(3)}},
                     {"courses", QJsonArray{course(31, "2021-09-01T10:00:00.000000Z"), course(32)}},
                     {"active_classes", QJsonArray{}}};
    // This tests whether a count was passed, not its value: 0 is still written as a count, and
    // only nullopt leaves the key out.
    if (notifications)
        data.insert("notification_count", *notifications);
    return data;
}

// The total is independent of the rows sent, so a page can announce more courses than it carries:
// page({1, 2}, 5) leaves three to come.
QJsonObject page(const QList<int>& ids, int total) {
    QJsonArray rows;
    for (int id : ids)
        rows.append(course(id));
    return {{"courses", rows}, {"total_courses", total}};
}

// Sets up a signed-in session, the controller under test and a closed port to fail against. Each
// test makes its own, so scripted replies do not carry over from one test to the next.
class Fixture : public testing::NetworkFixture {
public:
    Fixture() {
        // The scripted server and the client's session use the same token, and both are set before
        // the controller is obtained.
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        teacher = registerOrKeep<HomeTeacherController>();
    }
    // Members are destroyed in reverse order of declaration, so without this reset the closed port
    // would go before the controller's pointer. The base class is destroyed after both.
    ~Fixture() { teacher.reset(); }

    // Only the client's base address changes; the scripted server keeps running. The client stays
    // offline until apiBaseUrl is set again.
    void goOffline() { apiBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.port()); }

    // Runs the load; true when it failed with an exception of the REST client.
    static bool failed(QCoro::Task<> task) {
        // Waits for the task to finish. Only ApiException counts as a failure here; another
        // exception type passes through to the test. A refused reply gives false, since the load
        // ends without throwing.
        try {
            await(std::move(task));
        } catch (const ApiException&) {
            return true;
        }
        return false;
    }

    std::shared_ptr<HomeTeacherController> teacher;
    testing::ClosedPort closed;
};

// Tests that compare years read this once into a local, so their expectations within a run share
// one value.
int thisYear() {
    return QDate::currentDate().year();
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data, where there is one.
class TeacherHomeController : public QObject {
    Q_OBJECT

private slots:
    void theHomeLoadsTheCurrentYear_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("success") << "success";
        QTest::newRow("refused") << "refused";
        QTest::newRow("offline") << "offline";
    }
    // A first home, then a chart step back a year, then a refresh: every refresh starts at the
    // current year, and a step that fails leaves the year of the values shown.
    void theHomeLoadsTheCurrentYear() {
        QFETCH(QString, reply);
        Fixture f;
        const int now = thisYear();
        // Starts away from 0, so that the 0 expected below can only have come from the reply.
        notificationCount = 4;
        f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, envelope(home(now, 0))));
        QVERIFY(!Fixture::failed(f.teacher->getHome()));
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/home")).last().queryValue("year"),
                 QString::number(now));
        QCOMPARE(f.teacher->year.value(), now);
        QCOMPARE(f.teacher->homeData.value().chart.value(0), now);
        QCOMPARE(notificationCount.value(), 0); // a count of 0 is a count
        QVERIFY(!f.teacher->isLoading.value() && !f.teacher->isLoadingChart.value() &&
                !f.teacher->isLoadingStories.value());

        // Going offline needs no new reply. The other two rows send the same record of the
        // previous year and differ only in the success flag, so a refusal carries data that must
        // not be taken over.
        if (reply == u"offline")
            f.goOffline();
        else
            f.server.on(QStringLiteral("teacher/home"),
                        ScriptedReply::json(200, envelope(home(now - 1), reply == u"success")));
        // Only the lost connection reaches the caller as an exception; a refusal ends quietly and
        // shows only in the values that stay.
        QCOMPARE(Fixture::failed(f.teacher->getChart(now - 1)), reply == u"offline");
        const bool success = reply == u"success";
        // With 2024 as the current year, success moves both the year and the first chart entry to
        // 2023, while refused and offline leave both at 2024.
        QCOMPARE(f.teacher->year.value(), success ? now - 1 : now);
        QCOMPARE(f.teacher->homeData.value().chart.value(0), success ? now - 1 : now);
        QVERIFY(!f.teacher->isLoadingChart.value());

        // A refresh: back to this year; a reply without a count leaves the bell alone.
        f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, envelope(home(now))));
        // Undoes goOffline for the offline row; without it the refresh would go to the closed
        // port.
        apiBaseUrl = f.server.baseUrl().toString();
        // A value other than the 0 loaded earlier, so a reset of the counter would be noticed.
        notificationCount = 3;
        QVERIFY(!Fixture::failed(f.teacher->getHome()));
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/home")).last().queryValue("year"),
                 QString::number(now));
        QCOMPARE(f.teacher->year.value(), now);
        QCOMPARE(notificationCount.value(), 3);
    }

    // Two steps of the chart in a row: the values of the step asked for last stay.
    void theLastStepAskedForWins() {
        Fixture f;
        const int now = thisYear();
        // The older step's reply is held back 300 ms so that it comes in after the newer one.
        // Simply storing whatever arrives last would then leave the chart on now - 1.
        f.server.on(
            QStringLiteral("teacher/home"),
            QList<ScriptedReply>{
                ScriptedReply::json(200, envelope(home(now - 1))).delayedBy(std::chrono::milliseconds(300)),
                ScriptedReply::json(200, envelope(home(now - 2)))});
        // A QCoro task starts running when it is called, so both loads are under way before either
        // is awaited.
        auto first = f.teacher->getChart(now - 1);
        auto second = f.teacher->getChart(now - 2);
        await(std::move(second));
        // The overtaken load must also finish before the comparisons, or its late reply would not
        // have had its chance to overwrite the values.
        await(std::move(first));
        QCOMPARE(f.teacher->year.value(), now - 2);
        QCOMPARE(f.teacher->homeData.value().chart.value(0), now - 2);
    }

    // A load overtaken by a later one does not end the later one's loading: the page would show the
    // older record, then the newer, and the chart would be built twice.
    void anOvertakenLoadLeavesTheFlagsToTheLaterOne_data() {
        QTest::addColumn<bool>("laterIsHome");
        QTest::newRow("home, then home") << true;
        QTest::newRow("home, then a chart year") << false;
    }
    void anOvertakenLoadLeavesTheFlagsToTheLaterOne() {
        QFETCH(bool, laterIsHome);
        Fixture f;
        const int now = thisYear();
        // The delays of 300 and 3000 ms leave a wide gap in which the first load has ended and the
        // later one is still running. The flags are checked in that gap.
        f.server.on(
            QStringLiteral("teacher/home"),
            QList<ScriptedReply>{
                ScriptedReply::json(200, envelope(home(now))).delayedBy(std::chrono::milliseconds(300)),
                ScriptedReply::json(200, envelope(home(now - 1)))
                    .delayedBy(std::chrono::milliseconds(3000))});
        auto first = f.teacher->getHome();
        QVERIFY(f.server.waitForRequests(1)); // the first reply is the first request's
        auto later = laterIsHome ? f.teacher->getHome() : f.teacher->getChart(now - 1);
        await(std::move(first));
        QVERIFY(f.teacher->isLoadingChart.value());
        // A chart load does not count as loading the home, so isLoading stays up only when the
        // later load is a home load. The chart flag is up in both cases.
        QCOMPARE(f.teacher->isLoading.value(), laterIsHome);
        await(std::move(later));
        QVERIFY(!f.teacher->isLoadingChart.value());
        QVERIFY(!f.teacher->isLoading.value());
        QVERIFY(!f.teacher->isLoadingStories.value());
        // The later reply holds the chart of now - 1 in both rows, yet getHome ends on now: the
        // year follows the request, not the values in the record.
        QCOMPARE(f.teacher->year.value(), laterIsHome ? now : now - 1);
        QVERIFY2(f.server.unexpected().isEmpty(), qPrintable(f.server.unexpected().join(u'\n')));
    }

    void aListPageThatDoesNotComeChangesNothing_data() {
        QTest::addColumn<bool>("activeClasses");
        QTest::addColumn<QString>("reply");
        // Two lists times three kinds of reply give six rows, with names such as "courses,
        // refused".
        for (const bool active : {false, true})
            for (const char* reply : {"offline", "refused", "without its list"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(active ? "paid classes" : "courses", reply)))
                    << active << QString::fromLatin1(reply);
    }
    // The see-all list keeps the rows it shows; the flags go down and nothing is raised to the page.
    void aListPageThatDoesNotComeChangesNothing() {
        QFETCH(bool, activeClasses);
        QFETCH(QString, reply);
        Fixture f;
        const QString path =
            activeClasses ? QStringLiteral("teacher/active_classes") : QStringLiteral("teacher/courses");
        // The two endpoints name their list and total differently. Both announce 4 rows but send
        // one or two, so a further page is still outstanding when page 1 is asked for.
        const QJsonObject first =
            activeClasses ? QJsonObject{{"active_classes", QJsonArray{QJsonObject{{"id", 3}}}}, {"total", 4}}
                          : page({1, 2}, 4);
        f.server.on(path, ScriptedReply::json(200, envelope(first)));
        const auto load = [&](int at) {
            return activeClasses ? f.teacher->getActiveCourses(at) : f.teacher->getCourses(at);
        };
        // Counts the rows of the list under test; a missing list counts as 0 instead of
        // dereferencing an empty optional.
        const auto held = [&] {
            return activeClasses ? f.teacher->allActiveCourses.value()
                                       .activeClasses.value_or(QList<models::home_teacher::ActiveClass>())
                                       .size()
                                 : f.teacher->allCourses.value()
                                       .courses.value_or(QList<models::courses::Courses>())
                                       .size();
        };
        await(load(0));
        const qsizetype before = held();
        // Without rows to lose, the later comparison would pass even if a failed load cleared the
        // list.
        QVERIFY(before > 0);

        // "refused" sends success false with no data key; "without its list" sends success true
        // with an empty object, so the reply is accepted but lacks the expected fields.
        if (reply == u"offline")
            f.goOffline();
        else
            f.server.on(path, ScriptedReply::json(200, envelope(reply == u"refused"
                                                                    ? QJsonValue(QJsonValue::Undefined)
                                                                    : QJsonValue(QJsonObject{}),
                                                                reply != u"refused")));
        // Page 1 would append and page 0 would start the list again. Both must keep the rows and
        // leave the page counter at 1.
        for (const int at : {1, 0}) {
            bool threw = false;
            // Catches more than Fixture::failed does, since a reply without its list could fail
            // with something other than an ApiException.
            try {
                await(load(at));
            } catch (const std::exception&) {
                threw = true;
            }
            QVERIFY(!threw);
            QCOMPARE(held(), before);
            QCOMPARE(activeClasses ? f.teacher->activeClassPagesLoaded.value()
                                   : f.teacher->coursePagesLoaded.value(),
                     1);
            QVERIFY(!f.teacher->isLoading.value());
            QVERIFY(!f.teacher->isLoadingMore.value());
        }
    }

    void thePagesOfTheCoursesList() {
        Fixture f;
        // Replies are handed out in request order, for pages 0, 1, 2, 3 and 0 again. The repeated
        // ask for page 1 must not use one up, or the later replies would shift.
        f.server.on(QStringLiteral("teacher/courses"),
                    QList<ScriptedReply>{
                        ScriptedReply::json(200, envelope(page({1, 2}, 5))),
                        ScriptedReply::json(200, envelope(page({2, 3, 4}, 99))), // 2 moved a page down
                        ScriptedReply::json(200, envelope(page({}, 5))),
                        ScriptedReply::json(200, envelope(QJsonObject{{"courses", QJsonArray{}}})),
                        ScriptedReply::json(200, envelope(page({7}, 1))),
                    });
        // A course without an id appears as 0, so it fails the comparison instead of going
        // unnoticed.
        const auto ids = [&] {
            QList<qint64> held;
            for (const auto& c :
                 f.teacher->allCourses.value().courses.value_or(QList<models::courses::Courses>()))
                held.append(c.id.value_or(0));
            return held;
        };
        QVERIFY(!Fixture::failed(f.teacher->getCourses(0)));
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/courses")).last().queryValue("offset"), "0");
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/courses")).last().queryValue("limit"), "25");
        QCOMPARE(f.teacher->coursePagesLoaded.value(), 1);
        // Two rows are held of a total of 5.
        QVERIFY(f.teacher->hasMoreCourses());

        // One further page at a time: a second ask while it runs sends nothing.
        auto further = f.teacher->getCourses(1);
        auto again = f.teacher->getCourses(1);
        // The repeated ask is awaited first: it has to finish by itself, without a request of its
        // own.
        await(std::move(again));
        await(std::move(further));
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/courses")).size(), 2);
        // Course 2 comes in both pages, {1, 2} and {2, 3, 4}, but is held once, in its first
        // place.
        QCOMPARE(ids(), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(f.teacher->allCourses.value().totalCourses, 5); // the first page's total holds
        QCOMPARE(f.teacher->coursePagesLoaded.value(), 2);

        QVERIFY(!Fixture::failed(f.teacher->getCourses(2))); // an empty page changes nothing
        QCOMPARE(ids(), (QList<qint64>{1, 2, 3, 4}));
        // The empty page added no rows but did arrive, so the counter still goes from 2 to 3.
        QCOMPARE(f.teacher->coursePagesLoaded.value(), 3);

        bool threw = false;
        try {
            await(f.teacher->getCourses(3)); // a page without its total: not taken, nothing raised
        } catch (const std::exception&) {
            threw = true;
        }
        QVERIFY(!threw);
        QCOMPARE(ids(), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(f.teacher->coursePagesLoaded.value(), 3); // the counter waits for a page that arrived
        QVERIFY(!f.teacher->isLoadingMore.value());

        QVERIFY(!Fixture::failed(f.teacher->getCourses(0))); // a reload starts again
        // Page 0 replaces the rows instead of merging them, and the total of 1 is taken with it,
        // so no further page is left.
        QCOMPARE(ids(), (QList<qint64>{7}));
        QCOMPARE(f.teacher->coursePagesLoaded.value(), 1);
        QVERIFY(!f.teacher->hasMoreCourses());

        // The local edits of the course authoring pages.
        f.teacher->updateVisibleCourse(7);
        // Course 7 came with active true; the edit changes the held row without a new load.
        QCOMPARE(f.teacher->allCourses.value().courses->first().active, false);
        f.teacher->updateVisibleCourse(8); // not held: nothing
        f.teacher->deleteCousre(7);
        QVERIFY(ids().isEmpty());
        // Deleting takes out the row only; the total stays at the 1 the server sent.
        QCOMPARE(f.teacher->allCourses.value().totalCourses, 1);
    }

    void theStoryCursor() {
        Fixture f;
        f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, envelope(home(thisYear()))));
        await(f.teacher->getHome());
        // A copy of the loaded list, with ids 1, 2 and 3 at indexes 0 to 2. The dereference relies
        // on the home load having brought stories.
        const QList<models::home::Storys> stories = *f.teacher->homeData.value().stories;
        // The result has three outcomes: true when the cursor moved, false when there is no
        // neighbour on that side, and nullopt when the story is not in the list.
        QCOMPARE(f.teacher->getNextStory(stories[0]), std::optional<bool>(true));
        QCOMPARE(f.teacher->currentStory.value().id, 2);
        // The step starts from the story passed in, not from currentStory: the last story has no
        // next one, so the cursor stays at 2.
        QCOMPARE(f.teacher->getNextStory(stories[2]), std::optional<bool>(false));
        QCOMPARE(f.teacher->currentStory.value().id, 2);
        QCOMPARE(f.teacher->getPrevStory(stories[1]), std::optional<bool>(true));
        QCOMPARE(f.teacher->currentStory.value().id, 1);
        QCOMPARE(f.teacher->getPrevStory(stories[0]), std::optional<bool>(false));
        QCOMPARE(f.teacher->currentStory.value().id, 1);
        // An id that is not among the loaded stories, which must be told apart from reaching
        // either end.
        models::home::Storys stranger;
        stranger.id = 9;
        stranger.url = QStringLiteral("http://stories/9");
        QCOMPARE(f.teacher->getNextStory(stranger), std::nullopt);
        QCOMPARE(f.teacher->getPrevStory(stranger), std::nullopt);
    }
};

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TeacherHomeController)
#include "tst_teacher_home_controller.moc"
