/*
 * Runs the memory and keychain credential stores through the same write, read and remove cycle,
 * with the session bus made unreachable so that the keychain store has to fall back to memory.
 * Each asynchronous call is driven to its end by QCoro::waitFor. A message handler installed for
 * the whole run gathers warnings, which lets a test count how often the fallback is announced. The
 * last test switches the process-wide store between backends.
 */
#include "engine/store/platform_credential_store.h"

#include <QCoreApplication>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

QStringList g_warnings;
// Holds the handler that was active before the run: collect() passes every message on to it, and
// cleanupTestCase() puts it back.
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg)
        g_warnings << message;
    g_previous(type, context, message);
}

} // namespace

class TestCredentialStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // No keyring can be reached: the session bus points nowhere.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        // Has to come before any message is expected in g_warnings; the return value is the
        // handler being replaced.
        g_previous = qInstallMessageHandler(collect);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    void secretsRoundTrip_data() {
        QTest::addColumn<QString>("backend");
        QTest::newRow("memory") << "memory";
        QTest::newRow("keychain without a keyring") << "keychain";
    }
    void secretsRoundTrip() {
        QFETCH(QString, backend);
        std::unique_ptr<engine::CredentialStore> store;
        if (backend == QStringLiteral("memory"))
            store = std::make_unique<engine::MemoryCredentialStore>();
        else
            store = std::make_unique<engine::KeychainCredentialStore>(QStringLiteral("engine-tests"));

        // A key that was never written reads as an empty optional, not as an empty string. The
        // same reading after remove() shows that the secret is gone.
        QCOMPARE(QCoro::waitFor(store->read(QStringLiteral("password"))), std::optional<QString>());
        QVERIFY(QCoro::waitFor(store->write(QStringLiteral("password"), QStringLiteral("s3cret"))));
        QCOMPARE(QCoro::waitFor(store->read(QStringLiteral("password"))),
                 std::optional<QString>(QStringLiteral("s3cret")));
        QVERIFY(QCoro::waitFor(store->remove(QStringLiteral("password"))));
        QCOMPARE(QCoro::waitFor(store->read(QStringLiteral("password"))), std::optional<QString>());
    }

    void unreachableKeyringFallsBackToMemoryAndSaysSoOnce() {
        // Drops warnings left by earlier tests, as the keychain row above uses an unreachable
        // keyring too.
        g_warnings.clear();
        engine::KeychainCredentialStore store(QStringLiteral("engine-tests"));
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("a"), QStringLiteral("1"))));
        // A second write through the same store: both succeed, yet the count below stays at 1.
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("b"), QStringLiteral("2"))));
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("a"))),
                 std::optional<QString>(QStringLiteral("1")));
        QVERIFY(store.usesMemory());
        QCOMPARE(g_warnings.filter(QStringLiteral("in memory")).size(), 1);
    }

    void theProcessWideChoiceServesTheSelectedBackend() {
        engine::selectCredentialBackend(engine::CredentialBackend::Memory);
        auto& store = engine::credentialStore();
        QVERIFY(dynamic_cast<engine::MemoryCredentialStore*>(&store));
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("k"), QStringLiteral("v"))));
        // Repeated calls return the same object, so a secret written through one is there for the
        // next.
        QCOMPARE(&engine::credentialStore(), &store);
        // `store` is not used past this point, since the selection changes which object
        // credentialStore() returns.
        engine::selectCredentialBackend(engine::CredentialBackend::Platform);
        QVERIFY(dynamic_cast<engine::KeychainCredentialStore*>(&engine::credentialStore()));
    }
};

// No widgets are needed, but waitFor needs the event loop of a core application.
QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credential_store.moc"
