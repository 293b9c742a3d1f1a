// CourseController's page loads against a scripted server: what a success, a refusal and a lost
// connection leave in the records, the current ids, the cart badge and the page's failure text;
// the comment threads; the watch report and the other-file mark.
#include "course_fixture.h"

#include "../core/log_capture.h"
#include "Controller/controller_views.h"
#include "engine/async/later_turn.h"

#include <QJsonDocument>
#include <QJsonObject>

using testing::await;
using testing::courseEnvelope;
using testing::CourseFixture;
using testing::ScriptedReply;

namespace {

// The held record's id and the three current ids as they stood before a second load. A load that
// fails must leave all four as they were.
struct Held {
    qint64 id = 0;
    int course = 0, sub = 0, lecture = 0;
};

// The record a kind of load holds, by its id.
qint64 heldId(const CourseController& c, const QString& kind) {
    // An absent id reads as 0, a number no test here loads, so a record that was never filled
    // cannot pass for a loaded one.
    if (kind == u"course")
        return c.courseDetails.value().id.value_or(0);
    if (kind == u"sub")
        return c.subCourseDetails.value().subCourse.id.value_or(0);
    return c.lectureData.value().lecture.id.value_or(0);
}

// The failure text in the kind's own load state. Each kind has its own state, so the text has to
// be read from the one that ran; an empty string is what a successful or overtaken load leaves.
QString errorOf(const CourseController& c, const QString& kind) {
    if (kind == u"course")
        return c.courseDetailsLoad.state.value().failure;
    if (kind == u"sub")
        return c.subCourseDetailsLoad.state.value().failure;
    return c.lectureLoad.state.value().failure;
}

// The path a kind of load asks for, used both to script the reply and to count the requests. It
// must match what the controller sends, or the scripted reply is not found. Query values such as
// device_number are not part of it.
QString pathOf(const QString& kind, int id) {
    if (kind == u"course")
        return QStringLiteral("course/%1").arg(id);
    if (kind == u"sub")
        return QStringLiteral("lectures_by_sub_course_id/%1").arg(id);
    return QStringLiteral("lecture/%1").arg(id);
}

// A record of that kind whose own id is `id` (course 7 holds term 101 holds lecture 1001).
QByteArray dataOf(const QString& kind, int id, int cartCount) {
    // The parents come from integer division of the id: lecture 3007 belongs to term 300 and
    // course 30, and term 300 to course 30. The checks on the current ids divide the same way, so
    // a change here has to be made there too.
    if (kind == u"course") {
        testing::CourseShape shape;
        shape.id = id;
        shape.cartCount = cartCount;
        return testing::courseData(shape);
    }
    // A term that is neither bought nor has attendance, with two lectures.
    if (kind == u"sub")
        return testing::subCourseData(id, id / 10, "Algebra", 0, 0, 2, cartCount);
    return testing::lectureData(id, id / 10, id / 100, cartCount);
}

// Not a coroutine itself: it hands on the controller's own task, so `kind` is read before this
// returns and need not outlive the load. The task's bool says whether this call's reply was kept.
[[nodiscard]] QCoro::Task<bool> load(CourseController& c, const QString& kind, int id) {
    if (kind == u"course")
        return c.getCourseDetails(id);
    if (kind == u"sub")
        return c.getSubCourseDetails(id);
    return c.getLectureDetails(id);
}

} // namespace

// Each test builds its own CourseFixture, but cartCount and the current ids are globals outside
// the controller, so a test sets or records them itself before it compares them. A slot with a
// `_data` twin runs once for each row of it.
class CourseLoads : public QObject {
    Q_OBJECT

private slots:
    // Every kind is crossed with every outcome, nine rows in all, with names such as "sub
    // offline".
    void aLoadKeepsOnlyAFreshSuccess_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reply");
        for (const char* kind : {"course", "sub", "lecture"})
            for (const char* reply : {"success", "refused", "offline"}) {
                const QByteArray name = QByteArray(kind) + ' ' + reply;
                QTest::newRow(name.constData()) << QString::fromLatin1(kind) << QString::fromLatin1(reply);
            }
    }
    // A first load of 2005 (course 20, term 200), then one of 3007 that succeeds, is refused (with a
    // record in its "data") or finds no connection.
    void aLoadKeepsOnlyAFreshSuccess() {
        QFETCH(QString, kind);
        QFETCH(QString, reply);
        CourseFixture f;
        // The ids of one load lie on one chain: 2005 / 10 = 200 and 2005 / 100 = 20, as 3007 gives
        // 300 and 30. Since the two chains share no id, anything the second load wrongly writes
        // shows up as a changed value.
        const int first = kind == u"course" ? 20 : kind == u"sub" ? 200 : 2005;
        const int next = kind == u"course" ? 30 : kind == u"sub" ? 300 : 3007;
        f.server.on(pathOf(kind, first), ScriptedReply::json(200, courseEnvelope(dataOf(kind, first, 2))));
        QVERIFY(await(load(*f.course, kind, first)));
        // Taken after the first load has filled the record and the ids, and before the second load
        // starts.
        const Held before{heldId(*f.course, kind), currentCourseId, currentSubCourseId, currentLectureId};
        // Neither reply carries 1 (the first has 2, the second 9), so a badge still at 1 was not
        // touched by the second load, and one at 9 took its count.
        cartCount = 1;

        // The refusal is sent with status 200 and a whole record, and only the envelope's success
        // flag tells it from a success. A load that went by the status or by the presence of data
        // would store record 3007 and badge 9, and fail below.
        if (reply == u"offline")
            f.goOffline();
        else
            f.server.on(pathOf(kind, next),
                        ScriptedReply::json(200, courseEnvelope(dataOf(kind, next, 9), reply == u"success")));
        // Stays false if the await throws, so the outcome is defined on every path.
        bool loaded = false;
        bool threw = false;
        // Caught here so that an escaping ApiException is reported by the check on `threw` instead
        // of ending the test function early.
        try {
            loaded = await(load(*f.course, kind, next));
        } catch (const ApiException&) {
            threw = true;
        }

        const bool success = reply == u"success";
        QVERIFY(!threw); // a failure is the load's state, never the caller's exception
        // Only the lost connection is reported through pageRequestFailure. A refusal leaves it
        // empty and is told by the load's own state, which carries a text for both failures.
        QCOMPARE(f.course->pageRequestFailure.value(), reply == u"offline" ? noInternetMessage : QString());
        QCOMPARE(loaded, success);
        QCOMPARE(heldId(*f.course, kind), success ? qint64(next) : before.id);
        QCOMPARE(cartCount.value(), success ? 9 : 1);
        QVERIFY(!f.course->courseDetailsLoading.value());
        QCOMPARE(errorOf(*f.course, kind), success               ? QString()
                                           : reply == u"refused" ? QStringLiteral("Not now")
                                                                 : noInternetMessage);
        // A success moves the current id of its own level and of the levels above it: lecture 3007
        // sets 3007, 300 and 30, term 300 sets 300 and 30. The levels below are not checked.
        if (success) {
            if (kind == u"course") {
                QCOMPARE(currentCourseId, next);
            } else if (kind == u"sub") {
                QCOMPARE(currentSubCourseId, next);
                QCOMPARE(currentCourseId, next / 10);
            } else {
                QCOMPARE(currentLectureId, next);
                QCOMPARE(currentSubCourseId, next / 10);
                QCOMPARE(currentCourseId, next / 100);
            }
        } else {
            // After a failure all three must be unchanged, whichever kind was loaded, so a load
            // may not set an id before it knows that its reply is a success.
            QCOMPARE(currentCourseId, before.course);
            QCOMPARE(currentSubCourseId, before.sub);
            QCOMPARE(currentLectureId, before.lecture);
        }
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // A first load whose reply comes late, and a second one sent while it runs: a later load of the
    // same kind overtakes the first, the same item is asked for once, and loads of other kinds (of
    // the same number too) run side by side.
    void twoLoadsAtOnceKeepTheLatestOfEachKind_data() {
        // The two "kept" columns are the results the two tasks must give: true for the call whose
        // reply was stored, false for one that was overtaken or that asked for an item already on
        // its way.
        QTest::addColumn<QString>("firstKind");
        QTest::addColumn<int>("firstId");
        QTest::addColumn<QString>("secondKind");
        QTest::addColumn<int>("secondId");
        QTest::addColumn<bool>("firstKept");
        QTest::addColumn<bool>("secondKept");
        QTest::newRow("a course overtaken") << "course" << 20 << "course" << 30 << false << true;
        QTest::newRow("a term overtaken") << "sub" << 200 << "sub" << 300 << false << true;
        QTest::newRow("a lecture overtaken") << "lecture" << 2005 << "lecture" << 3007 << false << true;
        // For the same item it is the second call that gives false: it sends nothing and does not
        // wait to share the first one's success, while the first goes on and is kept.
        QTest::newRow("the same course twice") << "course" << 20 << "course" << 20 << true << false;
        QTest::newRow("the same lecture twice") << "lecture" << 2005 << "lecture" << 2005 << true << false;
        // The number 30 is used for both kinds on purpose. If running loads were told apart by
        // number alone, the second would be taken for a repeat and dropped.
        QTest::newRow("a course beside a term") << "course" << 30 << "sub" << 30 << true << true;
        QTest::newRow("a term beside a lecture") << "sub" << 30 << "lecture" << 30 << true << true;
        QTest::newRow("a lecture beside a course") << "lecture" << 30 << "course" << 30 << true << true;
    }
    void twoLoadsAtOnceKeepTheLatestOfEachKind() {
        QFETCH(QString, firstKind);
        QFETCH(int, firstId);
        QFETCH(QString, secondKind);
        QFETCH(int, secondId);
        QFETCH(bool, firstKept);
        QFETCH(bool, secondKept);
        CourseFixture f;
        const QString firstPath = pathOf(firstKind, firstId);
        const QString secondPath = pathOf(secondKind, secondId);
        // The delay keeps the first load running while the second is sent and answered, so in the
        // overtaken rows the stale reply is the last to arrive.
        f.server.on(firstPath, ScriptedReply::json(200, courseEnvelope(dataOf(firstKind, firstId, 2)))
                                   .delayedBy(std::chrono::milliseconds(600)));
        // Scripting a path again replaces its reply. In the rows that ask twice for one item this
        // would put an undelayed reply in place of the delayed one, and the first load might no
        // longer be running at the second call.
        if (secondPath != firstPath)
            f.server.on(secondPath,
                        ScriptedReply::json(200, courseEnvelope(dataOf(secondKind, secondId, 9))));

        // Both tasks are started before either is awaited. A QCoro task runs at once up to its
        // first suspension, so the order of these two calls is the order in which the controller
        // sees the loads.
        auto first = load(*f.course, firstKind, firstId);
        auto second = load(*f.course, secondKind, secondId);
        // Awaiting the second first follows the order of the replies. The first is awaited as
        // well, so that the checks below run after its late reply has been dealt with.
        const bool secondLoaded = await(std::move(second));
        const bool firstLoaded = await(std::move(first));

        QCOMPARE(firstLoaded, firstKept);
        QCOMPARE(secondLoaded, secondKept);
        // In the overtaken rows only the second record is checked: with courses 20 and 30, 30 must
        // still be held although the reply for 20 came after it. Side by side, each kind must hold
        // its own record.
        if (firstKept)
            QCOMPARE(heldId(*f.course, firstKind), qint64(firstId));
        if (secondKept)
            QCOMPARE(heldId(*f.course, secondKind), qint64(secondId));
        // Being overtaken or repeated is not a failure, so a false result must come without any
        // failure text.
        for (const QString& kind : {firstKind, secondKind})
            QCOMPARE(errorOf(*f.course, kind), QString());
        QVERIFY(!f.course->courseDetailsLoading.value());
        if (firstKind == u"lecture" || secondKind == u"lecture")
            QVERIFY(!f.course->lectureLoad.state.value().isLoading());
        // For one item asked twice both paths are the same, and one request proves that the second
        // call sent none. In the other rows each load sent exactly its own.
        QCOMPARE(f.server.requestsTo(firstPath).size(), 1);
        QCOMPARE(f.server.requestsTo(secondPath).size(), 1);
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // A reply without a cart count must not be read as a count of 0: the badge keeps the 3 set
    // before the load.
    void aCourseWithoutACartCountLeavesTheBadge() {
        CourseFixture f;
        testing::CourseShape shape;
        shape.withCartCount = false;
        f.server.on(QStringLiteral("course/7"),
                    ScriptedReply::json(200, courseEnvelope(testing::courseData(shape))));
        cartCount = 3;
        QVERIFY(await(f.course->getCourseDetails(7)));
        QCOMPARE(cartCount.value(), 3);
        // value(0) gives an empty request if none was recorded, so the compare below fails rather
        // than the index.
        const testing::RecordedRequest sent = f.server.requestsTo(QStringLiteral("course/7")).value(0);
        QCOMPARE(sent.queryValue(QStringLiteral("device_number")), QStringLiteral("D-1"));
    }

    // Without its loader a lecture load leaves the page's placeholder alone, yet lowers it at its end
    // (a course load that raised it may have ended by then).
    void aLectureLoadWithoutLoaderStillLowersIt_data() {
        QTest::addColumn<bool>("raisedBefore");
        QTest::newRow("lowered") << false;
        QTest::newRow("raised") << true;
    }
    // The second argument, false, asks for a load without the loader. The flag is set by hand
    // beforehand, in place of a course load that raised it.
    void aLectureLoadWithoutLoaderStillLowersIt() {
        QFETCH(bool, raisedBefore);
        CourseFixture f;
        f.server.on(QStringLiteral("lecture/1001"),
                    ScriptedReply::json(200, courseEnvelope(testing::lectureData(1001, 101, 7))));
        f.course->courseDetailsLoading = raisedBefore;
        // The task is kept unawaited for a moment, so that the two checks after it see the load
        // while its request is still under way.
        auto loading = f.course->getLectureDetails(1001, false);
        // Starting must change the flag in neither direction: not raise it in the "lowered" row,
        // nor lower it early in the "raised" one. Meanwhile the lecture's own state does say that
        // it is loading.
        QCOMPARE(f.course->courseDetailsLoading.value(), raisedBefore);
        QVERIFY(f.course->lectureLoad.state.value().isLoading());
        QVERIFY(await(std::move(loading)));
        QVERIFY(!f.course->courseDetailsLoading.value());
        QVERIFY(!f.course->lectureLoad.state.value().isLoading());
    }

    // The bought videos' links stay out of the console: status and ids only.
    void aLectureReplyIsNotLoggedWhole() {
        CourseFixture f;
        f.server.on(QStringLiteral("lecture/1001"),
                    ScriptedReply::json(200, courseEnvelope(testing::lectureData(1001, 101, 7))));
        // The capture has to exist before the load starts, or messages written by the load would
        // be missed.
        testing::LogCapture log;
        QVERIFY(await(f.course->getLectureDetails(1001)));
        // Both texts are parts of the video link in the scripted lecture, so a log of the whole
        // reply would contain them.
        QVERIFY(!log.anyContains(QStringLiteral("secret-51")));
        QVERIFY(!log.anyContains(QStringLiteral("player.example")));
        // Without this check an empty log would pass the two above. It shows that the load does
        // write its line and that the capture hears it.
        QVERIFY(log.anyContains(QStringLiteral("lecture 1001")));
    }

    // The reply is a list of threads, each a list of comments, and `sizes` is the length of each
    // thread: [[c,c],[c]] gives 2 and 1. The refused row carries a thread in its data, which must
    // not come through.
    void commentThreads_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<int>>("sizes");
        const QByteArray c =
            "{\"id\":1,\"message\":\"Hi\",\"image\":\"https://img.example/1.png\",\"date\":\"today\"}";
        QTest::newRow("two threads") << courseEnvelope("[[" + c + "," + c + "],[" + c + "]]")
                                     << QList<int>{2, 1};
        QTest::newRow("empty") << courseEnvelope("[]") << QList<int>{};
        QTest::newRow("refused") << courseEnvelope("[[" + c + "]]", false) << QList<int>{};
    }
    void commentThreads() {
        QFETCH(QByteArray, reply);
        QFETCH(QList<int>, sizes);
        CourseFixture f;
        f.server.on(QStringLiteral("comments_by_lecture/1001"), ScriptedReply::json(200, reply));
        // A refusal still gives a value, an empty list. Only a lost connection gives no value at
        // all, as the next test shows, so callers can tell the two apart.
        const std::optional<CourseController::CommentThreads> threads =
            await(f.course->getCommentsByLecture(1001));
        QVERIFY(threads);
        QList<int> got;
        for (const auto& thread : *threads)
            got.append(int(thread.size()));
        QCOMPARE(got, sizes);
        QVERIFY(!f.course->isCommentsLoading.value());
        // The rows without threads have no first comment to read, and at(0) on an empty list is
        // not allowed.
        if (!sizes.isEmpty())
            QCOMPARE(threads->at(0).at(0).message.value_or(QString()), QStringLiteral("Hi"));
    }

    void aCommentLoadOfflineAnswersNoneAndLowersItsFlag() {
        CourseFixture f;
        f.goOffline();
        QVERIFY(!await(f.course->getCommentsByLecture(1001)));
        QVERIFY(!f.course->isCommentsLoading.value());
    }

    // `watched` is the text the window hands back, `sent` the duration text expected in the
    // report, and `seconds` the position read from its first clock: 00:03:48 is 3 * 60 + 48 = 228.
    // The double quotes around a text are stripped before it is sent.
    void theWatchReport_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("windowAnswers");
        QTest::addColumn<int>("completed");
        QTest::addColumn<QString>("watched");
        QTest::addColumn<int>("windows");
        QTest::addColumn<QString>("sent"); // empty: no report
        QTest::addColumn<int>("seconds");  // the position reported
        QTest::newRow("quoted duration")
            << 0 << true << 0 << "\"00:03:48 of 00:10:00\"" << 1 << "00:03:48 of 00:10:00" << 228;
        // A completed video whose clock reads zero is reported with its full length, 00:10:00 or
        // 600 seconds, instead of the zero.
        QTest::newRow("seen to the end") << 0 << true << 1 << "00:00:00" << 1 << "00:10:00" << 600;
        // If the text already has a position, completion does not replace it: "00:10:00 of
        // 00:10:00" goes out whole, and its first clock gives 600.
        QTest::newRow("seen to the end, the clock kept")
            << 0 << true << 1 << "\"00:10:00 of 00:10:00\"" << 1 << "00:10:00 of 00:10:00" << 600;
        // A text with no clock in it is still reported as it stands, with position 0.
        QTest::newRow("the player's own text") << 0 << true << 0 << "\"Paused\"" << 1 << "Paused" << 0;
        // The window opens but gives no result, so there is nothing to report. In the rows after
        // this one the window must not open at all.
        QTest::newRow("closed before a reading") << 0 << false << 0 << "" << 1 << "" << 0;
        QTest::newRow("not bought") << 1 << true << 0 << "00:01:00" << 0 << "" << 0;
        QTest::newRow("no video selected") << -1 << true << 0 << "00:01:00" << 0 << "" << 0;
        QTest::newRow("past the last video") << 2 << true << 0 << "00:01:00" << 0 << "" << 0;
    }
    void theWatchReport() {
        QFETCH(int, index);
        QFETCH(bool, windowAnswers);
        QFETCH(int, completed);
        QFETCH(QString, watched);
        QFETCH(int, windows);
        QFETCH(QString, sent);
        QFETCH(int, seconds);
        CourseFixture f;
        f.server.on(QStringLiteral("lecture/1001"),
                    ScriptedReply::json(200, courseEnvelope(testing::lectureData(1001, 101, 7))));
        // The reply's numbers are the same for every row, whatever position was reported, so the
        // checks at the end can tell the server's values from those the controller sent.
        f.server.on(QStringLiteral("video/change_watch_percentage"),
                    ScriptedReply::json(
                        200, courseEnvelope("{\"watch_percentage\":38,\"current_duration\":\"00:03:48\","
                                            "\"url\":\"https://player.example/video/new-51\"}")));
        QVERIFY(await(f.course->getLectureDetails(1001)));
        int opened = 0;
        QString openedUrl;
        // Stands in for the player window and counts its openings. The locals are captured by
        // reference, so they must outlive the call; openVideoByIndex is awaited to its end before
        // they are read.
        controllerViews().videoWebView =
            [&](QString url, const models::lecture_details::Video&) -> QCoro::Task<std::optional<JsResult>> {
            ++opened;
            openedUrl = url;
            // The answer comes only after a suspension, as a real window's would, so the
            // controller has to wait for it and cannot rely on a result within the same call.
            auto later = engine::laterTurn();
            co_await later;
            if (!windowAnswers)
                co_return std::nullopt;
            co_return JsResult{completed, watched};
        };
        const auto media = std::make_shared<HeaderMedia>();
        await(f.course->openVideoByIndex(media, index));

        QCOMPARE(opened, windows);
        const auto reports = f.server.requestsTo(QStringLiteral("video/change_watch_percentage"));
        QCOMPARE(reports.size(), sent.isEmpty() ? 0 : 1);
        // Choosing the video that is not bought still moves the current index to 1 but leaves no
        // current video, so the page can mark the choice without having anything to play.
        if (index == 1) {
            QCOMPARE(media->currentVideoIndex.value(), 1);
            QVERIFY(!media->currentVideo.value());
        }
        if (windows)
            QCOMPARE(openedUrl, QStringLiteral("https://player.example/video/secret-51"));
        // The remaining checks read the first report and the values its reply brought, and a row
        // without a report has neither.
        if (sent.isEmpty())
            return;
        const QJsonObject body = QJsonDocument::fromJson(reports.at(0).body).object();
        QCOMPARE(body.value(u"vimeo_duration").toString(), sent);
        QCOMPARE(body.value(u"video_id").toInt(), 51);
        QCOMPARE(body.value(u"completed").toInt(), completed);
        // The default of -1 keeps a missing field apart from a real position of 0, which the
        // "Paused" row expects.
        QCOMPARE(body.value(u"seconds").toInt(-1), seconds);
        // The held video takes its progress from the reply: even the rows that report 600 seconds
        // end with 38 and 00:03:48.
        const models::lecture_details::Video video = f.course->lectureData.value().videos.at(0);
        QCOMPARE(video.watchPercentage.value_or(0), 38);
        QCOMPARE(video.currentDuration.value_or(QString()), QStringLiteral("00:03:48"));
    }

    // The refusal carries a percentage of 38, so a controller that read the data without looking
    // at the success flag would store it.
    void aRefusedWatchReportChangesNoVideo() {
        CourseFixture f;
        f.server.on(QStringLiteral("lecture/1001"),
                    ScriptedReply::json(200, courseEnvelope(testing::lectureData(1001, 101, 7))));
        f.server.on(QStringLiteral("video/change_watch_percentage"),
                    ScriptedReply::json(200, courseEnvelope("{\"watch_percentage\":38}", false)));
        QVERIFY(await(f.course->getLectureDetails(1001)));
        await(f.course->changeWatchPercentage(QStringLiteral("00:01:00 of 00:10:00"), 51, 0, 60));
        // The scripted lecture starts this video at 0. An absent percentage reads as -1, so the
        // check also fails if the refusal cleared the field.
        QCOMPARE(f.course->lectureData.value().videos.at(0).watchPercentage.value_or(-1), 0);
    }

    void anOtherFileIsMarkedOnlyWhenAccepted_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    // The reply's data is null in both rows, so the mark can come only from the controller itself,
    // set on file 61 once the envelope says success. The request goes out either way, which is why
    // its body is checked for both.
    void anOtherFileIsMarkedOnlyWhenAccepted() {
        QFETCH(bool, accepted);
        CourseFixture f;
        f.server.on(QStringLiteral("lecture/1001"),
                    ScriptedReply::json(200, courseEnvelope(testing::lectureData(1001, 101, 7))));
        f.server.on(QStringLiteral("other_file/change_watch_state"),
                    ScriptedReply::json(200, courseEnvelope("null", accepted)));
        QVERIFY(await(f.course->getLectureDetails(1001)));
        await(f.course->watchOtherFile(61));
        QCOMPARE(f.course->lectureData.value().others.at(0).isWatched.value_or(0), accepted ? 1 : 0);
        const QJsonObject body =
            QJsonDocument::fromJson(
                f.server.requestsTo(QStringLiteral("other_file/change_watch_state")).at(0).body)
                .object();
        QCOMPARE(body.value(u"other_file_id").toInt(), 61);
    }

    // Only the PDF reader's position goes back to its start. Both values are first moved off their
    // reset state, so the checks can see that resetData changed them, while the loaded lecture
    // must still be there.
    void resetDataKeepsTheRecords() {
        CourseFixture f;
        f.server.on(QStringLiteral("lecture/1001"),
                    ScriptedReply::json(200, courseEnvelope(testing::lectureData(1001, 101, 7))));
        QVERIFY(await(f.course->getLectureDetails(1001)));
        f.course->pdfPageIndex = 3;
        f.course->isPdfLastPage = true;
        f.course->resetData();
        QCOMPARE(f.course->pdfPageIndex.value(), 0);
        QVERIFY(!f.course->isPdfLastPage.value());
        QCOMPARE(f.course->lectureData.value().lecture.id.value_or(0), 1001);
    }
};

// Creates the application object before the slots run. The moc include after it is needed because
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(CourseLoads)
#include "tst_course_loads.moc"
