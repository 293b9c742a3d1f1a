// The lecture video files on a real loopback socket, as a player reads them: whole, or by the
// byte ranges it seeks with.
#include "sandbox/http_front.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>

#include <memory>

class SandboxVideos : public QObject {
    Q_OBJECT

    struct Answer {
        // Stays 0 when no HTTP status arrived, for instance on a failed connection, because an
        // invalid QVariant converts to 0. No data row expects 0, so that case fails the test.
        int status = 0;
        QByteArray contentRange;
        QByteArray body;
    };

    // Sends one GET and waits for it to finish. An empty range leaves the Range header out, which
    // asks for the whole file.
    Answer fetch(const QString& path, const QByteArray& range) {
        QNetworkRequest request(QUrl(m_origin + path));
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        // A reply that has already finished will not emit finished again, and the loop would then
        // have nothing to end it. While it runs, the loop also handles the other socket events of
        // this thread.
        if (!reply->isFinished()) {
            QEventLoop loop;
            connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // The body is read into the Answer before the unique_ptr deletes the reply at the end of
        // the function.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->rawHeader("Content-Range"), reply->readAll()};
    }

private slots:
    // Qt Test runs this once, before the data functions, which is why the rows can be computed
    // from the size of m_clip.
    void initTestCase() {
        QFile file(QStringLiteral(VASK_SANDBOX_VIDEO));
        QVERIFY2(file.open(QIODevice::ReadOnly), "the clip is made at build time");
        m_clip = file.readAll();
        // The rows need this length: "bytes=1000-" must leave at least one byte and "bytes=-100"
        // must find a hundred.
        QVERIFY(m_clip.size() > 1000);
        m_tcp = new QTcpServer; // the front takes it over
        // Port 0 lets the system choose a free port, so the origin can be put together only after
        // listen() and before the seed is loaded with it.
        QVERIFY(m_tcp->listen(QHostAddress::LocalHost, 0));
        m_origin = QStringLiteral("http://127.0.0.1:%1").arg(m_tcp->serverPort());
        sandbox::Seed seed;
        QString error;
        QVERIFY2(seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), m_origin, &error), qPrintable(error));
        m_api = std::make_unique<sandbox::Sandbox>(std::move(seed));
        // The front is given the sandbox and the pictures by name and not by transfer, so both are
        // kept as members beside it.
        m_front = std::make_unique<sandbox::HttpFront>(*m_api, m_pictures);
        m_front->bind(m_tcp);
    }

    void servesTheClipByRange_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first"); // -1: no body of the clip
        QTest::addColumn<qint64>("length");
        const qint64 size = m_clip.size();
        QTest::newRow("whole") << "/files/video-881.mp4" << QByteArray() << 200 << qint64(0) << size;
        QTest::newRow("any id") << "/files/video-7.mp4" << QByteArray() << 200 << qint64(0) << size;
        // For a clip of 5000 bytes this expects 4000 bytes, starting at byte 1000.
        QTest::newRow("from a byte on")
            << "/files/video-881.mp4" << QByteArray("bytes=1000-") << 206 << qint64(1000) << size - 1000;
        QTest::newRow("a closed range")
            << "/files/video-881.mp4" << QByteArray("bytes=10-19") << 206 << qint64(10) << qint64(10);
        // An end beyond the file is no error: the answer is still 206 and runs from byte 10 to the
        // last byte.
        QTest::newRow("past the end, cut to it")
            << "/files/video-881.mp4" << QByteArray("bytes=10-99999999") << 206 << qint64(10) << size - 10;
        // Without a start the number counts from the end: in a clip of 5000 bytes the answer
        // begins at byte 4900.
        QTest::newRow("the last bytes")
            << "/files/video-881.mp4" << QByteArray("bytes=-100") << 206 << size - 100 << qint64(100);
        QTest::newRow("starting past the end")
            << "/files/video-881.mp4" << QByteArray("bytes=99999999-") << 416 << qint64(-1) << qint64(0);
        QTest::newRow("backwards") << "/files/video-881.mp4" << QByteArray("bytes=20-10") << 416 << qint64(-1)
                                   << qint64(0);
        QTest::newRow("not a video file")
            << "/files/video-x.mp4" << QByteArray() << 404 << qint64(-1) << qint64(0);
    }
    void servesTheClipByRange() {
        QFETCH(QString, path);
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, length);
        const Answer answer = fetch(path, range);
        QCOMPARE(answer.status, status);
        // Both ends of a Content-Range are inclusive, hence the minus one: first 10 and length 10
        // give "bytes 10-19/" and the full size.
        if (status == 206)
            QCOMPARE(answer.contentRange, "bytes " + QByteArray::number(first) + '-' +
                                              QByteArray::number(first + length - 1) + '/' +
                                              QByteArray::number(m_clip.size()));
        // A range that cannot be met is answered with a star in place of the range, and the full
        // size after it.
        if (status == 416)
            QCOMPARE(answer.contentRange, "bytes */" + QByteArray::number(m_clip.size()));
        if (first >= 0)
            QVERIFY(answer.body == m_clip.mid(first, length));
    }

private:
    QByteArray m_clip;
    QTcpServer* m_tcp = nullptr;
    QString m_origin;
    sandbox::Pictures m_pictures;
    // Members are destroyed in reverse order, so the front goes before the sandbox and the
    // pictures it was built with. Keep m_front below both.
    std::unique_ptr<sandbox::Sandbox> m_api;
    std::unique_ptr<sandbox::HttpFront> m_front;
    QNetworkAccessManager m_network;
};

QTEST_MAIN(SandboxVideos)
#include "tst_sandbox_videos.moc"
