// The see-all lists against a scripted server: courses and packages page through the catalogue
// (the page number goes as "offset"), a failed page is asked for again, a second end report while
// a page loads sends nothing, and the teacher list comes in one request.
#include "engine/async/detach.h"
#include "see_all_fixture.h"

#include "widgets/cards/course_widget.h"
#include "widgets/cards/package_widget.h"
#include "widgets/cards/teacher_box.h"

#include <QAbstractButton>

// Lets a scripted reply be a column of a data table, as the rows of the failed page need.
Q_DECLARE_METATYPE(testing::ScriptedReply)

using testing::await;
using testing::ScriptedReply;
using testing::SeeAllFixture;

namespace {

ScriptedReply reply(const QByteArray& body) {
    return ScriptedReply::json(200, body);
}

// Reaches the end until `count` requests went to `path` (a report made while the list is being
// rebuilt is not one).
bool askUntil(SeeAllFixture& f, SeeAll* page, const QString& path, int count) {
    // Gives false after five seconds without enough requests. The count is looked at before each
    // pull, so no pull follows once it is reached; requests beyond it are not noticed here, and
    // the tests compare the full list of offsets for that.
    return QTest::qWaitFor(
        [&] {
            if (f.server.requestsTo(path).size() < count)
                SeeAllFixture::reachEnd(page);
            return f.server.requestsTo(path).size() >= count;
        },
        5000);
}

} // namespace

class SeeAllPaging : public QObject {
    Q_OBJECT

private slots:
    void coursesComeInThreePages() {
        SeeAllFixture f;
        // The three pages add up to the stated total, 25 + 25 + 10 = 60.
        f.server.on(QStringLiteral("courses"), QList<ScriptedReply>{reply(testing::coursesPage(1, 25, 60)),
                                                                    reply(testing::coursesPage(26, 25, 60)),
                                                                    reply(testing::coursesPage(51, 10, 60))});
        SeeAll* page = f.open(QStringLiteral("Courses"), true, false);
        QCOMPARE(page->kind(), SeeAll::Kind::Courses);
        // The cards of a page are awaited before the end is reached again, because a pull on a
        // list that is still loading counts for nothing.
        QTRY_COMPARE(SeeAllFixture::cards<CourseWidget>(page), 25);
        QVERIFY(askUntil(f, page, QStringLiteral("courses"), 2));
        QTRY_COMPARE(SeeAllFixture::cards<CourseWidget>(page), 50);
        QVERIFY(askUntil(f, page, QStringLiteral("courses"), 3));
        QTRY_COMPARE(SeeAllFixture::cards<CourseWidget>(page), 60);
        // All 60 are in: the end asks for nothing more.
        for (int i = 0; i < 5; ++i) {
            SeeAllFixture::reachEnd(page);
            // The pause runs the event loop, so a request wrongly caused by the pull has time to
            // reach the server and show up in the offsets below.
            QTest::qWait(20);
        }
        // The offset is the number of the page and not of the row: the second page goes out as 1
        // and not as 25.
        QCOMPARE(f.offsets(QStringLiteral("courses")), (QList<int>{0, 1, 2}));
        const auto request = f.server.requestsTo(QStringLiteral("courses")).last();
        QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("25"));
        // The category ids are the ones the fixture put into the global level choice.
        QCOMPARE(request.queryValue(QStringLiteral("first_category_id")), QStringLiteral("1"));
        QCOMPARE(request.queryValue(QStringLiteral("second_category_id")), QStringLiteral("11"));
        QCOMPARE(request.queryValue(QStringLiteral("third_category_id")), QStringLiteral("111"));
        QVERIFY(f.server.unexpected().isEmpty());
        const auto controller = engine::registry().find<CourseController>();
        // The model's ids are optional, so the expected number is wrapped in the same type for
        // QCOMPARE.
        QCOMPARE(controller->allCourses.value().courses.last().id, std::optional<qint64>(60));
        QCOMPARE(controller->allCourses.value().totalCourses, std::optional<qint64>(60));
    }

    void packagesPageUntilAnEmptyPage() {
        SeeAllFixture f;
        // Packages carry no total. The third page is short with 3 rows and still does not end the
        // list; it takes the empty fourth one.
        f.server.on(QStringLiteral("packages"), QList<ScriptedReply>{reply(testing::packagesPage(1, 25)),
                                                                     reply(testing::packagesPage(26, 25)),
                                                                     reply(testing::packagesPage(51, 3)),
                                                                     reply(testing::packagesPage(0, 0))});
        SeeAll* page = f.open(QStringLiteral("Packages"), false, true);
        QCOMPARE(page->kind(), SeeAll::Kind::Packages);
        QTRY_COMPARE(SeeAllFixture::cards<PackageWidget>(page), 25);
        QVERIFY(askUntil(f, page, QStringLiteral("packages"), 2));
        QTRY_COMPARE(SeeAllFixture::cards<PackageWidget>(page), 50);
        QVERIFY(askUntil(f, page, QStringLiteral("packages"), 3));
        // 25 + 25 + 3 = 53 cards, and one more request must still follow.
        QTRY_COMPARE(SeeAllFixture::cards<PackageWidget>(page), 53);
        QVERIFY(askUntil(f, page, QStringLiteral("packages"), 4));
        const auto controller = engine::registry().find<CourseController>();
        // The empty page adds no cards, so its arrival is seen in this flag; the pulls after it
        // must send nothing.
        QTRY_VERIFY(!controller->hasMorePackages.value());
        for (int i = 0; i < 5; ++i) {
            SeeAllFixture::reachEnd(page);
            QTest::qWait(20);
        }
        QCOMPARE(f.offsets(QStringLiteral("packages")), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(SeeAllFixture::cards<PackageWidget>(page), 53);
    }

    void aFailedPageIsAskedForAgain_data() {
        QTest::addColumn<bool>("courses");
        QTest::addColumn<ScriptedReply>("failure");
        // A refusal is an HTTP 200 with success false, the other failure an HTTP 500; paging must
        // treat both alike.
        const ScriptedReply refused = reply(testing::envelope("null", false));
        const ScriptedReply broken = ScriptedReply::json(500, "{}");
        QTest::newRow("courses, refused") << true << refused;
        QTest::newRow("courses, server error") << true << broken;
        QTest::newRow("packages, refused") << false << refused;
        QTest::newRow("packages, server error") << false << broken;
    }
    void aFailedPageIsAskedForAgain() {
        QFETCH(bool, courses);
        QFETCH(ScriptedReply, failure);
        SeeAllFixture f;
        const QString path = courses ? QStringLiteral("courses") : QStringLiteral("packages");
        if (courses)
            f.server.on(path, QList<ScriptedReply>{reply(testing::coursesPage(1, 25, 60)), failure,
                                                   reply(testing::coursesPage(26, 25, 60))});
        else
            f.server.on(path, QList<ScriptedReply>{reply(testing::packagesPage(1, 25)), failure,
                                                   reply(testing::packagesPage(26, 25))});
        // The second flag is the opposite of the first, so the page opens as courses or as
        // packages and not as teachers.
        SeeAll* page =
            f.open(courses ? QStringLiteral("Courses") : QStringLiteral("Packages"), courses, !courses);
        const auto shown = [&] {
            return courses ? SeeAllFixture::cards<CourseWidget>(page)
                           : SeeAllFixture::cards<PackageWidget>(page);
        };
        QTRY_COMPARE(shown(), 25);
        QVERIFY(askUntil(f, page, path, 2));
        const auto controller = engine::registry().find<CourseController>();
        // The count of 25 already holds before the failure arrives, so the flags are awaited
        // first; idle flags also mean that the next pull can send a request.
        QTRY_VERIFY(!controller->loadingMore.value() && !controller->courseListLoading.value());
        QTRY_COMPARE(shown(), 25);
        // The page that failed is asked for again, not skipped.
        QVERIFY(askUntil(f, page, path, 3));
        QTRY_COMPARE(shown(), 50);
        // The middle request failed and the last repeats it, so offset 1 appears twice and 2 not
        // at all.
        QCOMPARE(f.offsets(path), (QList<int>{0, 1, 1}));
        // Two pages arrived in three requests: a failed page does not raise the counter, which is
        // why the next request asks for the same page.
        QCOMPARE(courses ? controller->coursePagesLoaded.value() : controller->packagePagesLoaded.value(), 2);
    }

    void aSecondEndReportWhileAPageLoadsSendsNothing_data() {
        QTest::addColumn<bool>("courses");
        QTest::newRow("courses") << true;
        QTest::newRow("packages") << false;
    }
    void aSecondEndReportWhileAPageLoadsSendsNothing() {
        QFETCH(bool, courses);
        SeeAllFixture f;
        const QString path = courses ? QStringLiteral("courses") : QStringLiteral("packages");
        // The delay keeps the second page on its way long enough for the repeated pulls below to
        // fall into that time.
        const auto slow = std::chrono::milliseconds(200); // within the client's read limit
        if (courses)
            f.server.on(path, QList<ScriptedReply>{reply(testing::coursesPage(1, 25, 60)),
                                                   reply(testing::coursesPage(26, 25, 60)).delayedBy(slow)});
        else
            f.server.on(path, QList<ScriptedReply>{reply(testing::packagesPage(1, 25)),
                                                   reply(testing::packagesPage(26, 25)).delayedBy(slow)});
        SeeAll* page = f.open(QStringLiteral("Courses"), courses, !courses);
        const auto controller = engine::registry().find<CourseController>();
        // The first page has to be in before the end can ask for a second one.
        QTRY_VERIFY(!controller->courseListLoading.value());
        QVERIFY(askUntil(f, page, path, 2));
        // The list has been rebuilt for the running page (its spinner or placeholders); the end is
        // reached again, fast, several times.
        QTRY_VERIFY(controller->loadingMore.value());
        for (int i = 0; i < 5; ++i) {
            // Lets the list rebuild itself between pulls, without a pause that would use up the
            // delay.
            QCoreApplication::processEvents();
            SeeAllFixture::reachEnd(page);
        }
        // The controller itself refuses a further page while one is on its way.
        if (courses)
            await(controller->getCourses(1));
        else
            await(controller->getPackages(1));
        // The offsets are compared after the running page has ended, so a request that slipped out
        // during the load would be among them.
        QTRY_VERIFY(!controller->loadingMore.value());
        QCOMPARE(f.offsets(path), (QList<int>{0, 1}));
    }

    void aCourseListWithoutATotalPagesUntilAnEmptyPage() {
        SeeAllFixture f;
        // A total of -1 leaves the field out of the body, so the client has to page as it does for
        // packages.
        f.server.on(QStringLiteral("courses"), QList<ScriptedReply>{reply(testing::coursesPage(1, 25, -1)),
                                                                    reply(testing::coursesPage(26, 3, -1)),
                                                                    reply(testing::coursesPage(0, 0, -1))});
        SeeAll* page = f.open(QStringLiteral("Courses"), true, false);
        QTRY_COMPARE(SeeAllFixture::cards<CourseWidget>(page), 25);
        QVERIFY(askUntil(f, page, QStringLiteral("courses"), 2));
        // 25 + 3 = 28: the short page is no sign of the end, and the empty one after it is.
        QTRY_COMPARE(SeeAllFixture::cards<CourseWidget>(page), 28);
        QVERIFY(askUntil(f, page, QStringLiteral("courses"), 3));
        const auto controller = engine::registry().find<CourseController>();
        QTRY_VERIFY(!controller->hasMoreCourses.value());
        for (int i = 0; i < 5; ++i) {
            SeeAllFixture::reachEnd(page);
            QTest::qWait(20);
        }
        // The pulls after the empty page add no fourth request.
        QCOMPARE(f.offsets(QStringLiteral("courses")), (QList<int>{0, 1, 2}));
    }

    // A row the server moved a page down (one came in above it) shows once, and an empty page ends
    // a list whose total was not reached.
    void laterPagesAddOnlyNewRowsAndAnEmptyPageEnds_data() {
        QTest::addColumn<bool>("courses");
        QTest::addColumn<QList<QByteArray>>("pages");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QList<int>>("offsets");
        // Ids 1 to 25 and then 21 to 40 overlap in 21 to 25, so 45 rows arrive and 40 are shown.
        // That meets the total of 40, and no third page is asked for.
        QTest::newRow("courses moved a page down")
            << true << QList<QByteArray>{testing::coursesPage(1, 25, 40), testing::coursesPage(21, 20, 40)}
            << 40 << QList<int>{0, 1};
        // Ids 1 to 25 and then 21 to 45 give 45 distinct packages. With no total to meet, the
        // empty third page is needed to end the list.
        QTest::newRow("packages moved a page down")
            << false
            << QList<QByteArray>{testing::packagesPage(1, 25), testing::packagesPage(21, 25),
                                 testing::packagesPage(0, 0)}
            << 45 << QList<int>{0, 1, 2};
        // The total says 60 but the second page is empty; the list has to end at 25, or each pull
        // would ask again for rows that do not come.
        QTest::newRow("courses, an empty page before the total")
            << true << QList<QByteArray>{testing::coursesPage(1, 25, 60), testing::coursesPage(0, 0, 60)}
            << 25 << QList<int>{0, 1};
    }
    void laterPagesAddOnlyNewRowsAndAnEmptyPageEnds() {
        QFETCH(bool, courses);
        QFETCH(QList<QByteArray>, pages);
        QFETCH(int, shown);
        QFETCH(QList<int>, offsets);
        SeeAllFixture f;
        const QString path = courses ? QStringLiteral("courses") : QStringLiteral("packages");
        QList<ScriptedReply> replies;
        for (const QByteArray& body : pages)
            replies.append(reply(body));
        f.server.on(path, replies);
        SeeAll* page =
            f.open(courses ? QStringLiteral("Courses") : QStringLiteral("Packages"), courses, !courses);
        const auto controller = engine::registry().find<CourseController>();
        const auto hasMore = [&] {
            return courses ? controller->hasMoreCourses.value() : controller->hasMorePackages.value();
        };
        const auto cards = [&] {
            return courses ? SeeAllFixture::cards<CourseWidget>(page)
                           : SeeAllFixture::cards<PackageWidget>(page);
        };
        // The page's own first load counts as one of these requests, so pulls have to bring just
        // the rest.
        QVERIFY(askUntil(f, page, path, int(pages.size())));
        // All three are awaited together: no more pages, and neither a further page nor a first
        // page still loading.
        QTRY_VERIFY(!hasMore() && !controller->loadingMore.value() && !controller->courseListLoading.value());
        QTRY_COMPARE(cards(), shown);
        // One more pull on the idle, finished list; the offsets must stay as the row states them.
        SeeAllFixture::reachEnd(page);
        QCoreApplication::processEvents();
        QCOMPARE(f.offsets(path), offsets);
    }

    void aFirstPageLoadStartsTheListAgain() {
        // A level change reloads page 0: the counters and "has more" start again, and a further
        // page of the old levels that comes back late is dropped.
        SeeAllFixture f;
        // Replies go out in the order the requests arrive: the first page, an empty page 1, a slow
        // page 1, and the new first page with ids 100 to 103.
        f.server.on(QStringLiteral("packages"),
                    QList<ScriptedReply>{
                        reply(testing::packagesPage(1, 25)), reply(testing::packagesPage(0, 0)),
                        reply(testing::packagesPage(26, 25)).delayedBy(std::chrono::milliseconds(300)),
                        reply(testing::packagesPage(100, 4))});
        // The controller is driven directly, with no page open, so the order of the requests is in
        // the test's hands alone.
        auto shared = engine::registry().put(std::make_shared<CourseController>());
        await(shared->getPackages(0));
        await(shared->getPackages(1));
        QVERIFY(!shared->hasMorePackages.value());
        // The empty page counts as loaded too, so the counter stands at 2 when the list has ended.
        QCOMPARE(shared->packagePagesLoaded.value(), 2);
        // Kept in a variable instead of awaited, so that the reload below can overtake it.
        auto late = shared->getPackages(1);
        // The slow page must have reached the server before the reload is sent; otherwise the two
        // could swap replies.
        QVERIFY(f.server.waitForRequests(3));
        await(shared->getPackages(0));
        // The earlier empty page had set this to false, and the reload has to open the list again.
        QVERIFY(shared->hasMorePackages.value());
        // Now the slow page has come back too. Without the drop its 25 rows would join the 4 new
        // ones.
        await(std::move(late));
        QCOMPARE(shared->packages.value().size(), 4);
        QCOMPARE(shared->packages.value().first().id, std::optional<qint64>(100));
        // One and not two: the dropped page may not raise the counter, or the next pull would skip
        // page 1 of the new levels.
        QCOMPARE(shared->packagePagesLoaded.value(), 1);
        QVERIFY(shared->hasMorePackages.value());
        // The dropped page must not leave a loading flag raised, since a raised one blocks further
        // pages.
        QVERIFY(!shared->loadingMore.value());
        QVERIFY(!shared->courseListLoading.value());
    }

    void teachersComeInOneRequest() {
        SeeAllFixture f;
        // One reply is enough, as the teacher list is not paged; both flags false open the page as
        // the teachers.
        f.server.on(QStringLiteral("teachers"), reply(testing::teachersList(6)));
        SeeAll* page = f.open(QStringLiteral("Teachers' Guide"), false, false);
        QCOMPARE(page->kind(), SeeAll::Kind::Teachers);
        QTRY_COMPARE(SeeAllFixture::cards<TeacherBox>(page), 6);
        for (int i = 0; i < 5; ++i) {
            SeeAllFixture::reachEnd(page);
            QTest::qWait(20);
        }
        // Five pulls at the end have passed, and the first load is still the one request made.
        QCOMPARE(f.server.requestsTo(QStringLiteral("teachers")).size(), 1);
        QVERIFY(f.server.requestsTo(QStringLiteral("courses")).isEmpty());
    }

    void placeholdersStandInWhileAListLoads_data() {
        QTest::addColumn<bool>("isCourses");
        QTest::addColumn<bool>("isPackages");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::newRow("courses") << true << false << "courses" << 10;
        QTest::newRow("packages") << false << true << "packages" << 10;
        QTest::newRow("teachers") << false << false << "teachers" << 8;
    }
    void placeholdersStandInWhileAListLoads() {
        QFETCH(bool, isCourses);
        QFETCH(bool, isPackages);
        QFETCH(QString, path);
        QFETCH(int, count);
        SeeAllFixture f;
        const QByteArray body = path == QLatin1String("courses")    ? testing::coursesPage(1, 3, 3)
                                : path == QLatin1String("packages") ? testing::packagesPage(1, 3)
                                                                    : testing::teachersList(3);
        // The delay holds the reply back so that the placeholders can be counted before the cards
        // replace them.
        f.server.on(path, reply(body).delayedBy(std::chrono::milliseconds(300)));
        SeeAll* page = f.open(QStringLiteral("List"), isCourses, isPackages);
        QVERIFY(f.server.waitForRequests(1));
        QTRY_COMPARE(SeeAllFixture::placeholders(page), count);
        // Checked while the placeholders are up, so the loading state too must give its visible
        // buttons and labels a name for screen readers.
        QVERIFY(kit_unnamed(page).isEmpty());
        QTRY_COMPARE(SeeAllFixture::placeholders(page), 0);
    }

    void theNamedRouteTakesItsArgumentsAsAList_data() {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<int>("kind");
        // The list holds the title, then the flag for courses, then the one for packages.
        QTest::newRow("courses") << QVariant(QVariantList{QStringLiteral("Courses"), true, false})
                                 << int(SeeAll::Kind::Courses);
        // Both flags are true here, and the packages have to win.
        QTest::newRow("packages win over courses")
            << QVariant(QVariantList{QStringLiteral("Packages"), true, true}) << int(SeeAll::Kind::Packages);
        // An invalid QVariant stands for a route pushed without arguments; both flags then count
        // as false.
        QTest::newRow("no arguments: the teachers") << QVariant() << int(SeeAll::Kind::Teachers);
    }
    void theNamedRouteTakesItsArgumentsAsAList() {
        QFETCH(QVariant, arguments);
        QFETCH(int, kind);
        SeeAllFixture f;
        // All three paths are scripted, so whichever list the arguments choose gets an answer.
        f.server.on(QStringLiteral("courses"), reply(testing::coursesPage(1, 1, 1)));
        f.server.on(QStringLiteral("packages"), reply(testing::packagesPage(1, 1)));
        f.server.on(QStringLiteral("teachers"), reply(testing::teachersList(1)));
        // Detached because the push completes when the page closes, which does not happen within
        // the test.
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/SeeAll"), arguments));
        QTRY_VERIFY(qobject_cast<SeeAll*>(engine::navigator().currentPage()));
        QCOMPARE(int(qobject_cast<SeeAll*>(engine::navigator().currentPage())->kind()), kind);
        QVERIFY(engine::registry().isRegistered<CourseController>());
        QVERIFY(f.server.waitForRequests(1));
        const auto courses = engine::registry().find<CourseController>();
        // The loads are waited out before the test returns, so none is still running when the
        // fixture is taken down.
        QTRY_VERIFY(!f.home->teachersLoading.value() && !courses->loadingMore.value());
        if (kind != int(SeeAll::Kind::Teachers))
            QTRY_VERIFY(!courses->courseListLoading.value());
    }

private:
    // Lists visible buttons and labels whose accessible name is empty or blank, as
    // "class:objectName", for instance "QLabel:title". An empty result means there are none, and
    // the entries tell which widget to look at when the check fails.
    static QStringList kit_unnamed(QWidget* root) {
        QStringList missing;
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(root))
                continue;
            if (widget->accessibleName().trimmed().isEmpty() &&
                (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget)))
                missing << QString::fromLatin1(widget->metaObject()->className()) + u':' +
                               widget->objectName();
        }
        return missing;
    }
};

QTEST_MAIN(SeeAllPaging)
#include "tst_see_all_paging.moc"
