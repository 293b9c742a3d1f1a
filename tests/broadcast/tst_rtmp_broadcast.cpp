// The broadcaster against a real ingest: nginx's RTMP module on loopback. Its preview shows the
// generated picture whole; the picture goes out as H.264 and AAC that ffprobe reads back; a lost
// ingest raises the disconnection; addresses that are not rtmp or rtmps, or keys that would change
// the address, are refused; the key never reaches the log.
#include "engine/broadcast/broadcaster.h"
#include "sandbox/rtmp_ingest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QWidget>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;

namespace {

// Filled by keepLogLine for the whole run; the streaming case empties it first, so that it
// searches its own lines only.
QStringList logLines;
QtMessageHandler previousHandler = nullptr;

// Passes each message on to the handler that was there before, so QTest's own reporting of
// messages goes on working.
void keepLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    logLines << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Runs `task` to its end on the event loop; the failure's text, or empty.
QString runToEnd(QCoro::Task<> task) {
    QString failure;
    bool done = false;
    // The lambda captures nothing: captures live in the lambda object, while parameters live in
    // the coroutine's own frame. The task is moved into that frame; the text and the flag are
    // references to the locals above.
    auto wrapped = [](QCoro::Task<> t, QString& why, bool& finished) -> QCoro::Task<> {
        try {
            co_await t;
        } catch (const std::exception& e) {
            // Callers take an empty text as success, so an exception without a text must still
            // yield one.
            why = QString::fromUtf8(e.what());
            if (why.isEmpty())
                why = QStringLiteral("failed");
        }
        finished = true;
    };
    // A QCoro task starts at once and runs to its first suspension here; the event loop below
    // carries it on. The name keeps the task object alive during the wait.
    auto running = wrapped(std::move(task), failure, done);
    // Running out of time is also reported as a text, so the callers' check for an empty result
    // covers it.
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        return QStringLiteral("did not end in time");
    return failure;
}

// ffprobe's streams of `address`, as it reads them while the stream runs.
QJsonArray probeStreams(QProcess& probe) {
    // Reading drains the process's output, so this works once per run. Output that is not JSON
    // gives an empty array, and the codec checks then fail.
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value(u"streams").toArray();
}

} // namespace

// Each case that broadcasts creates its own broadcaster and runs initialize to its end before
// anything else. Those that need nginx skip themselves when RtmpIngest::missing gives a reason;
// the others run without it.
class TstRtmpBroadcast : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first case; qInstallMessageHandler returns the handler it replaces,
    // which keepLogLine then calls.
    void initTestCase() { previousHandler = qInstallMessageHandler(keepLogLine); }

    void addresses_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address"); // empty: refused
        QTest::newRow("rtmp") << "rtmp://127.0.0.1:1935/live"
                              << "k1"
                              << "rtmp://127.0.0.1:1935/live/k1";
        // The link already ends in a slash, and joining the key must not add a second one.
        QTest::newRow("rtmps kept as it is") << "rtmps://ingest.example/live/"
                                             << "k-2_x.y"
                                             << "rtmps://ingest.example/live/k-2_x.y";
        // The scheme is matched without regard to case, yet the address keeps the spelling it was
        // given.
        QTest::newRow("upper-case scheme") << "RTMP://host/app"
                                           << "k"
                                           << "RTMP://host/app/k";
        QTest::newRow("http") << "http://host/live"
                              << "k"
                              << "";
        QTest::newRow("file") << "file:///tmp/out.flv"
                              << "k"
                              << "";
        // The scheme is right, but between the second and third slash there is no host.
        QTest::newRow("no host") << "rtmp:///live"
                                 << "k"
                                 << "";
        // Appended to this link, the key would land in the query, as in "?x=1/k", and not in the
        // path.
        QTest::newRow("query") << "rtmp://host/live?x=1"
                               << "k"
                               << "";
        QTest::newRow("user info") << "rtmp://user:pw@host/live"
                                   << "k"
                                   << "";
        // Without a key the address would be that of the application alone.
        QTest::newRow("empty key") << "rtmp://host/live"
                                   << ""
                                   << "";
        QTest::newRow("key with a slash") << "rtmp://host/live"
                                          << "../other/k"
                                          << "";
        // The question mark would end the path after "k" and turn the rest into a query.
        QTest::newRow("key with a query") << "rtmp://host/live"
                                          << "k?x=1"
                                          << "";
        QTest::newRow("key with a space") << "rtmp://host/live"
                                          << "k k"
                                          << "";
        QTest::newRow("empty link") << ""
                                    << "k"
                                    << "";
    }
    void addresses() {
        QFETCH(QString, link);
        QFETCH(QString, key);
        QFETCH(QString, address);
        // A refusal comes back as an empty optional, which value_or turns into the empty text of
        // the address column.
        QCOMPARE(engine::ingestAddress(link, key).value_or(QString()), address);
    }

    // The preview shows the whole picture being sent, as large as the view allows and never
    // stretched, whatever the view's shape.
    void thePreviewShowsTheWholePicture_data() {
        QTest::addColumn<QSize>("view");
        QTest::newRow("tall") << QSize(360, 640);
        QTest::newRow("wide") << QSize(1000, 400);
        QTest::newRow("the picture's own shape") << QSize(640, 360);
    }
    void thePreviewShowsTheWholePicture() {
        QFETCH(QSize, view);
        auto broadcaster = engine::createBroadcaster({}, {}, {});
        QVERIFY(runToEnd(broadcaster->initialize()).isEmpty());
        QWidget holder;
        holder.resize(view);
        QWidget* preview = broadcaster->createPreview(&holder);
        // The holder has no layout, so the preview must be given its size by hand.
        preview->setGeometry(holder.rect());
        holder.show();
        broadcaster->startPreview();
        // Where the picture lies in the view: every pixel that is not the black ground.
        const auto drawn = [preview] {
            // The grab's pixels are later compared with the view's size in widget units; the two
            // agree at a device pixel ratio of 1.
            const QImage shot = preview->grab().toImage();
            QRect box;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // A pixel counts when its strongest channel is above 8 of 255, so a nearly
                    // black one is still ground. Each that counts widens the box, which stays
                    // empty while nothing has been drawn.
                    if (qMax(c.red(), qMax(c.green(), c.blue())) > 8)
                        box |= QRect(x, y, 1, 1);
                }
            return box;
        };
        // The first frame arrives some time after startPreview, so the position is measured only
        // once something is drawn.
        QTRY_VERIFY(!drawn().isEmpty());
        // In the 360 by 640 view the picture becomes 360 by 202 with its top at 219; in the 1000
        // by 400 view, 711 by 400 with its left edge at 144. These are whole-number divisions, so
        // the comparison below allows one pixel on each side.
        const QSize whole = QSize(1280, 720).scaled(view, Qt::KeepAspectRatio);
        const QRect expected(QPoint((view.width() - whole.width()) / 2, (view.height() - whole.height()) / 2),
                             whole);
        const QRect box = drawn();
        QVERIFY2(qAbs(box.left() - expected.left()) <= 1 && qAbs(box.top() - expected.top()) <= 1 &&
                     qAbs(box.right() - expected.right()) <= 1 && qAbs(box.bottom() - expected.bottom()) <= 1,
                 qPrintable(QStringLiteral("the picture lies at %1,%2 %3x%4")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
        broadcaster->stop();
    }

    void aRefusedAddressFailsTheStart() {
        auto broadcaster = engine::createBroadcaster({}, {}, {});
        QVERIFY(runToEnd(broadcaster->initialize()).isEmpty());
        QVERIFY(!runToEnd(broadcaster->startStreaming(QStringLiteral("http://127.0.0.1/live"),
                                                      QStringLiteral("k")))
                     .isEmpty());
        QVERIFY(!broadcaster->isStreaming());
    }

    void aClosedPortFailsTheStart() {
        // Declared outside the block because the server is destroyed at the block's end, which
        // frees the port, while the number is needed afterwards. Listening on port 0 lets the
        // system choose a free one.
        quint16 port = 0;
        {
            QTcpServer probe; // a port that nothing listens on once it closes
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        auto broadcaster = engine::createBroadcaster({}, {}, {});
        QVERIFY(runToEnd(broadcaster->initialize()).isEmpty());
        const QString failure = runToEnd(
            broadcaster->startStreaming(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(port), "secretkey"));
        QVERIFY(!failure.isEmpty());
        // The key is part of what was asked for, but the failure's text, which a caller may show
        // or log, must not carry it.
        QVERIFY(!failure.contains(u"secretkey"));
        QVERIFY(!broadcaster->isStreaming());
    }

    void streamsTheGeneratedPictureToTheIngest() {
        if (const QString why = sandbox::RtmpIngest::missing(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
        QVERIFY2(!ffprobe.isEmpty(), "ffprobe is not installed");
        sandbox::RtmpIngest ingest;
        QVERIFY2(ingest.start(), qPrintable(ingest.failure()));
        // An unusual text, so that finding it in a log line cannot be chance.
        const QString key = QStringLiteral("lecture-7f3a9c");
        logLines.clear();

        int disconnections = 0;
        auto broadcaster = engine::createBroadcaster({}, {}, [&] { ++disconnections; });
        QVERIFY(runToEnd(broadcaster->initialize()).isEmpty());
        broadcaster->setCameraPosition(engine::CameraPosition::Front);
        broadcaster->startPreview();
        QElapsedTimer onAir;
        // Comparing with an empty text, instead of asking whether it is empty, prints the
        // failure's own words when the start fails.
        QCOMPARE(runToEnd(broadcaster->startStreaming(ingest.base(), key)), QString());
        // Started only after the start has ended, so the time spent connecting does not count as
        // time on air.
        onAir.start();
        QVERIFY(broadcaster->isStreaming());

        // Gives the ingest some data before ffprobe asks for the stream.
        QTest::qWait(500);
        QProcess probe;
        probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                              QStringLiteral("-of"), QStringLiteral("json"), ingest.base() + u'/' + key});
        QVERIFY(probe.waitForStarted());
        // Three seconds on air at least, and until ffprobe has read the stream.
        QVERIFY(QTest::qWaitFor(
            [&] { return onAir.elapsed() >= 3000 && probe.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(probe.exitCode(), 0);
        const QJsonArray streams = probeStreams(probe);
        // If a kind of stream is absent its object stays empty, and the codec comparison below
        // fails on an empty name.
        QJsonObject video;
        QJsonObject audio;
        for (const QJsonValue& s : streams) {
            if (s[u"codec_type"].toString() == u"video")
                video = s.toObject();
            if (s[u"codec_type"].toString() == u"audio")
                audio = s.toObject();
        }
        QCOMPARE(video[u"codec_name"].toString(), QStringLiteral("h264"));
        QCOMPARE(video[u"width"].toInt(), 1280);
        QCOMPARE(video[u"height"].toInt(), 720);
        QCOMPARE(audio[u"codec_name"].toString(), QStringLiteral("aac"));
        // ffprobe writes the sample rate as a JSON string but the width, height and channels as
        // numbers, so this one is read with toString; toInt on a string would give 0.
        QCOMPARE(audio[u"sample_rate"].toString(), QStringLiteral("44100"));
        QCOMPARE(audio[u"channels"].toInt(), 2);

        broadcaster->stopPreview();
        broadcaster->stopStreaming();
        broadcaster->stop();
        QVERIFY(!broadcaster->isStreaming());
        // Lets the event loop deliver a late disconnection before the count is checked.
        QTest::qWait(100);
        QCOMPARE(disconnections, 0); // a stop of ours is no disconnection
        // as_const keeps the loop from detaching the list, which would copy it if it were shared.
        for (const QString& line : std::as_const(logLines))
            QVERIFY2(!line.contains(key), qPrintable(line));
    }

    void aLostIngestRaisesTheDisconnection() {
        if (const QString why = sandbox::RtmpIngest::missing(); !why.isEmpty())
            QSKIP(qPrintable(why));
        sandbox::RtmpIngest ingest;
        QVERIFY2(ingest.start(), qPrintable(ingest.failure()));
        int disconnections = 0;
        auto broadcaster = engine::createBroadcaster({}, {}, [&] { ++disconnections; });
        QVERIFY(runToEnd(broadcaster->initialize()).isEmpty());
        broadcaster->startPreview();
        QCOMPARE(runToEnd(broadcaster->startStreaming(ingest.base(), QStringLiteral("k"))), QString());
        // Lets the stream run a little, so that the ingest is lost in the middle of it and not
        // during the start.
        QTest::qWait(300);
        ingest.stop();
        QTRY_COMPARE_WITH_TIMEOUT(disconnections, 1, 15000);
        QVERIFY(!broadcaster->isStreaming());
        // A second report of the same loss would arrive during this wait and raise the count above
        // one.
        QTest::qWait(300);
        QCOMPARE(disconnections, 1);
        broadcaster->stop();
    }

    void aStopWhileConnectingEndsTheStart() {
        if (const QString why = sandbox::RtmpIngest::missing(); !why.isEmpty())
            QSKIP(qPrintable(why));
        sandbox::RtmpIngest ingest;
        QVERIFY2(ingest.start(), qPrintable(ingest.failure()));
        auto broadcaster = engine::createBroadcaster({}, {}, {});
        QVERIFY(runToEnd(broadcaster->initialize()).isEmpty());
        QString failure = QStringLiteral("pending");
        bool ended = false;
        // Passes everything as parameters because the lambda object dies at the end of this
        // statement while the coroutine goes on. Another exception than BroadcastError would leave
        // the flag unset, and the wait below would fail.
        auto start = [](engine::Broadcaster* b, QString base, QString& why, bool& done) -> QCoro::Task<> {
            try {
                auto s = b->startStreaming(base, QStringLiteral("k"));
                co_await s;
                why.clear();
            } catch (const engine::BroadcastError& e) {
                why = QString::fromUtf8(e.what());
            }
            done = true;
        }(broadcaster.get(), ingest.base(), failure, ended);
        // The coroutine above has run only to its first suspension and the event loop has not
        // turned since, so this stop meets a start still under way.
        broadcaster->stop();
        QVERIFY(!ended); // it ends on a later turn, never inside the stop
        QTRY_VERIFY(ended);
        QVERIFY(!broadcaster->isStreaming());
        // Only now, since the coroutine held a plain pointer to the broadcaster until it ended.
        broadcaster.reset();
    }
};

QTEST_MAIN(TstRtmpBroadcast)
#include "tst_rtmp_broadcast.moc"
