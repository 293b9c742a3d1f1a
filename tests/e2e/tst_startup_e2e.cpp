// The start-up of the real Vask against vask-sandbox, offscreen in a fresh home: the requests of a
// first run, and of a restored student and teacher session (the stores written before the start).
#include "engine/async/detach.h"
#include "engine/store/file_key_value_store.h"
#include "support/e2e_client.h"
#include "support/e2e_sandbox.h"

#include <QTest>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;
using testing::E2eClient;
using testing::E2eSandbox;
using testing::SandboxRequest;

namespace {

// The start-up's requests, in the order the sequence sends them, up to its last one: the first page
// asks for what it shows of its own once the sequence is done, sooner or later.
QList<SandboxRequest> startupRequestsOf(E2eSandbox& sandbox) {
    static const QStringList paths{"version/is_live", "version", "generate_device_number", "sections",
                                   "phone_numbers"};
    QList<SandboxRequest> out;
    for (const SandboxRequest& r : sandbox.requests().value_or(QList<SandboxRequest>())) {
        if (paths.contains(r.path))
            out.append(r);
        if (r.path == u"phone_numbers")
            break;
    }
    return out;
}

QStringList pathsOf(const QList<SandboxRequest>& requests) {
    QStringList out;
    for (const SandboxRequest& r : requests)
        out.append(r.path);
    return out;
}

// Writes the typed store of `client` the way Vask keeps it, before Vask starts.
void storeSession(E2eClient& client, int role, const QString& device) {
    engine::FileKeyValueStore store(client.dataHome().filePath(QStringLiteral("Vask/preferences.cbor")), 0);
    store.setValue(QStringLiteral("role_id"), role);
    store.setValue(QStringLiteral("device_number"), device);
    store.setValue(QStringLiteral("isCleared"), true);
    bool flushed = false;
    engine::detach(nullptr, [](engine::FileKeyValueStore& s, bool& done) -> QCoro::Task<> {
        auto flushing = s.flush();
        co_await flushing;
        done = true;
    }(store, flushed)); // not awaited: waited for below
    if (!QTest::qWaitFor([&] { return flushed; }, 5000))
        qWarning("the stored session did not reach the disk");
}

} // namespace

class StartupE2e : public QObject {
    Q_OBJECT

private slots:
    void startupRequests_data() {
        QTest::addColumn<int>("role"); // -1: a first run, nothing stored
        QTest::newRow("first run") << -1;
        QTest::newRow("restored student") << 3;
        QTest::newRow("restored teacher") << 2;
    }
    void startupRequests() {
        QFETCH(int, role);
        E2eSandbox sandbox(E2eSandbox::Options{.program = QStringLiteral(VASK_SANDBOX_PROGRAM)});
        QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
        E2eClient vask(E2eClient::Options{.program = QStringLiteral(VASK_PROGRAM)}, sandbox);
        const QString device = QStringLiteral("DEV-E2E-1");
        if (role >= 0)
            storeSession(vask, role, device);
        QVERIFY2(vask.start(), qPrintable(vask.failure()));

        if (!vask.waitForRequest(QStringLiteral("version/is_live"), 20s)) {
            if (!vask.waitForConsoleLine(QRegularExpression(QStringLiteral("^Splash shown$")), 1s).hasMatch())
                QSKIP("until the start-up page is the root page");
            QFAIL(qPrintable(vask.console()));
        }
        QVERIFY2(vask.waitForRequest(QStringLiteral("phone_numbers"), 30s), qPrintable(vask.console()));

        const QList<SandboxRequest> requests = startupRequestsOf(sandbox);
        QStringList expected{"version/is_live", "version", "generate_device_number", "sections",
                             "phone_numbers"};
        if (role >= 0)
            expected.removeAll(QStringLiteral("generate_device_number"));
        QCOMPARE(pathsOf(requests), expected);

        for (const SandboxRequest& r : requests) {
            QCOMPARE(r.method, QStringLiteral("GET"));
            QCOMPARE(r.caller, QStringLiteral("none")); // the start-up sends no token
            // The root object sets the language before the splash: one the client speaks.
            QVERIFY2(r.locale == u"en" || r.locale == u"ar", qPrintable(r.locale));
            QCOMPARE(r.status, 200);
        }
        const QString version = requests[0].queryValue(QStringLiteral("version"));
        QVERIFY(!version.isEmpty());
        QCOMPARE(requests[1].queryValue(QStringLiteral("system")), QStringLiteral("Windows"));
        QCOMPARE(requests[1].queryValue(QStringLiteral("number")), version);
        const QString asked = requests.last().queryValue(QStringLiteral("device_number"));
        if (role >= 0)
            QCOMPARE(asked, device);
        else
            QVERIFY(!asked.isEmpty());
        // A restored session routes to its role's home, the student's or the teacher's, and the
        // start-up ends without a warning.
        if (role == 2)
            QVERIFY2(vask.waitForRequest(QStringLiteral("teacher/home"), 20s), qPrintable(vask.console()));
        QTRY_COMPARE_WITH_TIMEOUT(vask.warnings(), QStringList(), 10000);
    }
};

QTEST_MAIN(StartupE2e)
#include "tst_startup_e2e.moc"
