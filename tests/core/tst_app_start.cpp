/*
 * Runs the application's start-up over in-memory stores and checks what it leaves behind: the
 * controller, the language, the second store and the credentials. A test fills the stores, calls
 * start() and then asks the global registry and locator, which are the only way to the objects
 * start-up made. Because these globals outlive a test, cleanup() empties them, and restart() does
 * the same in mid-test to imitate a new process.
 */
#include "fake_stores.h"
#include "log_capture.h"

#include "app_controller.h"
#include "engine/registry/registry.h"
#include "main.h"
#include "models/name_model.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/service_locator.h"
#include "utils/translation.h"

#include <QTest>

#include <QCoro/QCoroTask>

namespace {
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale arabic(QLocale::Arabic, QLocale::Kuwait);
} // namespace

class TestAppStart : public QObject {
    Q_OBJECT

    std::shared_ptr<testing::MemoryKeyValueStore> preferences;
    std::shared_ptr<testing::MemoryKeyValueStore> second;
    std::shared_ptr<testing::MemoryCredentialStore> credentials;

    // Start-up is a coroutine; waiting here lets the tests read its results on the next line.
    void start() { QCoro::waitFor(setupAppCore(preferences, second, credentials)); }
    // The process ends and starts again over the same stores.
    void restart() {
        // The globals stand for the process and go; the three stores stand for the disk and stay,
        // so start() finds what the last run left.
        engine::registry().reset();
        locator.reset();
        Translation::setCurrentLocale(std::nullopt);
        start();
    }

private slots:
    void init() {
        preferences = std::make_shared<testing::MemoryKeyValueStore>();
        second = std::make_shared<testing::MemoryKeyValueStore>();
        credentials = std::make_shared<testing::MemoryCredentialStore>();
    }
    // Runs after each data row too, so one row's locale or language store cannot decide the next
    // row's result.
    void cleanup() {
        engine::registry().reset();
        locator.reset();
        setLanguageStore(nullptr);
        Translation::setCurrentLocale(std::nullopt);
        models::setCurrentLanguageCode(QStringLiteral("ar"));
    }

    void startUpLeavesTheStoresAndThePermanentLocaleReady() {
        testing::LogCapture quiet;
        preferences->setValue(QStringLiteral("lang"), QStringLiteral("ar"));
        preferences->setValue(QStringLiteral("role_id"), 3);
        credentials->secrets.insert(QStringLiteral("token"), QStringLiteral("secret"));
        // Start-up may run while a route that owns its lookups is current.
        engine::registry().setCurrentRoute(7, true);

        start();

        const auto app = engine::registry().find<AppController>();
        QCOMPARE(app->lang(), arabic);
        QCOMPARE(Translation::translate(QStringLiteral("Follow")), QStringLiteral("متابعة"));
        // A name holds its Arabic text first and its English text second; the stored "ar" picks
        // the first.
        QCOMPARE(models::Name({QStringLiteral("عربي"), QStringLiteral("English")}).translated(),
                 QStringLiteral("عربي"));
        QCOMPARE(languageStore(), second.get());
        const auto storage = locator.get<LocalStorageService>();
        // The int 3 comes back as a 64-bit integer because the typed store widens integers on
        // writing.
        QCOMPARE(storage->getFromDisk(QStringLiteral("role_id")), QVariant(qint64(3)));
        QCOMPARE(storage->getFromDisk(QStringLiteral("token")), QVariant(QStringLiteral("secret")));

        // Ending the route that was current during start-up must not take the controller along,
        // which would happen if it belonged to that route.
        engine::registry().disposeRoute(7);
        QVERIFY(engine::registry().isCreated<AppController>());
    }

    // Logout, the session wipe and account deletion clear the typed store; the next start must still
    // speak the language the user chose.
    void nextStartAfterAWipe_data() {
        QTest::addColumn<bool>("keepingLanguage");
        QTest::addColumn<QLocale>("lang");
        QTest::newRow("wipe keeping the language") << true << arabic;
        // With "lang" gone from the typed store, the next start falls back to English.
        QTest::newRow("plain clear") << false << english;
    }
    void nextStartAfterAWipe() {
        QFETCH(bool, keepingLanguage);
        QFETCH(QLocale, lang);
        testing::LogCapture quiet;
        preferences->setValue(QStringLiteral("lang"), QStringLiteral("ar"));
        credentials->secrets.insert(QStringLiteral("token"), QStringLiteral("secret"));
        start();

        const auto storage = locator.get<LocalStorageService>();
        // The conditional evaluates just the chosen branch, so a single wipe is started.
        QVERIFY(QCoro::waitFor(keepingLanguage ? storage->clearStorageKeepingLanguage()
                                               : storage->clearStorage()));
        restart();

        QCOMPARE(engine::registry().find<AppController>()->lang(), lang);
        // The restart read the credential store again, so a null here means the token left the
        // store and not just the memory of the old service.
        QVERIFY(locator.get<LocalStorageService>()->getFromDisk(QStringLiteral("token")).isNull());
    }
};

QTEST_GUILESS_MAIN(TestAppStart)
#include "tst_app_start.moc"
