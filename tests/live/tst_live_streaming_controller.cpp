// ZephLiveStreamingController: the count-down and the time on air on a short clock, what a reset
// cancels (the ticks, the pause at zero, a stream still starting), the duration texts, and the
// close request of a live video: taken, refused, lost and tried again, or lost for good.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/zeph_live_streaming_controller.h"
#include "engine/async/later_turn.h"
#include "services/network_service/api_exception.h"

#include <QJsonDocument>
#include <QJsonObject>

using testing::await;
using testing::ScriptedReply;

namespace {

using namespace std::chrono_literals;

const QString closePath = QStringLiteral("teacher/courses/elements/close_live_video");

// Always answers with status 200, so acceptance or refusal travels only in the success flag. A
// null message leaves the key out altogether, while an empty but non-null one would still be sent
// as "".
ScriptedReply envelope(bool success, const QString& message) {
    QJsonObject reply{{"success", success}};
    if (!message.isNull())
        reply.insert("message", message);
    return ScriptedReply::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// Puts the controller on a millisecond clock for one test and waits, on the way out, for the work
// that test started, so no late reply or tick reaches the next one.
class Fixture : public testing::NetworkFixture {
public:
    Fixture() {
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        live = registerOrKeep<ZephLiveStreamingController>();
        live->tick = 30ms;
        live->zeroPause = 20ms;
        live->closeRetryDelay = 10ms;
        live->resetData();
        // Read last, so tasks started by the sign-in or the reset are part of the baseline rather
        // than being taken for the test's own.
        running = engine::detachedRunning();
    }
    ~Fixture() {
        live->resetData();
        // Spins the event loop until the test's tasks have ended. The comparison is <= because
        // tasks counted in the baseline may have finished too.
        QTRY_VERIFY(engine::detachedRunning() <= running);
        live.reset();
    }
    int sent() const { return int(server.requestsTo(closePath).size()); }

    std::shared_ptr<ZephLiveStreamingController> live;
    int running = 0; // the fixture's own
};

} // namespace

class TstLiveStreamingController : public QObject {
    Q_OBJECT

private slots:
    void countsDownThenStartsTheStreamAndTheTicker() {
        Fixture f;
        // Seeded by hand because a notifier runs only on later changes; without it the opening 5
        // would be missing from the list.
        QList<int> shown{f.live->countDown.value()};
        // The returned handle must stay in scope: destroying it ends the notifications.
        auto notifier = f.live->countDown.addNotifier([&] { shown.append(f.live->countDown.value()); });
        int started = 0;
        // Starts as true so that the check below fails unless the callback has run and read false.
        bool tickerAtStart = true;
        f.live->startCountDown([&]() -> QCoro::Task<> {
            ++started;
            tickerAtStart = f.live->isStreaming.value();
            auto later = engine::laterTurn();
            co_await later;
        });
        QTRY_VERIFY(f.live->isStreaming.value());
        // Each value appears once: five steps lead from 5 to 0, then -1 follows the pause at zero
        // and marks the count-down as over.
        QCOMPARE(shown, (QList<int>{5, 4, 3, 2, 1, 0, -1}));
        QCOMPARE(started, 1);
        QVERIFY(!tickerAtStart); // the ticker starts once the stream has started
        QVERIFY(!f.live->countDownTimer);
        QVERIFY(f.live->liveTimer);
        // One tick counts as one second, so with a 30 ms tick this takes around 60 ms. The text
        // below is compared without returning to the event loop, so the number can't move between
        // the two reads.
        QTRY_VERIFY(f.live->elapsedSeconds.value() >= 2);
        QCOMPARE(f.live->elapsedText.value(), ZephLiveStreamingController::formatDuration(
                                                  std::chrono::seconds(f.live->elapsedSeconds.value())));

        f.live->resetData();
        QCOMPARE(f.live->elapsedSeconds.value(), 0);
        QCOMPARE(f.live->countDown.value(), 5);
        QVERIFY(!f.live->isStreaming.value());
        QVERIFY(!f.live->isPreviewReady.value());
        QVERIFY(!f.live->liveTimer);
        // Over three ticks of 30 ms: a ticker that survived the reset would have moved the count
        // from 0.
        QTest::qWait(100);
        QCOMPARE(f.live->elapsedSeconds.value(), 0); // the ticker is gone
    }

    // A reset (the page's stop) at any point of the count-down: nothing starts afterwards.
    void aResetCancelsThePendingStart_data() {
        QTest::addColumn<int>("at"); // the count shown when the reset comes; -1: while the stream starts
        QTest::newRow("at 3") << 3;
        QTest::newRow("at 1") << 1;
        QTest::newRow("in the pause at 0") << 0;
        QTest::newRow("while the stream starts") << -1;
    }
    void aResetCancelsThePendingStart() {
        QFETCH(int, at);
        Fixture f;
        f.live->zeroPause = 200ms; // room to reset inside the pause
        int started = 0;
        // Holds the start open until the reset has happened, so its completion comes after the
        // cancellation and must not turn isStreaming on.
        bool release = false;
        f.live->startCountDown([&]() -> QCoro::Task<> {
            ++started;
            while (!release) {
                auto later = QCoro::sleepFor(5ms);
                co_await later;
            }
        });
        bool reset = false;
        // On the turn after the count is shown, long before the next tick.
        auto notifier = f.live->countDown.addNotifier([&] {
            // The count itself passes through -1, so without the at >= 0 test the last row would
            // reset from here as well as from the branch below.
            if (f.live->countDown.value() == at && at >= 0)
                QTimer::singleShot(0, [&] {
                    f.live->resetData();
                    reset = true;
                });
        });
        if (at < 0) {
            QTRY_COMPARE(started, 1);
            f.live->resetData();
            reset = true;
        }
        QTRY_VERIFY(reset);
        release = true;
        // Longer than what could still be pending: at 3, three ticks and the pause make 3 x 30 +
        // 200 = 290 ms. It also gives the polling loop time to see release while the locals it
        // captured by reference still exist.
        QTest::qWait(400);
        // Resets at 3, 1 and 0 come before the callback is called; in the -1 row it has already
        // been called once, and only its effect is cancelled.
        QCOMPARE(started, at >= 0 ? 0 : 1);
        QVERIFY(!f.live->isStreaming.value());
        QVERIFY(!f.live->liveTimer);
        QCOMPARE(f.live->countDown.value(), 5);
    }

    void aStreamThatDoesNotStartLeavesTheTickerStopped() {
        Fixture f;
        bool ran = false;
        f.live->startCountDown([&]() -> QCoro::Task<> {
            ran = true;
            auto later = engine::laterTurn();
            co_await later;
            // Thrown after a suspension, so the failure arrives through the awaited task once the
            // count-down is over.
            throw std::runtime_error("the ingest refused the stream");
        });
        QTRY_VERIFY(ran);
        QTest::qWait(100);
        QVERIFY(!f.live->isStreaming.value());
        QVERIFY(!f.live->liveTimer);
        // A failed start is not a reset: the count stays at -1 instead of going back to 5.
        QCOMPARE(f.live->countDown.value(), -1);
    }

    void formatDuration_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << "00:00:00";
        QTest::newRow("59 s") << qint64(59) << "00:00:59";
        QTest::newRow("a minute") << qint64(60) << "00:01:00";
        QTest::newRow("3661 s") << qint64(3661) << "01:01:01";
        QTest::newRow("a day less a second") << qint64(86399) << "23:59:59";
        // 90000 / 3600 = 25: hours are not reduced to days, and the field grows past two digits
        // when needed, as the next row shows.
        QTest::newRow("25 h, no wrap") << qint64(90000) << "25:00:00";
        QTest::newRow("100 h") << qint64(360000) << "100:00:00";
        QTest::newRow("negative") << qint64(-5) << "00:00:00";
    }
    void formatDuration() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(ZephLiveStreamingController::formatDuration(std::chrono::seconds(seconds)), text);
    }

    void closeTakenByTheServer() {
        Fixture f;
        f.server.on(closePath, envelope(true, QStringLiteral("closed")));
        // The answer has three states: true when the server closed the video, false when it
        // refused or another close is running, and empty when no reply ever came.
        QCOMPARE(await(f.live->stopLiveApi(42)), std::optional<bool>(true));
        QCOMPARE(f.sent(), 1);
        const auto request = f.server.requestsTo(closePath).first();
        QCOMPARE(request.queryValue(QStringLiteral("video_id")), QStringLiteral("42"));
        QCOMPARE(QString::fromLatin1(request.method), QStringLiteral("GET"));
        QVERIFY(!engine::isBusy());
    }

    // A refusal is said (the server's message, or ours when it gave none) and not sent again.
    void aRefusedCloseIsReported_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the server's message") << "The video is not live"
                                              << "The video is not live";
        // QString() is null, so envelope() omits the key and the controller has to supply its own
        // text.
        QTest::newRow("no message") << QString() << "The live video could not be closed";
    }
    void aRefusedCloseIsReported() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        Fixture f;
        f.server.on(closePath, envelope(false, message));
        QCOMPARE(await(f.live->stopLiveApi(42)), std::optional<bool>(false));
        // A refusal is still an answer, so it uses up no retry; only lost replies do.
        QCOMPARE(f.sent(), 1);
        QCOMPARE(engine::currentSnackBar(), shown);
        QVERIFY(!engine::isBusy());
    }

    void aLostCloseIsTriedAgain() {
        Fixture f;
        // The first attempt's connection drops (the transport sends it twice); the next is answered.
        f.server.on(closePath,
                    {ScriptedReply::dropped(), ScriptedReply::dropped(), envelope(true, "closed")});
        QCOMPARE(await(f.live->stopLiveApi(42)), std::optional<bool>(true));
        // Two requests belong to the first attempt and one to the second.
        QCOMPARE(f.sent(), 3);
        QVERIFY(!engine::isBusy());
    }

    void aCloseLostEveryTimeIsReportedAndAnsweredWithNothing() {
        Fixture f;
        f.goOffline();
        f.live->closeAttempts = 3;
        // Empty rather than false, so a caller can tell an unknown outcome from a refusal.
        QCOMPARE(await(f.live->stopLiveApi(42)), std::optional<bool>());
        QCOMPARE(engine::currentSnackBar(), Translation::translate(noInternetMessage));
        QVERIFY(!engine::isBusy());
    }

    void aSecondCloseWhileOneRunsSendsNothing() {
        Fixture f;
        f.server.on(closePath, envelope(true, "closed").delayedBy(200ms));
        // Left unawaited on purpose: the task runs up to its first suspension at once, and the 200
        // ms reply delay keeps it pending during the second call.
        auto first = f.live->stopLiveApi(42);
        // The overlapping call gives false without a request of its own, and the first call's
        // result is unaffected.
        QCOMPARE(await(f.live->stopLiveApi(42)), std::optional<bool>(false));
        QCOMPARE(await(std::move(first)), std::optional<bool>(true));
        QCOMPARE(f.sent(), 1);
    }
};

// The moc include that follows is required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TstLiveStreamingController)
#include "tst_live_streaming_controller.moc"
