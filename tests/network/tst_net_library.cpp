/*
 * Checks the network library that is loaded at run time: that its function table is found, that
 * pictures are downloaded through it, and how requests, pictures, connectivity and link checks
 * behave when it is absent. Which library is loaded is state of the whole process.
 * loseTheLibrary() makes a load from an empty folder fail, and cleanup() loads the library again
 * from the application's folder, so each test starts with it present. The first test must stay
 * first, since it looks at the load the program does by itself.
 */
#include "network_fixture.h"

#include "../core/log_capture.h"

#include "Controller/startup_sequence.h"
#include "net/net_face.h"
#include "widgets/app_image.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using testing::call;
using testing::okEnvelope;
using testing::operations;
using testing::ScriptedReply;

namespace {

// Encodes a 4 by 4 picture in memory. That size differs from the 40 by 40 box used below, so a
// raster that was scaled to the box would be noticed.
QByteArray png() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                       R"(<rect width="8" height="8" fill="#0a0"/></svg>)";

ScriptedReply picture(int status, const QByteArray& contentType, const QByteArray& body) {
    return ScriptedReply{.status = status, .headers = {{"Content-Type", contentType}}, .body = body};
}

// Counts the lines that report a failed load. The tests use it to show that the message belongs to
// the attempt to load and is not repeated by each request that finds no library.
int missingLines(const testing::LogCapture& log) {
    return int(std::count_if(log.lines.cbegin(), log.lines.cend(), [](const QString& line) {
        return line.contains(QStringLiteral("cannot load VaskNet"));
    }));
}

} // namespace

class TestNetLibrary : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::NetworkFixture> f;
    // Lives as long as the test object, so the failed load can be repeated in several tests.
    QTemporaryDir empty;

    // From here on the library "cannot be loaded": a folder without it.
    void loseTheLibrary() {
        testing::LogCapture log;
        QVERIFY(!loadNetLibraryFrom(empty.path()));
        QCOMPARE(missingLines(log), 1);
    }

private slots:
    void init() { f = std::make_unique<testing::NetworkFixture>(); }
    void cleanup() {
        // The fixture goes before the cache is cleared, and the cache before the library returns,
        // so a picture kept from one test cannot answer for a download in the next.
        f.reset();
        AppImage::clearCache();
        testing::LogCapture quiet;
        loadNetLibraryFrom(QCoreApplication::applicationDirPath());
    }

    // Runs first: the program's own loading, from the folder of the code that asks.
    void theLibraryLoadsFromItsOwnFolder() {
        testing::LogCapture log;
        const NetFunctions* net = netLibrary();
        QVERIFY(net);
        // The table carries its own interface number; a different one would mean that the caller
        // and the library disagree about the layout.
        QCOMPARE(net->abi, NetAbi);
        // A second call hands out the same table rather than loading again.
        QCOMPARE(netLibrary(), net);
        QCOMPARE(missingLines(log), 0);
    }

    void loopbackHosts_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("localhost, any case") << "LocalHost" << true;
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("anywhere in 127/8") << "127.20.30.40" << true;
        QTest::newRow("::1") << "::1" << true;
        // The name is compared as a whole: "localhost" as one label of a longer name does not
        // count.
        QTest::newRow("a name ending in localhost") << "api.localhost.example.org" << false;
        QTest::newRow("a public address") << "93.184.216.34" << false;
        QTest::newRow("a name") << "api.example.org" << false;
        QTest::newRow("empty") << "" << false;
    }
    void loopbackHosts() {
        QFETCH(QString, host);
        QFETCH(bool, loopback);
        QCOMPARE(netLibrary()->isLoopbackHost(host), loopback);
    }

    void aDownloadedPictureIsShown_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<AppImage::State>("state");
        QTest::addColumn<QSize>("drawn");       // an SVG is drawn at the box's size, a raster kept as it is
        QTest::addColumn<QByteArray>("length"); // a Content-Length of the reply's own; none when empty
        QTest::newRow("PNG") << "a/1.png" << QByteArray("image/png") << png() << 200
                             << AppImage::State::Loaded << QSize(4, 4) << QByteArray();
        // The path has no extension, so the content type is all that tells an SVG. Drawn at 40 by
        // 40 rather than its own 8 by 8.
        QTest::newRow("SVG known by its type alone")
            << "a/2" << QByteArray("image/svg+xml") << svg << 200 << AppImage::State::Loaded << QSize(40, 40)
            << QByteArray();
        // The body is a valid PNG, so the failure can come from the status alone.
        QTest::newRow("an error status") << "a/3.png" << QByteArray("image/png") << png() << 404
                                         << AppImage::State::Failed << QSize() << QByteArray();
        // The rest never comes: only a download that stops at the limit fails before its time limit.
        QTest::newRow("longer than the picture limit")
            << "a/4.png" << QByteArray("image/png") << png() << 200 << AppImage::State::Failed << QSize()
            << QByteArray::number(maxPictureBytes + 1);
    }
    void aDownloadedPictureIsShown() {
        QFETCH(QString, path);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(AppImage::State, state);
        QFETCH(QSize, drawn);
        QFETCH(QByteArray, length);
        ScriptedReply reply = picture(status, contentType, body);
        if (!length.isEmpty())
            reply = reply.withHeader("Content-Length", length);
        f->server.on(path, reply);
        AppImage image(f->server.url(path).toString(), 40, 40);
        QTRY_COMPARE(image.state(), state);
        // Holds for the failed rows too, where an error picture stands in for the download.
        QVERIFY(!image.image().isNull());
        // A default QSize is invalid, so rows that expect a failure skip the size check.
        if (drawn.isValid())
            QCOMPARE(image.image().size(), drawn);
    }

    // --- Without the library ---

    void withoutTheLibraryRequestsFailAsTransportFailures_data() {
        QTest::addColumn<QString>("operation");
        for (const QString& operation : operations)
            QTest::newRow(qPrintable(operation)) << operation;
    }
    void withoutTheLibraryRequestsFailAsTransportFailures() {
        QFETCH(QString, operation);
        loseTheLibrary();
        testing::LogCapture log;
        f->server.on(QStringLiteral("x"), ScriptedReply::json(200, okEnvelope));
        NetworkService service;
        QString failure;
        // Two ways of failing are brought into one text: postWithFormData hands back a failed
        // response, the others raise. The checks below then hold for both.
        try {
            const ApiResponse response = testing::await(call(service, operation, QStringLiteral("x")));
            QVERIFY(response.isFailed()); // postWithFormData never raises
            failure = response.error();
        } catch (const TransportException& e) {
            failure = QString::fromUtf8(e.what());
        }
        QVERIFY2(failure.contains(QStringLiteral("VaskNet")), qPrintable(failure));
        // The reply is scripted and ready, so an empty request list shows that nothing was sent,
        // not that the server was missing.
        QVERIFY(f->server.requests().isEmpty());
        QVERIFY(f->waits.isEmpty());    // not tried again
        QCOMPARE(missingLines(log), 0); // said once, when loading was tried
    }

    void withoutTheLibraryAPictureShowsTheErrorPicture() {
        loseTheLibrary();
        f->server.on(QStringLiteral("a/1.png"), picture(200, "image/png", png()));
        AppImage image(f->server.url(QStringLiteral("a/1.png")).toString(), 40, 40);
        // Attached after the constructor has returned and yet it sees the one change, so the
        // failure is announced later and a caller has time to connect.
        QSignalSpy changes(&image, &AppImage::stateChanged);
        QTRY_COMPARE(image.state(), AppImage::State::Failed);
        QVERIFY(!image.image().isNull());
        QCOMPARE(changes.count(), 1);
        QVERIFY(f->server.requests().isEmpty());
    }

    // The platform's source is made once for the process: this suite makes it here.
    void withoutTheLibraryTheConnectionCountsAsConnected() {
        loseTheLibrary();
        // Answers Other, a connected state, so a program without the library does not claim that
        // the network is lost.
        const std::optional<ConnectivityState> state =
            testing::await(platformConnectivity()->checkConnectivity());
        QCOMPARE(state, std::optional(ConnectivityState::Other));
    }

    void withoutTheLibraryNoHttpLinkCountsAsLoopback() {
        loseTheLibrary();
        const QString loopback = QStringLiteral("http://127.0.0.1:8080/public/api/");
        // A true result means the link is turned down. Without the library no host is recognised
        // as loopback, so even http to localhost is rejected against a loopback base, while https
        // is still accepted.
        QVERIFY(liveLinkRejection(QStringLiteral("http://localhost:9/public/api/"), loopback));
        QVERIFY(!liveLinkRejection(QStringLiteral("https://live.example.org/public/api/"), loopback));
    }
};

QTEST_MAIN(TestNetLibrary)
#include "tst_net_library.moc"
