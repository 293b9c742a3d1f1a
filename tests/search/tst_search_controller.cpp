// The two searches against a scripted server: what they send, what they keep, and which reply wins
// when several are under way.
#include "search_fixture.h"

#include <QRegularExpression>

using namespace std::chrono_literals;
using testing::await;

// Each test builds its own SearchFixture, scripts replies by path on its server, runs the
// controller held in `f.search`, and then reads both sides: the requests the server recorded and
// the observable result and loading values.
class TestSearchController : public QObject {
    Q_OBJECT

private slots:
    void studentSearchSendsTheKeyAndTheChosenLevels_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plain") << QStringLiteral("stat") << QByteArray("stat");
        // The second column is the exact text expected after `key=`. An unescaped `&` would end
        // the value and `#` would end the whole query, so "a&b=c#d+e%f g" has to leave as
        // `a%26b%3Dc%23d%2Be%25f%20g`, with the space as %20 and not as a plus.
        QTest::newRow("query characters stay in the text")
            << QStringLiteral("a&b=c#d+e%f g") << QByteArray("a%26b%3Dc%23d%2Be%25f%20g");
        // Ten letters of two UTF-8 bytes each, so twenty escapes.
        QTest::newRow("arabic") << QStringLiteral("الاستاتيكا")
                                << QByteArray("%D8%A7%D9%84%D8%A7%D8%B3%D8%AA%D8%A7%D8%AA%D9%8A%D9%83%D8%A7");
    }
    void studentSearchSendsTheKeyAndTheChosenLevels() {
        QFETCH(QString, key);
        QFETCH(QByteArray, encoded);
        testing::SearchFixture f;
        f.answerSearch(testing::result({testing::course(101, QStringLiteral("Statics"))}));
        f.search->searchField = key;
        await(f.search->getSearchResult());
        const auto sent = f.server.requestsTo(QStringLiteral("home_search"));
        QCOMPARE(sent.size(), 1);
        // Comparing the undecoded query pins the order of the parameters as well as the escaping.
        // The test sets only the text; the level ids 1, 11 and 111 are in place once the fixture
        // is built.
        QCOMPARE(sent[0].rawQuery, QByteArray("key=") + encoded +
                                       "&first_category_id=1&second_category_id=11&third_category_id=111");
        QCOMPARE(sent[0].queryValue(QStringLiteral("key")), key);
        QVERIFY(f.search->result.value());
        QCOMPARE(f.search->result.value()->courses.size(), 1);
        QVERIFY(!f.search->isLoading.value());
    }

    void teacherSearchSendsOnlyTheKey() {
        testing::SearchFixture f;
        // An empty object is a readable teacher reply: its lists may be absent, whereas the
        // student search raises when one of its lists is missing.
        f.server.on(QStringLiteral("teacher/home_search"), testing::SearchFixture::reply(QJsonObject{}));
        f.search->searchField = QStringLiteral("a b&");
        await(f.search->getTeacherSearchResult());
        const auto sent = f.server.requestsTo(QStringLiteral("teacher/home_search"));
        QCOMPARE(sent.size(), 1);
        // The whole query is compared, so a category id added to the teacher request would fail
        // here.
        QCOMPARE(sent[0].rawQuery, QByteArray("key=a%20b%26"));
    }

    void aFailedStudentSearchLeavesTheResultEmpty_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Separates the failures that end quietly from those that reach the caller as an
        // exception. In both kinds the result must end up empty.
        QTest::addColumn<bool>("raises");
        const auto envelope = [](bool success, const QJsonValue& data) {
            return QJsonDocument(QJsonObject{{"success", success}, {"message", "no"}, {"data", data}})
                .toJson();
        };
        // The data is well formed, so the false flag alone must empty the result.
        QTest::newRow("success false") << 200 << envelope(false, testing::result({})) << false;
        QTest::newRow("a list missing")
            << 200 << envelope(true, QJsonObject{{"courses", QJsonArray{}}}) << true;
        // A 410 with a readable envelope ends without an exception, while the 500 below, whose
        // body is not JSON, raises.
        QTest::newRow("categories gone") << 410 << envelope(false, QJsonValue()) << false;
        QTest::newRow("server error") << 500 << QByteArray("oops") << true;
    }
    void aFailedStudentSearchLeavesTheResultEmpty() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, raises);
        testing::SearchFixture f;
        // A successful search comes first so that there is a result to lose. Without it the final
        // check would also hold if a failing search never touched the old result.
        f.answerSearch(testing::result({testing::course(101, QStringLiteral("Statics"))}));
        f.search->searchField = QStringLiteral("stat");
        await(f.search->getSearchResult());
        QVERIFY(f.search->result.value());
        f.server.on(QStringLiteral("home_search"), testing::ScriptedReply::json(status, body));
        bool raised = false;
        try {
            await(f.search->getSearchResult());
        } catch (const std::exception&) {
            raised = true;
        }
        QCOMPARE(raised, raises);
        QVERIFY(!f.search->result.value());
        QVERIFY(!f.search->isLoading.value());
    }

    // The pages start searches without awaiting them: a reply that cannot be read is logged and
    // leaves the student result empty and the teacher result as it was.
    void anUnreadableReplyOfAStartedSearchIsLoggedNotRaised() {
        testing::SearchFixture f;
        // Gives the teacher result a known course, id 7, which the unreadable reply further down
        // must leave in place.
        f.server.on(
            QStringLiteral("teacher/home_search"),
            testing::SearchFixture::reply(QJsonObject{{"courses", QJsonArray{QJsonObject{{"id", 7}}}}}));
        f.search->searchField = QStringLiteral("sta");
        await(f.search->getTeacherSearchResult());
        f.answerSearch(QJsonObject{{"courses", QJsonArray{}}});
        f.server.on(
            QStringLiteral("teacher/home_search"),
            testing::SearchFixture::reply(QJsonObject{{"courses", QJsonArray{QJsonObject{{"id", "x"}}}}}));
        // Besides silencing the warning, this requires it: Qt Test fails a test whose ignored
        // message never appears. One registration covers one message, so each started search needs
        // its own, made before the search.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^search failed: ")));
        await(startSearch(f.search, false));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^search failed: ")));
        await(startSearch(f.search, true));
        QVERIFY(!f.search->result.value());
        QVERIFY(!f.search->isLoading.value());
        QVERIFY(!engine::isBusy());
        // `value(0)` and `value_or(0)` turn an empty list or a missing id into 0, so a lost course
        // shows as a failed comparison with 7.
        QCOMPARE(f.search->teacherResult.value().courses.value().value(0).id.value_or(0), 7);
    }

    // Requests are not cancelled; whichever order the replies come in, the newest query's stays.
    void anOlderReplyNeverReplacesANewerOne_data() {
        QTest::addColumn<bool>("olderArrivesLast");
        QTest::newRow("older reply arrives last") << true;
        QTest::newRow("older reply arrives first") << false;
    }
    void anOlderReplyNeverReplacesANewerOne() {
        QFETCH(bool, olderArrivesLast);
        testing::SearchFixture f;
        // Room for the held reply: an attempt that times out is sent again and would get the other one.
        NetworkService::timing().readAttempt = std::chrono::seconds(10);
        const auto older =
            testing::SearchFixture::reply(testing::result({testing::course(1, QStringLiteral("old"))}));
        const auto newer =
            testing::SearchFixture::reply(testing::result({testing::course(2, QStringLiteral("new"))}));
        // The replies are handed out in request order. With olderArrivesLast the first request
        // waits 600 ms and the second is answered at once, so course 2 lands first and course 1
        // must then be dropped; otherwise the delays are swapped.
        f.server.on(QStringLiteral("home_search"),
                    QList<testing::ScriptedReply>{olderArrivesLast ? older.delayedBy(600ms) : older,
                                                  olderArrivesLast ? newer : newer.delayedBy(600ms)});
        f.search->searchField = QStringLiteral("sta");
        auto first = f.search->getSearchResult();
        // The first request must have reached the server before the second is started, or the two
        // could take each other's reply.
        QVERIFY(f.server.waitForRequests(1));
        f.search->searchField = QStringLiteral("stat");
        auto second = f.search->getSearchResult();
        await(std::move(second));
        // The older search is awaited too, so its reply has been dealt with before the result is
        // read.
        await(std::move(first));
        QVERIFY(f.search->result.value());
        QCOMPARE(f.search->result.value()->courses.value(0).id.value_or(0), 2);
        QVERIFY(!f.search->isLoading.value());
    }

    void anOlderTeacherReplyNeverReplacesANewerOne() {
        testing::SearchFixture f;
        NetworkService::timing().readAttempt = std::chrono::seconds(10);
        const auto courses = [](int id) {
            return QJsonObject{{"courses", QJsonArray{QJsonObject{{"id", id}}}}};
        };
        f.server.on(QStringLiteral("teacher/home_search"),
                    QList<testing::ScriptedReply>{testing::SearchFixture::reply(courses(1)).delayedBy(600ms),
                                                  testing::SearchFixture::reply(courses(2))});
        f.search->searchField = QStringLiteral("sta");
        auto first = f.search->getTeacherSearchResult();
        QVERIFY(f.server.waitForRequests(1));
        f.search->searchField = QStringLiteral("stat");
        auto second = f.search->getTeacherSearchResult();
        await(std::move(second));
        // The newer search has finished, but loading must stay true until the last running one
        // ends. A flag cleared by whichever search finishes first would fail here.
        QVERIFY(f.search->teacherLoading.value()); // the older search still runs
        await(std::move(first));
        QVERIFY(!f.search->teacherLoading.value());
        QCOMPARE(f.search->teacherResult.value().courses.value().value(0).id.value_or(0), 2);
    }

    // The teacher search shows its own loading state, never the overlay that would eat keystrokes.
    void teacherSearchLoadsInlineAndKeepsTheLastResultOnFailure() {
        testing::SearchFixture f;
        f.server.on(QStringLiteral("teacher/home_search"),
                    testing::SearchFixture::reply(QJsonObject{{"courses", QJsonArray{QJsonObject{{"id", 7}}}},
                                                              {"lectures", QJsonArray{}}})
                        .delayedBy(200ms));
        f.search->searchField = QStringLiteral("sta");
        auto running = f.search->getTeacherSearchResult();
        // Read straight after the call, with no event loop turn between, so the search has to
        // raise its loading flag before it first waits.
        QVERIFY(f.search->teacherLoading.value());
        QVERIFY(!engine::isBusy());
        await(std::move(running));
        QVERIFY(!f.search->teacherLoading.value());
        const auto kept = f.search->teacherResult.value();
        QCOMPARE(kept.courses.value().size(), 1);
        QVERIFY(!kept.subCourses); // absent in the reply, absent in the record
        // An empty array in the reply still gives a present list, unlike the absent `sub_courses`
        // above.
        QVERIFY(kept.lectures);

        f.goOffline();
        // Offline, the failure reaches the caller as an exception, yet loading must drop and
        // course 7 from the first search must remain.
        QVERIFY_THROWS_EXCEPTION(std::exception, await(f.search->getTeacherSearchResult()));
        QVERIFY(!f.search->teacherLoading.value());
        QCOMPARE(f.search->teacherResult.value().courses.value().value(0).id.value_or(0), 7);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its generated meta-object code has to be
// included after it, or the program does not link.
QTEST_MAIN(TestSearchController)
#include "tst_search_controller.moc"
