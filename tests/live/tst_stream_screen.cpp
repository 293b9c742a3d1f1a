// StreamScreen offscreen with a fake broadcaster, opened through the live-video hook: the preview,
// the count-down and the stream with its time on air; the stop confirmation, asked by the stop
// button and by a back key; the preview kept clear of the bottom bar; a stop during the
// count-down; a lost stream's sheet, its Reconnect and a second loss; leaving the page in any way;
// a close that fails, leaving the page open for another stop.
#include "../network/network_fixture.h"

#include "support/fake_broadcaster.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/zeph_live_streaming_controller.h"
#include "engine/navigation/back_keys.h"
#include "pages/student/videos/stream_screen.h"
#include "router/app_wiring.h"
#include "widgets/count_down_widget.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using testing::ScriptedReply;

namespace {

using namespace std::chrono_literals;

const QString closePath = QStringLiteral("teacher/courses/elements/close_live_video");
const QString ingestLink = QStringLiteral("rtmp://127.0.0.1:1935/live");
const QString streamKey = QStringLiteral("key-5b1c");

ScriptedReply closedReply() {
    return ScriptedReply::json(200, R"({"success":true,"message":"closed"})");
}

class Fixture : public testing::NetworkFixture {
public:
    Fixture() {
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        installAppWiring();
        live = registerOrKeep<ZephLiveStreamingController>();
        live->tick = 40ms;
        live->zeroPause = 20ms;
        live->closeRetryDelay = 10ms;
        server.on(closePath, closedReply());
        running = engine::detachedRunning();
    }
    ~Fixture() {
        // A page still open tells the server as it goes: that close ends here, not in the next test.
        server.on(closePath, closedReply());
        engine::navigator().reset();
        QTRY_VERIFY(!fakes.last());
        QTRY_VERIFY(!engine::isBusy());
        QTRY_VERIFY(engine::detachedRunning() <= running);
        live.reset();
    }

    StreamScreen* open() {
        controllerViews().openStreamScreen(ingestLink, streamKey, 77);
        StreamScreen* page = nullptr;
        [&] { QTRY_VERIFY((page = qobject_cast<StreamScreen*>(engine::navigator().currentPage()))); }();
        return page;
    }
    bool onAir() const {
        return log().contains(QStringLiteral("startStreaming %1 %2").arg(ingestLink, streamKey));
    }
    void waitUntilStreaming() { QTRY_VERIFY(live->isStreaming.value()); }
    // The page, on air or during its count-down (which then ticks slowly enough that a loaded
    // machine still sees it run).
    StreamScreen* openAt(bool streaming) {
        if (!streaming)
            live->tick = 1s;
        StreamScreen* page = open();
        if (streaming)
            waitUntilStreaming();
        else
            [&] { QTRY_COMPARE(live->countDown.value(), 4); }();
        return page;
    }
    bool pageOpen() const {
        return qobject_cast<StreamScreen*>(engine::navigator().currentPage()) != nullptr;
    }
    template <class Sheet> Sheet* sheet() const {
        QWidget* top = engine::navigator().currentPage();
        return top ? top->findChild<Sheet*>() : nullptr;
    }
    int closes() const { return int(server.requestsTo(closePath).size()); }
    const QStringList& log() const { return *fakes.log; }
    int count(const QString& call) const { return int(log().count(call)); }
    // The three stop calls, in this order, since `from`.
    bool stoppedSince(qsizetype from) const {
        const QStringList after = log().mid(from);
        const qsizetype preview = after.indexOf(QStringLiteral("stopPreview"));
        const qsizetype stream = after.indexOf(QStringLiteral("stopStreaming"));
        const qsizetype all = after.indexOf(QStringLiteral("stop"));
        return preview >= 0 && preview < stream && stream < all;
    }

    testing::FakeBroadcasters fakes;
    std::shared_ptr<ZephLiveStreamingController> live;
    int running = 0; // the fixture's own
};

} // namespace

class TstStreamScreen : public QObject {
    Q_OBJECT

private slots:
    void opensCountsDownAndStreams() {
        Fixture f;
        StreamScreen* page = f.open();
        QCOMPARE(page->countDownView()->shownText(), QStringLiteral("5"));
        QVERIFY(!page->liveBadge()->isVisible());
        QTRY_VERIFY(page->preview()->isVisible());
        QCOMPARE(f.log().mid(0, 3), (QStringList{"initialize", "setCameraPosition front", "startPreview"}));
        QVERIFY(!f.onAir()); // a second before the count-down starts
        f.waitUntilStreaming();
        QVERIFY(f.onAir());
        QCOMPARE(page->countDownView()->shownText(), QString());
        QVERIFY(page->liveBadge()->isVisible());
        QVERIFY(page->elapsedRow()->isVisible());
        QTRY_VERIFY(f.live->elapsedSeconds.value() >= 1);
        const QString shown =
            ZephLiveStreamingController::formatDuration(std::chrono::seconds(f.live->elapsedSeconds.value()));
        QCOMPARE(page->elapsedLabel()->text(), shown);
        QCOMPARE(page->elapsedLabel()->accessibleName(), shown);

        QTest::mouseClick(page->switchCameraButton(), Qt::LeftButton);
        QCOMPARE(f.count("switchCamera"), 1);
        QCOMPARE(page->stopButton()->accessibleName(), QStringLiteral("Stop streaming"));
        QCOMPARE(page->switchCameraButton()->accessibleName(), QStringLiteral("Switch camera"));
        QCOMPARE(f.closes(), 0);
    }

    // The picture is laid out above the bottom bar: nothing of it runs under Stop or the camera
    // switch.
    void thePreviewStaysClearOfTheBottomBar() {
        Fixture f;
        StreamScreen* page = f.open();
        QTRY_VERIFY(page->preview()->isVisible());
        const auto onPage = [page](QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
        const QRect preview = onPage(page->preview());
        QCOMPARE(preview.top(), 0);
        QCOMPARE(preview.width(), page->width());
        QVERIFY(preview.height() > page->height() / 2);
        QVERIFY(!preview.intersects(onPage(page->stopButton())));
        QVERIFY(!preview.intersects(onPage(page->switchCameraButton())));
    }

    void theStopButtonAsksThenStopsAndClosesOnce() {
        Fixture f;
        StreamScreen* page = f.open();
        f.waitUntilStreaming();
        QTest::mouseClick(page->stopButton(), Qt::LeftButton);
        StopStreamingSheet* confirm = nullptr;
        QTRY_VERIFY((confirm = f.sheet<StopStreamingSheet>()));
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(f.pageOpen());
        QTest::qWait(100);
        QCOMPARE(f.closes(), 0);
        QVERIFY(f.live->isStreaming.value());

        QTest::mouseClick(page->stopButton(), Qt::LeftButton);
        QTRY_VERIFY((confirm = f.sheet<StopStreamingSheet>()));
        const qsizetype before = f.log().size();
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.pageOpen());
        QVERIFY(f.stoppedSince(before));
        QTRY_VERIFY(!f.fakes.last()); // the page and its broadcaster are gone
        QCOMPARE(f.closes(), 1);
        QCOMPARE(f.server.requestsTo(closePath).first().queryValue(QStringLiteral("video_id")),
                 QStringLiteral("77"));
        QVERIFY(!f.live->isStreaming.value());
        QVERIFY(!f.live->liveTimer);
        QCOMPARE(f.live->countDown.value(), 5);
    }

    // A back key asks as the stop button does: Cancel (or a second back key, on the sheet) keeps
    // the broadcast going with nothing told to the server; OK stops it and closes it once.
    void aBackKeyAsksBeforeStopping_data() {
        QTest::addColumn<bool>("streaming");
        QTest::addColumn<QString>("dismiss");
        QTest::newRow("on air, Cancel") << true << "cancel";
        QTest::newRow("on air, a second back key") << true << "back key";
        QTest::newRow("during the count-down, Cancel") << false << "cancel";
    }
    void aBackKeyAsksBeforeStopping() {
        QFETCH(bool, streaming);
        QFETCH(QString, dismiss);
        Fixture f;
        StreamScreen* page = f.openAt(streaming);
        QTest::keyClick(page, Qt::Key_Escape);
        StopStreamingSheet* confirm = nullptr;
        QTRY_VERIFY((confirm = f.sheet<StopStreamingSheet>()));
        if (dismiss == u"cancel")
            QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(confirm, Qt::Key_Escape);
        QTRY_VERIFY(!f.sheet<StopStreamingSheet>());
        QVERIFY(f.pageOpen());
        // It goes on: the time on air moves, or the count-down does.
        if (streaming) {
            const int elapsed = f.live->elapsedSeconds.value();
            QTRY_VERIFY(f.live->elapsedSeconds.value() > elapsed);
            QVERIFY(f.onAir());
        } else {
            const int count = f.live->countDown.value();
            QTRY_VERIFY(f.live->countDown.value() < count);
        }
        QCOMPARE(f.count(QStringLiteral("stopStreaming")), 0);
        QCOMPARE(f.closes(), 0);

        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_VERIFY((confirm = f.sheet<StopStreamingSheet>()));
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.pageOpen());
        QTRY_VERIFY(!f.fakes.last());
        QCOMPARE(f.closes(), 1);
        QVERIFY(!f.live->isStreaming.value());
    }

    // A stop before the stream starts: the start never comes, the server is told once.
    void aStopDuringTheCountDownCancelsTheStart_data() {
        QTest::addColumn<int>("at"); // the count shown; 6: before the count-down starts
        QTest::newRow("preparing") << 6;
        QTest::newRow("at 4") << 4;
        QTest::newRow("at 1") << 1;
        QTest::newRow("at 0") << 0;
    }
    void aStopDuringTheCountDownCancelsTheStart() {
        QFETCH(int, at);
        Fixture f;
        f.live->zeroPause = 200ms;
        StreamScreen* page = f.open();
        QTRY_VERIFY(f.live->isPreviewReady.value());
        bool stopped = false;
        auto notifier = f.live->countDown.addNotifier([&] {
            if (f.live->countDown.value() == at && !stopped) {
                stopped = true;
                QTimer::singleShot(0, page, [page] { page->stopStreaming(); });
            }
        });
        if (at == 6) {
            stopped = true;
            page->stopStreaming();
        }
        QTRY_VERIFY(stopped);
        QTRY_VERIFY(!f.pageOpen());
        QTest::qWait(400);
        QVERIFY(!f.onAir());
        QVERIFY(!f.live->isStreaming.value());
        QCOMPARE(f.closes(), 1);
    }

    void aLostStreamOffersReconnectEachTime() {
        Fixture f;
        StreamScreen* page = f.open();
        f.waitUntilStreaming();
        for (int loss = 1; loss <= 2; ++loss) {
            const qsizetype before = f.log().size();
            f.fakes.last()->loseConnection();
            StreamDisconnectionSheet* sheet = nullptr;
            QTRY_VERIFY2((sheet = f.sheet<StreamDisconnectionSheet>()), qPrintable(QString::number(loss)));
            QVERIFY(f.stoppedSince(before));
            const qsizetype handled = f.log().size();
            f.fakes.last()->loseConnection(); // while the sheet shows: nothing more
            QTest::qWait(50);
            QCOMPARE(f.log().size(), handled);

            QTest::mouseClick(sheet->reconnectButton(), Qt::LeftButton);
            QTRY_VERIFY(!f.sheet<StreamDisconnectionSheet>());
            QVERIFY(f.pageOpen());
            QVERIFY(!f.live->isStreaming.value());
            QCOMPARE(f.live->elapsedSeconds.value(), 0);
            QVERIFY(f.live->countDown.value() == 5);
            f.waitUntilStreaming();
            QCOMPARE(f.count(QStringLiteral("startStreaming %1 %2").arg(ingestLink, streamKey)), loss + 1);
        }
        // The third loss, stopped from the sheet: at once, with no confirmation.
        f.fakes.last()->loseConnection();
        StreamDisconnectionSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = f.sheet<StreamDisconnectionSheet>()));
        QTest::mouseClick(sheet->stopButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.pageOpen());
        QVERIFY(!f.sheet<StopStreamingSheet>());
        QCOMPARE(f.closes(), 1);
        Q_UNUSED(page);
    }

    void aStreamThatDoesNotStartShowsTheSheet() {
        Fixture f;
        StreamScreen* page = f.open();
        QTRY_VERIFY(f.fakes.last());
        f.fakes.last()->refuseStart = true;
        StreamDisconnectionSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = f.sheet<StreamDisconnectionSheet>()));
        QVERIFY(!f.live->isStreaming.value());
        f.fakes.last()->refuseStart = false;
        QTest::mouseClick(sheet->reconnectButton(), Qt::LeftButton);
        f.waitUntilStreaming();
        Q_UNUSED(page);
    }

    // However the page is left, the broadcaster, the timers and the stream stop and the server is
    // told once.
    void leavingThePageStopsEverythingAndTellsTheServerOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("streaming");
        QTest::newRow("back key") << "back key" << true;
        QTest::newRow("back key during the count-down") << "back key" << false;
        QTest::newRow("page removed") << "removed" << true;
        QTest::newRow("page removed during the count-down") << "removed" << false;
        QTest::newRow("page removed while its stop runs") << "removed while stopping" << true;
    }
    void leavingThePageStopsEverythingAndTellsTheServerOnce() {
        QFETCH(QString, how);
        QFETCH(bool, streaming);
        Fixture f;
        StreamScreen* page = f.openAt(streaming);
        const qsizetype before = f.log().size();
        if (how == u"back key") {
            // It asks first; the answer OK stops as the stop button's does.
            QVERIFY(engine::goBackOn(page));
            StopStreamingSheet* confirm = nullptr;
            QTRY_VERIFY((confirm = f.sheet<StopStreamingSheet>()));
            QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        } else if (how == u"removed") {
            engine::navigator().back();
        } else {
            f.server.on(closePath, closedReply().delayedBy(300ms));
            page->stopStreaming();
            QTRY_COMPARE(f.closes(), 1);
            engine::navigator().back();
        }
        QTRY_VERIFY(!f.fakes.last());
        QVERIFY(f.stoppedSince(before));
        QTRY_COMPARE(f.closes(), 1);
        QTest::qWait(500);
        QCOMPARE(f.closes(), 1);
        QVERIFY(!f.onAir() || streaming);
        QVERIFY(!f.live->isStreaming.value());
        QVERIFY(!f.live->liveTimer);
        QVERIFY(!f.live->countDownTimer);
        const int elapsed = f.live->elapsedSeconds.value();
        QTest::qWait(200);
        QCOMPARE(f.live->elapsedSeconds.value(), elapsed);
    }

    void aFailedCloseKeepsThePageForAnotherStop() {
        Fixture f;
        f.live->closeAttempts = 2;
        f.server.on(closePath, ScriptedReply::dropped());
        StreamScreen* page = f.open();
        f.waitUntilStreaming();
        page->stopStreaming();
        QTRY_VERIFY(f.closes() >= 2); // the second attempt
        QTRY_VERIFY(!engine::isBusy());
        QTest::qWait(100);
        const int sent = f.closes();
        QVERIFY(f.pageOpen());
        QVERIFY(!engine::currentSnackBar().isEmpty());
        QVERIFY(!f.live->liveTimer); // the stream and the timers stopped all the same
        QVERIFY(!f.fakes.last()->isStreaming());

        f.server.on(closePath, closedReply());
        page->stopStreaming();
        QTRY_VERIFY(!f.pageOpen());
        QCOMPARE(f.closes(), sent + 1);
    }
};

QTEST_MAIN(TstStreamScreen)
#include "tst_stream_screen.moc"
