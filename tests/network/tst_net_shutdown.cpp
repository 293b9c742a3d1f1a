// The program ends with requests in flight to a server that never answers: each exchange ends, as a
// failure, while everything it talks to still exists; no picture's caller hears of its download; and
// the teardown of the application object does not crash. The end of a program is the subject, so
// each run is a child process of this suite: it quits its event loop, or leaves main without one (as
// every suite does).
#include "support/scripted_server.h"

#include "net/net_face.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <vector>

using namespace std::chrono_literals;
using testing::ScriptedReply;

namespace {

constexpr int exchanges = 4;
constexpr int pictures = 4;
constexpr int runsPerMode = 5;

// Read after the application object is gone.
struct Ends {
    int exchanges = 0;
    int failures = 0;
    int pictures = 0;
};
Ends ends;

QCoro::Task<> exchangeOnce(QUrl url) {
    HttpRequest out;
    out.method = "GET";
    out.url = std::move(url);
    auto sending = netLibrary()->exchange(std::move(out));
    const HttpExchange reply = co_await sending;
    ++ends.exchanges;
    if (reply.failure != HttpFailure::None)
        ++ends.failures;
}

// One run of the program's end; 0 when every exchange ended as a failure and no picture was heard of.
int runChild(int argc, char** argv, bool quit) {
    // The exchanges' tasks outlive the application object.
    std::vector<QCoro::Task<>> running;
    {
        QApplication app(argc, argv);
        // Owned by the application object: it still holds its connections while the program ends.
        auto* server = new testing::ScriptedServer(testing::ScriptedServer::Transport::Http, &app);
        server->on(QStringLiteral("x"), ScriptedReply::stalled());
        server->on(QStringLiteral("/media/p.png"), ScriptedReply::stalled());
        const NetFunctions* net = netLibrary();
        if (!net)
            return 2;
        for (int i = 0; i < exchanges; ++i)
            running.push_back(exchangeOnce(server->url(QStringLiteral("x"))));
        for (int i = 0; i < pictures; ++i)
            net->fetchPicture(server->url(QStringLiteral("/media/p.png")),
                              [](FetchedPicture) { ++ends.pictures; });
        if (!server->waitForRequests(exchanges + pictures, 30s))
            return 3;
        if (quit) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            QApplication::exec();
            std::printf("after quit: %d of %d exchanges ended\n", ends.exchanges, exchanges);
            if (ends.exchanges != exchanges)
                return 4;
        }
    }
    std::printf("%d of %d exchanges ended, %d as failures; %d pictures heard of\n", ends.exchanges, exchanges,
                ends.failures, ends.pictures);
    return ends.exchanges == exchanges && ends.failures == exchanges && ends.pictures == 0 ? 0 : 1;
}

} // namespace

class TestNetShutdown : public QObject {
    Q_OBJECT

private slots:
    void requestsInFlightEndWithTheProgram_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("the event loop quits") << "quit";
        QTest::newRow("main returns without an event loop") << "teardown";
    }
    void requestsInFlightEndWithTheProgram() {
        QFETCH(QString, mode);
        for (int run = 0; run < runsPerMode; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
            QVERIFY(child.waitForFinished(120000));
            const QByteArray output = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.constData());
            QVERIFY2(child.exitCode() == 0,
                     qPrintable(QStringLiteral("exit code %1: %2")
                                    .arg(QString::number(child.exitCode()), QString::fromLocal8Bit(output))));
        }
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, qstrcmp(argv[2], "quit") == 0);
    QApplication app(argc, argv);
    TestNetShutdown test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_net_shutdown.moc"
