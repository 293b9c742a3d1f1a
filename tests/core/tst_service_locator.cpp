/*
 * Checks how ServiceLocator makes, shares and refuses services, and what setupLocator() registers.
 * The first tests use a locator of their own, so they do not disturb each other. The last one
 * fills the global locator, which cleanup() empties again.
 */
#include "fake_stores.h"
#include "log_capture.h"

#include "services/local_storage_service.h"
#include "services/log_service.h"
#include "services/service_locator.h"

#include <QTest>

#include <QCoro/QCoroTask>

namespace {
// Counts its constructions, which shows when and how often the factory runs.
struct Counter {
    inline static int made = 0;
    Counter() { ++made; }
};
} // namespace

class TestServiceLocator : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { locator.reset(); }

    void lazySingletonIsMadeOnceAtFirstLookup() {
        ServiceLocator services;
        // The count is static and would carry over from earlier use in this process.
        Counter::made = 0;
        services.registerLazySingleton<Counter>([] { return std::make_shared<Counter>(); });
        QCOMPARE(Counter::made, 0);
        const auto first = services.get<Counter>();
        // Compares the pointers: both lookups must share one object.
        QCOMPARE(services.get<Counter>(), first);
        QCOMPARE(Counter::made, 1);
    }

    void readySingletonIsTheGivenInstance() {
        ServiceLocator services;
        const auto log = std::make_shared<LogService>();
        services.registerSingleton<LogService>(log);
        QCOMPARE(services.get<LogService>(), log);
    }

    // Looking up an unregistered type throws instead of returning null, and registering a type
    // twice throws instead of replacing the first service, even when the second registration is
    // lazy.
    void misusesThrow() {
        ServiceLocator services;
        QVERIFY(!services.isRegistered<LogService>());
        QVERIFY_THROWS_EXCEPTION(ServiceNotRegistered, services.get<LogService>());
        services.registerSingleton<LogService>(std::make_shared<LogService>());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, services.registerLazySingleton<LogService>(
                                                       [] { return std::make_shared<LogService>(); }));
    }

    void setUpServesTheStorageWithCredentialsRead() {
        testing::LogCapture quiet;
        auto preferences = std::make_shared<testing::MemoryKeyValueStore>();
        auto credentials = std::make_shared<testing::MemoryCredentialStore>();
        credentials->secrets.insert(QStringLiteral("token"), QStringLiteral("kept"));
        preferences->setValue(QStringLiteral("role_id"), 3);

        // Both stores are filled before this call, because set-up reads the credentials while it
        // runs; once it ends, the token is there without a further wait.
        QCoro::waitFor(setupLocator(preferences, credentials));

        QVERIFY(locator.isRegistered<LogService>());
        QCOMPARE(locator.get<LogService>(), locator.get<LogService>());
        const auto storage = locator.get<LocalStorageService>();
        QCOMPARE(storage->getFromDisk(QStringLiteral("token")), QVariant(QStringLiteral("kept")));
        QCOMPARE(storage->getFromDisk(QStringLiteral("role_id")).toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TestServiceLocator)
#include "tst_service_locator.moc"
