// CourseTeacherController against a scripted server: the loads and the card lists they leave, a
// load that fails or is overtaken, the order a drag posts and what a refused one puts back, and the
// visibility and delete operations with their one-attempt requests and their reloads.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "services/network_service/api_exception.h"

#include "engine/observable/observable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using testing::await;
using testing::ScriptedReply;

namespace {

using namespace std::chrono_literals;

// An undefined `data` leaves the member out of the reply altogether, which is not the same as
// sending null. The rows for a refusal and for a reply without data depend on this difference.
QByteArray envelope(const QJsonValue& data, bool success = true, const QString& message = {}) {
    QJsonObject reply{{"success", success}, {"message", message}};
    if (!data.isUndefined())
        reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// The HTTP status is 200 even when `success` is false, so a refusal is told from the body alone
// and the request itself counts as answered.
ScriptedReply answer(const QJsonValue& data, bool success = true, const QString& message = {}) {
    return ScriptedReply::json(200, envelope(data, success, message));
}

// How many times a follower of the tree's records and card lists (what its pages draw) ran again.
class TreeFollower {
public:
    // The callback reads each observable only so that the watch depends on it, which is why the
    // values are thrown away. `treeLoad` is left out on purpose of the count: raising or ending
    // the placeholder, or setting a failure, does not add a run.
    explicit TreeFollower(CourseTeacherController& tree) {
        engine::watch(&m_context, [this, &tree] {
            (void)tree.subCoursesDetails.value();
            (void)tree.subscribersCourse.value();
            (void)tree.subCourseDetailsModel.value();
            (void)tree.subscribersSubCourse.value();
            (void)tree.subscribersLecture.value();
            (void)tree.lectureElements.value();
            (void)tree.currentCourse.value();
            (void)tree.currentSubCourser.value();
            (void)tree.currentLecture.value();
            (void)tree.currentCourses.value();
            (void)tree.contentsSubCourses.value();
            (void)tree.contentsServices.value();
            (void)tree.contentsLectures.value();
            (void)tree.contents.value();
            ++m_runs;
        });
    }
    // The watch runs its callback once when it is set up, and that run is not a change. With no
    // later change `m_runs` is 1 and this gives 0.
    int changes() const { return m_runs - 1; }

private:
    QObject m_context;
    int m_runs = 0;
};

// A term: `kind` 1 online, 0 a service, -1 without "is_online".
QJsonObject term(int id, int kind) {
    // "active" starts as true, so a term that reads as hidden later was hidden by the operation
    // under test.
    QJsonObject t{{"id", id},
                  {"name", QJsonObject{{"en", QStringLiteral("Term %1").arg(id)}}},
                  {"course_id", 101},
                  {"active", true}};
    if (kind >= 0)
        t.insert("is_online", kind == 1);
    return t;
}

// The rows keep the order of `terms`, so an index into `terms` is also the place the tests expect
// in the held record list.
QJsonObject course(const QList<std::pair<int, int>>& terms) {
    QJsonArray rows;
    for (const auto& [id, kind] : terms)
        rows.append(term(id, kind));
    return {{"subscribers_count", 3}, {"notes_count", 1}, {"duration", "01:00:00"}, {"sub_courses", rows}};
}

// The parents default to course 101 and term 201. A test that must see which record named a reload
// passes others, such as 102 and 203.
QJsonObject lecture(int id, int courseId = 101, int subCourseId = 201) {
    return {{"id", id},
            {"name", QJsonObject{{"en", QStringLiteral("Lecture %1").arg(id)}}},
            {"course_id", courseId},
            {"sub_course_id", subCourseId},
            {"active", true}};
}

QJsonObject lectures(const QList<int>& ids, int courseId = 101, int subCourseId = 201) {
    QJsonArray rows;
    for (int id : ids)
        rows.append(lecture(id, courseId, subCourseId));
    return {{"subscribers_count", 2}, {"lectures", rows}};
}

QJsonObject element(int id) {
    return {
        {"id", id}, {"name", QJsonObject{{"en", QStringLiteral("Element %1").arg(id)}}}, {"active", true}};
}

// Besides the given videos the reply holds one note (901), one quiz (951) and one other file
// (971). The tests use these ids literally, so they must change together. The lecture's own record
// carries the default course 101 and term 201.
QJsonObject lectureElements(int lectureId, const QList<int>& videos) {
    QJsonArray v;
    for (int id : videos)
        v.append(element(id));
    QJsonObject quiz = element(951);
    quiz.insert("mark", 0);
    return {{"lectures", lecture(lectureId)},
            {"videos", v},
            {"notes", QJsonArray{element(901)}},
            {"quizzes", QJsonArray{quiz}},
            {"others", QJsonArray{element(971)}}};
}

QJsonArray currentCourses(const QList<int>& ids) {
    QJsonArray rows;
    for (int id : ids)
        rows.append(
            QJsonObject{{"id", id}, {"name", QJsonObject{{"en", QStringLiteral("Course %1").arg(id)}}}});
    return rows;
}

// The text fields of a form body, in order, decoded.
QList<std::pair<QString, QString>> formOf(const testing::RecordedRequest& request) {
    // The query parser keeps the order of the fields, which the comparison needs, and full
    // decoding turns escaped brackets back, so a key reads as order_array[0].
    QList<std::pair<QString, QString>> fields;
    for (const auto& [key, value] : QUrlQuery(QString::fromUtf8(request.body)).queryItems(QUrl::FullyDecoded))
        fields.append({key, value});
    return fields;
}

// The type comes first, then one field per id with an index from 0: {42, 41} gives type,
// order_array[0]=42, order_array[1]=41. With no ids the type stands alone.
QList<std::pair<QString, QString>> orderForm(const QString& type, const QList<qint64>& ids) {
    QList<std::pair<QString, QString>> fields{{QStringLiteral("type"), type}};
    for (qsizetype i = 0; i < ids.size(); ++i)
        fields.append({QStringLiteral("order_array[%1]").arg(i), QString::number(ids[i])});
    return fields;
}

// Only the first inner list is read. `value(0)` yields an empty list when there is none, so the
// comparison fails plainly instead of reading out of range. The filler card shows up as -1.
QList<int> positions(const TeacherCardList& list) {
    QList<int> out;
    for (const TeacherCard& card : list.value(0))
        out.append(card.position);
    return out;
}

class Fixture : public testing::NetworkFixture {
public:
    // The home controller is registered before the tree, whose operations change and reload the
    // home's lists. The two empty answers serve those reloads, which a posted order or a deleted
    // paid class starts without the test asking; a test that needs rows there sets its own answer.
    Fixture() {
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        home = registerOrKeep<HomeTeacherController>();
        tree = registerOrKeep<CourseTeacherController>();
        server.on(QStringLiteral("teacher/courses"),
                  answer(QJsonObject{{"courses", QJsonArray{}}, {"total_courses", 0}}));
        server.on(QStringLiteral("teacher/active_classes"),
                  answer(QJsonObject{{"active_classes", QJsonArray{}}, {"total", 0}}));
    }
    ~Fixture() {
        // The controllers are let go in the reverse of their registration, in the destructor body
        // and so before the base fixture is torn down.
        tree.reset();
        home.reset();
    }

    // Waits for the tasks the controller started on its own (a posted order, a reload) to end.
    void settle() const { QTRY_VERIFY(engine::detachedRunning() <= running); }

    // Runs the task; the name of the REST client's failure, or empty.
    template <class T> static QString failure(QCoro::Task<T> task) {
        // The first handler that matches wins, so the general `std::exception` stands last; placed
        // earlier it would take any more particular type derived from it and report "data". An
        // empty result means that the task ended without throwing, not that the server agreed.
        try {
            // The task is moved in and its result dropped, so a test that needs the value, as the
            // one for `showOrder` does, awaits the task itself.
            await(std::move(task));
        } catch (const TimeOutException&) {
            return QStringLiteral("time-out");
        } catch (const ApiException&) {
            return QStringLiteral("transport");
        } catch (const std::exception&) {
            return QStringLiteral("data");
        }
        return {};
    }

    // A failed QCOMPARE in a helper returns from the helper only. The test is marked as failed but
    // goes on, so later lines can run with nothing loaded. The same holds for the other load
    // helpers.
    void loadCourse(const QList<std::pair<int, int>>& terms) {
        server.on(QStringLiteral("teacher/sub_courses"), answer(course(terms)));
        QCOMPARE(failure(tree->CourseDetails(101)), QString());
    }
    // `subCourseId` is both the term asked for and the parent written into each lecture, so the
    // request and the records agree.
    void loadTerm(const QList<int>& ids, int courseId = 101, int subCourseId = 201) {
        server.on(QStringLiteral("teacher/classes"), answer(lectures(ids, courseId, subCourseId)));
        QCOMPARE(failure(tree->SubCourseDetails(subCourseId)), QString());
    }
    void loadLecture(int id, const QList<int>& videos) {
        server.on(QStringLiteral("teacher/class/details"), answer(lectureElements(id, videos)));
        QCOMPARE(failure(tree->lectureDetails(id)), QString());
    }
    // The task that shows the sheet is detached and the helper waits for the overlay instead. A
    // test that calls `settle()` later must take `running` after this call, so that this task is
    // part of the count it compares with.
    void openSheet() {
        engine::detach(nullptr, engine::navigator().showBottomSheet([] { return new QLabel("settings"); }));
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
    }
    // This counts from the start of the fixture, including what the load helpers sent, so tests
    // compare it with a number taken just before they act.
    int sent(const QString& path) const { return int(server.requestsTo(path).size()); }
    QString lastQuery(const QString& path, const QString& key) const {
        // With no request on the path the result is a null string, so a comparison with an
        // expected value fails cleanly instead of `last()` being called on an empty list.
        const auto requests = server.requestsTo(path);
        return requests.isEmpty() ? QString() : requests.last().queryValue(key);
    }
    QList<bool> termsShown() const {
        // The order is that of the records, services included. A term whose "active" is absent
        // counts as hidden here.
        QList<bool> out;
        for (const auto& t :
             tree->subCoursesDetails.value().subCourses.value_or(QList<models::sub_courses::SubCourses>()))
            out.append(t.active.value_or(false));
        return out;
    }

    std::shared_ptr<HomeTeacherController> home;
    std::shared_ptr<CourseTeacherController> tree;
    // What runs detached before the test acts (the connectivity monitor's check).
    int running = 0;
};

using Terms = QList<std::pair<int, int>>;
using Ids = QList<qint64>;

} // namespace

// QtTest runs the private slots, and a slot with a partner named with `_data` runs once per row of
// it. Each test builds its own Fixture, so the scripted answers and request counts of one row do
// not reach the next.
class CourseTreeController : public QObject {
    Q_OBJECT

private slots:
    void theTermsSplitIntoTwoCardLists_data() {
        QTest::addColumn<Terms>("terms");
        QTest::addColumn<QList<int>>("termPlaces");
        QTest::addColumn<QList<int>>("servicePlaces");
        // Even an empty list has its filler, hence -1 rather than no places.
        QTest::newRow("no terms") << Terms{} << QList<int>{-1} << QList<int>{-1};
        QTest::newRow("only services") << Terms{{7, 0}, {9, 0}} << QList<int>{-1} << QList<int>{0, 1, -1};
        // With 7, 9, 4 and 5 at places 0 to 3, the online ones (9 and 4) are at 1 and 2 and the
        // services (7 and 5) at 0 and 3. A card's position indexes the shared record list, not its
        // own card list.
        QTest::newRow("mixed: places count all terms")
            << Terms{{7, 0}, {9, 1}, {4, 1}, {5, 0}} << QList<int>{1, 2, -1} << QList<int>{0, 3, -1};
        // Term 8 gets no card but still takes place 1, so the service after it is at 2.
        QTest::newRow("one without is_online is in neither")
            << Terms{{7, 1}, {8, -1}, {9, 0}} << QList<int>{0, -1} << QList<int>{2, -1};
    }
    // Each list ends with the filler (place -1, no id), and the ids are the cards' in their order.
    void theTermsSplitIntoTwoCardLists() {
        QFETCH(Terms, terms);
        QFETCH(QList<int>, termPlaces);
        QFETCH(QList<int>, servicePlaces);
        Fixture f;
        f.loadCourse(terms);
        QCOMPARE(f.lastQuery("teacher/sub_courses", "course_id"), "101");
        QCOMPARE(positions(f.tree->contentsSubCourses.value()), termPlaces);
        QCOMPARE(positions(f.tree->contentsServices.value()), servicePlaces);
        // The card lists are lists of drag lists, and here there is one drag list, also when there
        // are no terms.
        QCOMPARE(f.tree->contentsSubCourses.value().size(), 1);
        QCOMPARE(f.tree->contentsSubCourses.value().first().last(), TeacherCard{});
        // The expected ids are looked up through the expected places, with the filler's -1 passed
        // over. The mixed row gives {9, 4} for the terms and {7, 5} for the services.
        Ids termIds, serviceIds;
        for (int place : termPlaces)
            if (place >= 0)
                termIds.append(terms[place].first);
        for (int place : servicePlaces)
            if (place >= 0)
                serviceIds.append(terms[place].first);
        QCOMPARE(f.tree->subCourseIds(), termIds);
        QCOMPARE(f.tree->serviceIds(), serviceIds);
        QVERIFY(!f.tree->treeLoad.value().isLoading());
        QVERIFY(!f.tree->treeLoad.value().isFailed());
    }

    void aLoadThatFailsKeepsWhatIsHeld_data() {
        QTest::addColumn<QString>("loader");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failing");
        // Each of the five loaders meets three failures: an answer with success false, one with
        // success true but no "data", and no answer at all. That makes 15 rows.
        for (const char* loader : {"course", "term", "lecture", "current courses", "current course"}) {
            const QString path = QString::fromLatin1(loader) == u"course"    ? "teacher/sub_courses"
                                 : QString::fromLatin1(loader) == u"term"    ? "teacher/classes"
                                 : QString::fromLatin1(loader) == u"lecture" ? "teacher/class/details"
                                 : QString::fromLatin1(loader) == u"current courses"
                                     ? "teacher/current_courses"
                                     : "teacher/course/details";
            QTest::newRow(qPrintable(QStringLiteral("%1, refused").arg(loader)))
                << loader << path << "refused";
            QTest::newRow(qPrintable(QStringLiteral("%1, without data").arg(loader)))
                << loader << path << "no data";
            QTest::newRow(qPrintable(QStringLiteral("%1, offline").arg(loader)))
                << loader << path << "offline";
        }
    }
    // The record and cards stay, the placeholder ends and the page can offer a retry, and nothing is
    // raised to the page; a current item's load that succeeds leaves the placeholder to the list load
    // after it.
    void aLoadThatFailsKeepsWhatIsHeld() {
        QFETCH(QString, loader);
        QFETCH(QString, path);
        QFETCH(QString, failing);
        Fixture f;
        // Each call starts a fresh task, which is needed because the load runs three times: once
        // well, once failing and once as the retry.
        const auto run = [&] {
            if (loader == u"course")
                return f.tree->CourseDetails(101);
            if (loader == u"term")
                return f.tree->SubCourseDetails(201);
            if (loader == u"lecture")
                return f.tree->lectureDetails(401);
            if (loader == u"current courses")
                return f.tree->getCurrentCourses(QSize(800, 600));
            return f.tree->currentCourseDetails(101);
        };
        // This brings the state each loader fills into one comparable form. For a lecture it is
        // the number of videos, not their ids. The return type is written out because a braced
        // list cannot be deduced.
        const auto held = [&]() -> QList<qint64> {
            if (loader == u"course")
                return f.tree->subCourseIds();
            if (loader == u"term")
                return f.tree->lectureIds();
            if (loader == u"lecture")
                return {f.tree->lectureElements.value()
                            .videos.value_or(QList<models::lecture_details::Video>())
                            .size()};
            if (loader == u"current courses")
                return f.tree->courseIds();
            return {f.tree->currentCourse.value().id.value_or(0)};
        };
        // Each good reply holds two rows, or a real id for the current course, so that losing the
        // held data would show as a difference.
        const QJsonValue good = loader == u"course"            ? QJsonValue(course({{7, 1}, {9, 1}}))
                                : loader == u"term"            ? QJsonValue(lectures({41, 42}))
                                : loader == u"lecture"         ? QJsonValue(lectureElements(401, {801, 802}))
                                : loader == u"current courses" ? QJsonValue(currentCourses({101, 102}))
                                                               : QJsonValue(QJsonObject{{"id", 101}});
        f.server.on(path, answer(good));
        QCOMPARE(Fixture::failure(run()), QString());
        // Only the single current course leaves the placeholder up after a success; the other four
        // loads end it themselves.
        QCOMPARE(f.tree->treeLoad.value().isLoading(), loader == u"current course");
        const QList<qint64> before = held();

        // Both scripted failures lack "data"; they differ in the success flag, which is false only
        // for "refused". Going offline comes after the first load, which had to succeed.
        if (failing == u"offline")
            f.goOffline();
        else
            f.server.on(path, answer(QJsonValue::Undefined, failing != u"refused", "Not now"));
        // The follower is made after the first load, so it counts only what the failing run does.
        // The expected 0 means the records are not even written again with equal values in a way
        // that would redraw the page.
        const TreeFollower follower(*f.tree);
        // The loaders do not let the failure out, not even the offline one, so the result is empty
        // and the failure is found in `treeLoad` instead.
        QCOMPARE(Fixture::failure(run()), QString());
        QCOMPARE(held(), before);
        QVERIFY(!f.tree->treeLoad.value().isLoading());
        QVERIFY(f.tree->treeLoad.value().isFailed());
        // The text is the same for the three causes: the server's own "Not now" is not what the
        // page gets.
        QCOMPARE(f.tree->treeLoad.value().failure, QStringLiteral("Something went wrong"));
        QCOMPARE(follower.changes(), 0);

        // A retry that goes through clears the failure.
        apiBaseUrl = f.server.baseUrl().toString();
        // In the rows that stayed online the failing answer is still the scripted one, so the good
        // answer has to be put in its place before the retry.
        f.server.on(path, answer(good));
        QCOMPARE(Fixture::failure(run()), QString());
        QVERIFY(!f.tree->treeLoad.value().isFailed());
    }

    void theLoadAskedForLastWins_data() {
        QTest::addColumn<bool>("quietLater");
        QTest::newRow("two loads") << false;
        QTest::newRow("a load, then a quiet refresh") << true;
    }
    // The older reply comes last and is dropped: the records and the flags are the later load's.
    void theLoadAskedForLastWins() {
        // The two replies differ in their number of videos, three for the older and one for the
        // later, so the size of the held list tells whose data was kept.
        QFETCH(bool, quietLater);
        Fixture f;
        // The replies are handed out in the order of the requests: the first request gets the slow
        // one, the second the quick one.
        f.server.on(QStringLiteral("teacher/class/details"),
                    QList<ScriptedReply>{answer(lectureElements(401, {801, 802, 803})).delayedBy(600ms),
                                         answer(lectureElements(401, {801}))});
        auto older = f.tree->lectureDetails(401);
        // The first request must have reached the server before the second load starts, or the two
        // could take each other's replies.
        QVERIFY(f.server.waitForRequests(1));
        // The second argument is false for a quiet refresh. In that row the placeholder was raised
        // by the older load, yet it must be down once the later one ends, which is checked while
        // the older reply is still due.
        auto later = f.tree->lectureDetails(401, !quietLater);
        await(std::move(later));
        QVERIFY(!f.tree->treeLoad.value().isLoading());
        // Waiting for the overtaken load makes sure its late reply has been dealt with; without
        // this the checks below would pass before it could do harm.
        await(std::move(older));
        QCOMPARE(f.tree->lectureElements.value().videos->size(), 1);
        QVERIFY(!f.tree->treeLoad.value().isLoading());
        QVERIFY(!f.tree->treeLoad.value().isFailed());
    }

    void aDragPostsTheWholeOrder_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<Ids>("posted"); // empty: nothing is sent
        // `from` and `to` count the cards of the dragged list, not the places in the records. The
        // terms are 7, 9, 4, so moving card 2 to 0 gives 4, 7, 9.
        QTest::newRow("terms: the third to the top") << "terms" << 2 << 0 << Ids{4, 7, 9};
        QTest::newRow("services: the first to the end") << "services" << 0 << 1 << Ids{6, 5};
        // `to` is the index the card has after the move: 41, 42, 43 with 0 moved to 1 becomes 42,
        // 41, 43.
        QTest::newRow("lectures: 0 to 1 swaps the first two") << "lectures" << 0 << 1 << Ids{42, 41, 43};
        QTest::newRow("current courses") << "current courses" << 1 << 0 << Ids{102, 101, 103};
        // Three lectures make the filler card 3. The target is held to the last real card, 2, so
        // 41 ends up behind 43 and the filler stays last.
        QTest::newRow("a drop on the filler lands on the last card")
            << "lectures" << 0 << 3 << Ids{42, 43, 41};
        QTest::newRow("a drop far past the end") << "lectures" << 1 << 99 << Ids{41, 43, 42};
        // An empty `posted` marks the rows where the drag must leave the list alone: here the
        // dragged card is the filler and has no id to send.
        QTest::newRow("the filler itself does not move") << "lectures" << 3 << 0 << Ids{};
        QTest::newRow("a drop where it was") << "terms" << 1 << 1 << Ids{};
    }
    // The cards move at once, the server gets every id of the list, and once it took the order a
    // rebuild of the cards keeps it.
    void aDragPostsTheWholeOrder() {
        QFETCH(QString, list);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(Ids, posted);
        Fixture f;
        // Terms and services alternate, so a card's index and its record's place differ: 4 is card
        // 2 of the terms but sits at place 4. Code that mixed the two up would move the wrong
        // record.
        f.loadCourse({{7, 1}, {5, 0}, {9, 1}, {6, 0}, {4, 1}});
        f.loadTerm({41, 42, 43});
        f.server.on(QStringLiteral("teacher/current_courses"), answer(currentCourses({101, 102, 103})));
        QCOMPARE(Fixture::failure(f.tree->getCurrentCourses(std::nullopt)), QString());
        // The delay keeps the order unanswered while the cards are checked, so the new order seen
        // at that point cannot come from the server's answer.
        f.server.on(QStringLiteral("teacher/courses/show_order"), answer(QJsonObject{}).delayedBy(200ms));
        const int reloadsBefore = f.sent("teacher/courses");

        // The ids are read anew at each call, so the same helper serves before the drag, right
        // after it and after the rebuild.
        const auto ids = [&] {
            return list == u"terms"      ? f.tree->subCourseIds()
                   : list == u"services" ? f.tree->serviceIds()
                   : list == u"lectures" ? f.tree->lectureIds()
                                         : f.tree->courseIds();
        };
        const Ids before = ids();
        // Taken before the drag, because the drag itself starts a detached task to post the order;
        // counted later, that task would be part of the baseline and `settle()` would not wait for
        // it.
        f.running = engine::detachedRunning();
        // The arguments are item, list, item, list: first where the card comes from, then where it
        // goes. Both list indexes are 0, the one drag list there is.
        if (list == u"terms")
            f.tree->onItemReorder(from, 0, to, 0);
        else if (list == u"services")
            f.tree->onItemReorderServices(from, 0, to, 0);
        else if (list == u"lectures")
            f.tree->onItemReorderLecture(from, 0, to, 0);
        else
            f.tree->onItemReorderCurrentCourses(from, 0, to, 0);

        // The short wait gives a post that should not happen the time to arrive; without it the
        // count of 0 would prove little. The rest of the test expects a post, so these rows end
        // here.
        if (posted.isEmpty()) {
            QTest::qWait(100);
            QCOMPARE(ids(), before);
            QCOMPARE(f.sent("teacher/courses/show_order"), 0);
            return;
        }
        QCOMPARE(ids(), posted); // at once
        // The post leaves after the handler has returned, so the count is polled.
        QTRY_COMPARE(f.sent("teacher/courses/show_order"), 1);
        // Terms and services share one type, yet only the dragged list's ids are sent: for the
        // terms 4, 7, 9 without the services 5 and 6.
        const QString type = list == u"lectures"          ? "ClassCourse"
                             : list == u"current courses" ? "Course"
                                                          : "SubCourse";
        QCOMPARE(formOf(f.server.requestsTo("teacher/courses/show_order").first()), orderForm(type, posted));
        QTRY_COMPARE(f.sent("teacher/courses"), reloadsBefore + 1); // the home's list, any order type
        // The order's task must have ended before the rebuild, since the records take the new
        // order only once the server has accepted it.
        f.settle();

        // These calls build the cards again from the records. Had the drag moved only the cards,
        // the old order would come back here.
        f.tree->updateContentSubCourses();
        f.tree->updateContentService();
        f.tree->updateContentLectures();
        f.tree->updateContentCurrentCourses();
        QCOMPARE(ids(), posted);
        // The cards still point at their own records.
        const TeacherCardList cards = list == u"terms"      ? f.tree->contentsSubCourses.value()
                                      : list == u"services" ? f.tree->contentsServices.value()
                                      : list == u"lectures" ? f.tree->contentsLectures.value()
                                                            : f.tree->contents.value();
        // A card holds both an id and a place in the records, and the two must still name the same
        // record after the move. The filler has no id and is passed over.
        for (const TeacherCard& card : cards.first()) {
            if (!card.id)
                continue;
            const qint64 at =
                list == u"lectures"
                    ? f.tree->subCourseDetailsModel.value().lectures->at(card.position).id.value()
                : list == u"current courses"
                    ? f.tree->currentCourses.value().at(card.position).id.value()
                    : f.tree->subCoursesDetails.value().subCourses->at(card.position).id.value();
            QCOMPARE(at, *card.id);
        }
        // The other kind of term keeps its order and its records.
        if (list == u"terms")
            QCOMPARE(f.tree->serviceIds(), (Ids{5, 6}));
        // A move among the services must not disturb the order of the terms that sit between them
        // in the shared records.
        if (list == u"services")
            QCOMPARE(f.tree->subCourseIds(), (Ids{7, 9, 4}));
    }

    void aRefusedOrLostOrderPutsTheCardsBack_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        // A refusal shows the server's own message, while a lost request shows the client's
        // general text.
        QTest::newRow("refused") << "refused"
                                 << "Not your course";
        QTest::newRow("offline") << "offline"
                                 << "Something went wrong";
    }
    void aRefusedOrLostOrderPutsTheCardsBack() {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        Fixture f;
        f.loadTerm({41, 42, 43});
        const int reloadsBefore = f.sent("teacher/courses");
        // The connection is cut only after the lectures are loaded and the count is taken, since
        // the load itself needs the server.
        if (reply == u"offline")
            f.goOffline();
        else
            f.server.on(QStringLiteral("teacher/courses/show_order"),
                        answer(QJsonValue::Undefined, false, "Not your course"));
        f.running = engine::detachedRunning();
        f.tree->onItemReorderLecture(0, 0, 2, 0);
        // This check runs before control returns to the event loop, so it sees the cards as the
        // drag left them; the failure can only put them back while the next line polls.
        QCOMPARE(f.tree->lectureIds(), (Ids{42, 43, 41}));
        QTRY_COMPARE(f.tree->lectureIds(), (Ids{41, 42, 43}));
        QCOMPARE(engine::currentSnackBar(), message);
        f.settle();
        // Only an order the server took reloads the home's list.
        QCOMPARE(f.sent("teacher/courses"), reloadsBefore);
    }

    // Moving a whole drag list sends nothing; a list index that does not exist changes nothing.
    void aListMoveSendsNothing() {
        Fixture f;
        f.loadTerm({41, 42});
        // This is a copy, not a reference to the held list, so the comparison below can notice a
        // change.
        const TeacherCardList before = f.tree->contentsLectures.value();
        f.tree->onListReorderLecture(0, 0);
        // There is a single drag list, so index 1 does not exist, neither as the target of a list
        // move nor in the item move that follows.
        f.tree->onListReorderLecture(0, 1);
        f.tree->onItemReorderLecture(0, 1, 1, 1);
        QCOMPARE(f.tree->contentsLectures.value(), before);
        // The wait leaves time for a wrongly started post to reach the server before the count is
        // checked.
        QTest::qWait(50);
        QCOMPARE(f.sent("teacher/courses/show_order"), 0);
    }

    void showOrderSaysWhetherTheServerTookIt_data() {
        QTest::addColumn<bool>("success");
        QTest::newRow("took") << true;
        QTest::newRow("refused") << false;
    }
    void showOrderSaysWhetherTheServerTookIt() {
        QFETCH(bool, success);
        Fixture f;
        f.server.on(QStringLiteral("teacher/courses/show_order"), answer(QJsonObject{}, success));
        const int reloadsBefore = f.sent("teacher/courses");
        // The order is posted directly here, without a drag, so the result and the reload are seen
        // apart from the cards. An empty list of ids is still sent.
        QCOMPARE(await(f.tree->showOrder({}, CourseTeacherController::lectureType)), success);
        QCOMPARE(formOf(f.server.requestsTo("teacher/courses/show_order").first()),
                 orderForm("ClassCourse", {})); // the type alone
        // No polling is needed: the reload has been sent by the time the awaited task ends.
        QCOMPARE(f.sent("teacher/courses"), reloadsBefore + (success ? 1 : 0));
    }

    void theVisibilityFlipsOnlyWhenTheServerSaysSo_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("flipped");
        QTest::addColumn<bool>("sheetOpen");
        QTest::addColumn<QString>("raised");
        QTest::newRow("success") << "success" << true << false << QString();
        QTest::newRow("refused: the sheet stays for another try") << "refused" << false << true << QString();
        QTest::newRow("no success member") << "no success" << false << true << QString();
        // Unlike the loads, this operation lets the transport failure out to its caller, as
        // `raised` says, and it closes the sheet although nothing was changed.
        QTest::newRow("offline: the sheet closes") << "offline" << false << false << "transport";
    }
    void theVisibilityFlipsOnlyWhenTheServerSaysSo() {
        QFETCH(QString, reply);
        QFETCH(bool, flipped);
        QFETCH(bool, sheetOpen);
        QFETCH(QString, raised);
        Fixture f;
        f.loadCourse({{7, 1}, {5, 0}});
        f.openSheet();
        if (reply == u"offline")
            f.goOffline();
        else if (reply == u"no success")
            f.server.on(QStringLiteral("teacher/change_status"),
                        ScriptedReply::json(200, R"({"message":"?"})"));
        else
            f.server.on(QStringLiteral("teacher/change_status"), answer(QJsonObject{}, reply == u"success"));
        QCOMPARE(Fixture::failure(f.tree->changeStatus(5, CourseTeacherController::subCourseType)), raised);
        // Offline, the request never reaches the scripted server, so there is no query to look at.
        if (reply != u"offline") {
            QCOMPARE(f.lastQuery("teacher/change_status", "type"), "SubCourse");
            QCOMPARE(f.lastQuery("teacher/change_status", "id"), "5");
        }
        // Term 7 must stay visible in each row; 5, the second, is hidden only when the server
        // agreed. `isVisible` then holds the new state, false after the flip.
        QCOMPARE(f.termsShown(), (QList<bool>{true, !flipped}));
        QCOMPARE(f.tree->isVisible.value(), !flipped);
        QCOMPARE(engine::navigator().isOverlayOpen(), sheetOpen);
        QVERIFY(!f.tree->treeLoad.value().isLoading());
        // The busy state must end on each way out, including the one where the operation throws.
        QVERIFY(!engine::isBusy());
    }

    void aVisibilityChangeFlipsTheItemOfItsType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("id");
        // Each id belongs to an item the test loads below: 31 is in the home's list, 7 among the
        // terms, 42 among the lectures, and the other four among the elements of lecture 401.
        for (const auto& [type, id] : QList<std::pair<QString, qint64>>{{"Course", 31},
                                                                        {"SubCourse", 7},
                                                                        {"ClassCourse", 42},
                                                                        {"Video", 802},
                                                                        {"Note", 901},
                                                                        {"OtherFile", 971},
                                                                        {"Quizz", 951}})
            QTest::newRow(qPrintable(type)) << type << id;
    }
    void aVisibilityChangeFlipsTheItemOfItsType() {
        QFETCH(QString, type);
        QFETCH(qint64, id);
        Fixture f;
        // The fixture's default answer has no courses, so this one must replace it before the home
        // loads; otherwise course 31 would not be there to flip.
        f.server.on(QStringLiteral("teacher/courses"),
                    answer(QJsonObject{{"courses", QJsonArray{QJsonObject{{"id", 31}, {"active", true}}}},
                                       {"total_courses", 1}}));
        QCOMPARE(Fixture::failure(f.home->getCourses(0)), QString());
        f.loadCourse({{7, 1}, {5, 0}});
        f.loadTerm({41, 42});
        f.loadLecture(401, {801, 802});
        f.server.on(QStringLiteral("teacher/change_status"), answer(QJsonObject{}));
        QCOMPARE(Fixture::failure(f.tree->changeStatus(id, type)), QString());

        // Every item that could carry the id: only the one of the type is hidden.
        const auto hidden = [&]() {
            // An optional that is empty does not equal false, so an item whose "active" is absent
            // is not counted as hidden.
            QStringList out;
            const auto scan = [&out](const QString& kind, const auto& rows) {
                for (const auto& row : rows)
                    if (row.active == false)
                        out.append(kind + u':' + QString::number(row.id.value_or(0)));
            };
            scan("Course", f.home->allCourses.value().courses.value_or(QList<models::courses::Courses>()));
            scan("SubCourse", *f.tree->subCoursesDetails.value().subCourses);
            scan("ClassCourse", *f.tree->subCourseDetailsModel.value().lectures);
            const auto& lecture = f.tree->lectureElements.value();
            scan("Video", *lecture.videos);
            scan("Note", *lecture.notes);
            scan("OtherFile", *lecture.others);
            scan("Quizz", *lecture.quizzes);
            return out;
        };
        // Comparing the whole list checks two things at once: the item asked for was hidden, and
        // no item of another type was.
        QCOMPARE(hidden(), QStringList{type + u':' + QString::number(id)});
    }

    void stateChangingRequestsAreSentOnce_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::newRow("visibility") << "changeStatus"
                                    << "teacher/change_status";
        QTest::newRow("delete") << "deleteItem"
                                << "teacher/delete_item";
        QTest::newRow("delete a paid class") << "deleteActiveCourse"
                                             << "teacher/active_classes/delete";
    }
    // A time-out may come after the server acted: the request is not sent again.
    void stateChangingRequestsAreSentOnce() {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        Fixture f;
        // The stalled reply never completes, so the test lasts as long as the client's time limit;
        // shortening it keeps the three rows quick.
        Fixture::shortTimeouts();
        f.server.on(path, ScriptedReply::stalled());
        const int classesBefore = f.sent("teacher/active_classes");
        auto task = operation == u"changeStatus"
                        ? f.tree->changeStatus(5, CourseTeacherController::subCourseType)
                    : operation == u"deleteItem"
                        ? f.tree->deleteItem(false, 5, CourseTeacherController::subCourseType)
                        : f.tree->deleteActiveCourse(501);
        QCOMPARE(Fixture::failure(std::move(task)), "time-out");
        // One request on the path means that the time-out did not lead to a second attempt, which
        // could repeat a change the server had already made.
        QCOMPARE(f.sent(path), 1);
        QVERIFY(f.waits.isEmpty());
        QVERIFY(!engine::isBusy());
        // The paid classes are read again however the delete ended.
        QCOMPARE(f.sent("teacher/active_classes"),
                 classesBefore + (operation == u"deleteActiveCourse" ? 1 : 0));
    }

    void aDeleteRemovesTheItemAndReloadsWhatHoldsIt_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QStringList>("reloads"); // path and id asked for
        QTest::addColumn<bool>("sheetOpen");
        // The ids 102 and 203 come from lecture 41's own record. The course was loaded as 101, so
        // a reload that used the loaded course instead would ask for the wrong one.
        QTest::newRow("the term's only lecture")
            << "ClassCourse" << qint64(41) << true
            << QStringList{"teacher/sub_courses:course_id=102", "teacher/classes:sub_course_id=203"} << false;
        // The term asked for is 201, the parent in lecture 401's record, although the term loaded
        // last is 203. An element's delete therefore goes by the open lecture, not by the term
        // list.
        QTest::newRow("a video") << "Video" << qint64(801) << true
                                 << QStringList{"teacher/classes:sub_course_id=201",
                                                "teacher/class/details:class_id=401"}
                                 << false;
        QTest::newRow("a note") << "Note" << qint64(901) << true
                                << QStringList{"teacher/classes:sub_course_id=201",
                                               "teacher/class/details:class_id=401"}
                                << false;
        QTest::newRow("another file") << "OtherFile" << qint64(971) << true << QStringList{} << false;
        // The delete of a quiz leaves an open sheet alone, so the one this test opened remains.
        QTest::newRow("a quiz: its sheet was closed before")
            << "Quizz" << qint64(951) << true << QStringList{} << true;
        QTest::newRow("a term") << "SubCourse" << qint64(7) << true << QStringList{} << true;
        // A refusal removes nothing, reloads nothing and leaves the sheet open.
        QTest::newRow("refused") << "ClassCourse" << qint64(41) << false << QStringList{} << true;
    }
    // A deleted lecture's own course and term are reloaded, named by its record taken before it
    // went: the term held no other lecture to name them.
    void aDeleteRemovesTheItemAndReloadsWhatHoldsIt() {
        QFETCH(QString, type);
        QFETCH(qint64, id);
        QFETCH(bool, success);
        QFETCH(QStringList, reloads);
        QFETCH(bool, sheetOpen);
        Fixture f;
        f.loadCourse({{7, 1}, {5, 0}, {9, 1}});
        // Lecture 41 is the term's only one, and its parents differ from the defaults, so that its
        // removal leaves no other record the ids could be read from.
        f.loadTerm({41}, 102, 203);
        f.loadLecture(401, {801, 802});
        f.openSheet();
        f.server.on(QStringLiteral("teacher/delete_item"),
                    answer(QJsonObject{}, success, success ? "Deleted" : "Not allowed"));
        const QStringList paths{"teacher/sub_courses", "teacher/classes", "teacher/class/details"};
        QList<int> before;
        for (const QString& path : paths)
            before.append(f.sent(path));

        // Taken after the sheet was opened, so its detached task is in the count. That task may
        // end during the delete, which `settle()` allows for by accepting a lower number.
        f.running = engine::detachedRunning();
        QCOMPARE(Fixture::failure(f.tree->deleteItem(false, id, type)), QString());
        QCOMPARE(f.lastQuery("teacher/delete_item", "type"), type);
        QCOMPARE(f.lastQuery("teacher/delete_item", "id"), QString::number(id));
        QCOMPARE(engine::currentSnackBar(), success ? "Deleted" : "Not allowed");
        QCOMPARE(engine::navigator().isOverlayOpen(), sheetOpen);
        f.settle();

        // The list follows the order of `paths`, not the order in which the requests arrived, so
        // the expected rows are written that way too. The whole query is compared, and an extra
        // parameter would fail the test.
        QStringList reloaded;
        for (qsizetype i = 0; i < paths.size(); ++i)
            if (f.sent(paths[i]) > before[i]) {
                const auto& request = f.server.requestsTo(paths[i]).last();
                reloaded.append(paths[i] + u':' + request.query.toString(QUrl::FullyDecoded));
            }
        QCOMPARE(reloaded, reloads);

        const auto& lecture = f.tree->lectureElements.value();
        // Each entry tells whether the item of that type has left its list. One of the two videos
        // was deleted, so one remains; the other elements had a single item, so their lists become
        // empty.
        const QHash<QString, bool> gone{{"ClassCourse", !f.tree->lectureIds().contains(41)},
                                        {"SubCourse", !f.tree->subCourseIds().contains(7)},
                                        {"Video", lecture.videos->size() == 1},
                                        {"Note", lecture.notes->isEmpty()},
                                        {"OtherFile", lecture.others->isEmpty()},
                                        {"Quizz", lecture.quizzes->isEmpty()}};
        // The scripted replies still hold the deleted item, so after a reload of the lecture both
        // videos are back and its absence cannot be checked. For the refused row the expected
        // value is false: the lecture must still be there.
        if (reloads.isEmpty()) // a reload brings the server's lists back
            QCOMPARE(gone.value(type), success);
        if (type == u"SubCourse")
            QCOMPARE(f.tree->subCourseIds(), (Ids{9}));
    }

    // From the current-courses page only that list changes; else the home's list.
    void aDeletedCourseLeavesItsOwnList_data() {
        QTest::addColumn<bool>("currentCourse");
        QTest::newRow("current courses") << true;
        QTest::newRow("the home's list") << false;
    }
    void aDeletedCourseLeavesItsOwnList() {
        QFETCH(bool, currentCourse);
        Fixture f;
        // Course 102 is in both the home's list and the current courses, so the test can tell
        // which of the two the delete touched.
        f.server.on(
            QStringLiteral("teacher/courses"),
            answer(QJsonObject{{"courses", QJsonArray{QJsonObject{{"id", 102}}}}, {"total_courses", 1}}));
        QCOMPARE(Fixture::failure(f.home->getCourses(0)), QString());
        f.server.on(QStringLiteral("teacher/current_courses"), answer(currentCourses({101, 102})));
        QCOMPARE(Fixture::failure(f.tree->getCurrentCourses(std::nullopt)), QString());
        f.server.on(QStringLiteral("teacher/delete_item"), answer(QJsonObject{}, true, "Deleted"));
        QCOMPARE(
            Fixture::failure(f.tree->deleteItem(currentCourse, 102, CourseTeacherController::courseType)),
            QString());
        QCOMPARE(f.tree->courseIds(), (currentCourse ? Ids{101} : Ids{101, 102}));
        // The scripted home reply still contains 102, so a size of 0 comes from taking the course
        // out of the held list and not from reading it again.
        QCOMPARE(f.home->allCourses.value().courses->size(), currentCourse ? 1 : 0);
    }

    void aPaidClassDeleteReloadsTheClasses_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << "success"
                                 << "Class deleted";
        QTest::newRow("refused") << "refused"
                                 << "Class deleted"; // the client's red bar, same text
        QTest::newRow("offline") << "offline" << QString();
    }
    void aPaidClassDeleteReloadsTheClasses() {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        Fixture f;
        f.openSheet();
        // Only the delete loses its connection here. Going offline altogether would also stop the
        // read of the paid classes that follows, and that read is what the test counts.
        if (reply == u"offline")
            f.server.on(QStringLiteral("teacher/active_classes/delete"), ScriptedReply::dropped());
        else
            f.server.on(QStringLiteral("teacher/active_classes/delete"),
                        answer(QJsonObject{}, reply == u"success", "Class deleted"));
        const int before = f.sent("teacher/active_classes");
        // The lost request is raised to the caller, and a refusal is not. The kind of failure is
        // left open.
        QCOMPARE(Fixture::failure(f.tree->deleteActiveCourse(501)).isEmpty(), reply != u"offline");
        QCOMPARE(f.lastQuery("teacher/active_classes/delete", "active_class_id"), "501");
        QCOMPARE(f.sent("teacher/active_classes"), before + 1);
        // The read after the delete starts from the first page.
        QCOMPARE(f.lastQuery("teacher/active_classes", "offset"), "0");
        // When the request is lost no message is shown, so the expected text is empty.
        QCOMPARE(engine::currentSnackBar(), message);
        QVERIFY(engine::navigator().isOverlayOpen()); // the sheets close themselves
        QVERIFY(!engine::isBusy());
    }

    // A term put first moves every place of the shared list: the service cards follow their records.
    void aNewTermKeepsTheServiceCardsOnTheirRecords() {
        Fixture f;
        f.loadCourse({{7, 1}, {5, 0}});
        models::sub_courses::SubCourses fresh;
        fresh.id = 8;
        fresh.isOnline = true;
        // With -1 the new term goes to the front. The records become 8, 7, 5, and the service 5
        // moves from place 1 to 2; a card list left as it was would now point at term 7.
        f.tree->insterNewSubCourse(fresh, -1);
        QCOMPARE(f.tree->subCourseIds(), (Ids{8, 7}));
        QCOMPARE(positions(f.tree->contentsServices.value()), (QList<int>{2, -1}));

        // A new lecture is dragged like the others.
        f.loadTerm({41, 42});
        models::lectures::Lectures lecture;
        lecture.id = 43;
        // Without an index the lecture goes to the end, in front of the filler, so it is card 2 in
        // the drag below.
        f.tree->insterNewLecture(lecture);
        QCOMPARE(f.tree->lectureIds(), (Ids{41, 42, 43}));
        f.server.on(QStringLiteral("teacher/courses/show_order"), answer(QJsonObject{}));
        // Moving card 2 to 0 turns 41, 42, 43 into 43, 41, 42. The posted form shows that the
        // added lecture's id is sent like the loaded ones.
        f.tree->onItemReorderLecture(2, 0, 0, 0);
        QTRY_COMPARE(f.sent("teacher/courses/show_order"), 1);
        QCOMPARE(formOf(f.server.requestsTo("teacher/courses/show_order").first()),
                 orderForm("ClassCourse", {43, 41, 42}));
    }

    void anElementTakesItsNewName() {
        Fixture f;
        f.loadLecture(401, {801, 802});
        // The lecture page follows the record: it sees the new name.
        std::optional<QString> shown;
        // Declared after `shown`, so it is destroyed first, while the variable the callback writes
        // to still exists.
        QObject context;
        engine::watch(&context, [&] {
            const auto& notes = f.tree->lectureElements.value().notes;
            shown = notes && !notes->isEmpty() ? notes->first().name.en : std::nullopt;
        });
        const TreeFollower follower(*f.tree);
        // The arguments after the id are the English name, the link, whether it may be shared, and
        // the Arabic name.
        f.tree->updateInLecture(CourseTeacherController::noteType, 901, "Summary, revised", "http://x/n.pdf",
                                false, QString::fromUtf8("ملخص منقح"));
        QCOMPARE(shown, QStringLiteral("Summary, revised"));
        // Both names and the sharing flag change in one write of the record, so the page is drawn
        // once and never sees a half-updated note.
        QCOMPARE(follower.changes(), 1);
        // A quiz is not renamed by this call, so its record must still read "Element 951"
        // afterwards.
        f.tree->updateInLecture(CourseTeacherController::quizType, 951, "ignored", {}, true);
        const auto& held = f.tree->lectureElements.value();
        QCOMPARE(held.notes->first().name.en, QStringLiteral("Summary, revised"));
        QCOMPARE(held.notes->first().name.ar, QString::fromUtf8("ملخص منقح"));
        // The record keeps the sharing flag as a number, so false is stored as 0.
        QCOMPARE(held.notes->first().canShare, 0);
        QCOMPARE(held.quizzes->first().name.en, QStringLiteral("Element 951"));
        QCOMPARE(shown, QStringLiteral("Summary, revised"));
    }
};

// The test class with Q_OBJECT lives in this source file, so the moc output has to be included
// here after it; without that the class would lack its meta-object and the program would not link.
QTEST_MAIN(CourseTreeController)
#include "tst_course_tree_controller.moc"
