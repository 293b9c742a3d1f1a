// The broadcast page with the real broadcaster against nginx's RTMP ingest on loopback and the
// scripted API: after its count-down the generated picture reaches the ingest as H.264 (ffprobe
// reads it back while it is on air), and the page's stop ends the stream and closes the live video.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/zeph_live_streaming_controller.h"
#include "pages/student/videos/stream_screen.h"
#include "router/app_wiring.h"
#include "sandbox/rtmp_ingest.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using testing::ScriptedReply;
using namespace std::chrono_literals;

class TstLivePageIngest : public QObject {
    Q_OBJECT

private slots:
    void aLiveLectureReachesTheIngestAndIsClosed() {
        // A missing ingest skips the case with its reason, while a missing ffprobe below fails it.
        if (const QString why = sandbox::RtmpIngest::missing(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
        QVERIFY2(!ffprobe.isEmpty(), "ffprobe is not installed");
        sandbox::RtmpIngest ingest;
        QVERIFY2(ingest.start(), qPrintable(ingest.failure()));

        testing::NetworkFixture f;
        f.signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        installAppWiring();
        const QString closePath = QStringLiteral("teacher/courses/elements/close_live_video");
        f.server.on(closePath, ScriptedReply::json(200, R"({"success":true,"message":"closed"})"));
        // The page must run on this same controller, because the test reads its isStreaming and
        // elapsedSeconds. The times are shortened before the page opens, so that its count-down
        // already uses them.
        const auto live = registerOrKeep<ZephLiveStreamingController>();
        live->tick = 100ms;
        live->zeroPause = 50ms;

        const QString key = QStringLiteral("lecture-31-5d2e");
        controllerViews().openStreamScreen(ingest.base(), key, 31);
        StreamScreen* page = nullptr;
        // The cast gives null until the stream page is the current one, so the assignment inside
        // the retry both waits for the page and keeps it.
        QTRY_VERIFY((page = qobject_cast<StreamScreen*>(engine::navigator().currentPage())));
        QTRY_VERIFY_WITH_TIMEOUT(live->isStreaming.value(), 15000);
        QElapsedTimer onAir;
        onAir.start();

        QProcess probe;
        // Limiting ffprobe's log to errors and asking for JSON leaves output that can be parsed as
        // one document.
        probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                              QStringLiteral("-of"), QStringLiteral("json"), ingest.base() + u'/' + key});
        QVERIFY(probe.waitForStarted());
        // Waiting this way keeps the event loop, and with it the page, running while ffprobe
        // reads. Both conditions must hold: a probe that ends early still leaves three seconds on
        // air for the elapsed time checked below.
        QVERIFY(QTest::qWaitFor(
            [&] { return onAir.elapsed() >= 3000 && probe.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(probe.exitCode(), 0);
        // Each stream becomes a text such as "video h264", so a failure can list what was found.
        QStringList codecs;
        for (const QJsonValue& s :
             QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value(u"streams").toArray())
            codecs << s[u"codec_type"].toString() + u' ' + s[u"codec_name"].toString();
        QVERIFY2(codecs.contains(QStringLiteral("video h264")), qPrintable(codecs.join(u", ")));
        QVERIFY(live->elapsedSeconds.value() >= 2);

        // The button only opens a confirmation sheet; the stream ends once its OK button is
        // clicked.
        QTest::mouseClick(page->stopButton(), Qt::LeftButton);
        StopStreamingSheet* confirm = nullptr;
        QTRY_VERIFY((confirm = engine::navigator().currentPage()->findChild<StopStreamingSheet*>()));
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<StreamScreen*>(engine::navigator().currentPage()), 10000);
        // Exactly one close request, carrying the id 31 that was given to openStreamScreen.
        QCOMPARE(f.server.requestsTo(closePath).size(), 1);
        QCOMPARE(f.server.requestsTo(closePath).first().queryValue(QStringLiteral("video_id")),
                 QStringLiteral("31"));
        // The busy state may clear a little after the page has gone, hence the retry.
        QTRY_VERIFY(!engine::isBusy());
    }
};

QTEST_MAIN(TstLivePageIngest)
#include "tst_live_page_ingest.moc"
