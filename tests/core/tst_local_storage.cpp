/*
 * Exercises LocalStorageService over in-memory stores. Ordinary values go to the typed store,
 * while the token, guest token and code go to the credential store, which answers in a later turn
 * of the event loop. The service therefore answers reads from memory and queues its credential
 * writes, and the tests use the fakes' delays and failure flag to provoke late readings,
 * overtaking and failed removals. A second typed store, set through setLanguageStore(), holds the
 * language and must stay untouched by the service.
 */
#include "engine/async/detach.h"
#include "fake_stores.h"
#include "log_capture.h"

#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/log_service.h"

#include <QSizeF>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;

class TestLocalStorage : public QObject {
    Q_OBJECT

    std::shared_ptr<testing::MemoryKeyValueStore> preferences;
    std::shared_ptr<testing::MemoryCredentialStore> credentials;
    std::shared_ptr<testing::MemoryKeyValueStore> second;
    std::unique_ptr<LocalStorageService> storage;

    // Opens a new service over the same stores, as a new run of the program would, and returns it
    // once its credentials are read.
    std::unique_ptr<LocalStorageService> openStorage() {
        auto opened =
            std::make_unique<LocalStorageService>(preferences, credentials, std::make_shared<LogService>());
        // Without this wait a stored credential would still read as null right after opening.
        QCoro::waitFor(opened->loadCredentials());
        return opened;
    }

private slots:
    void init() {
        preferences = std::make_shared<testing::MemoryKeyValueStore>();
        credentials = std::make_shared<testing::MemoryCredentialStore>();
        second = std::make_shared<testing::MemoryKeyValueStore>();
        // The language store is a process-wide setting, so cleanup() clears it again.
        setLanguageStore(second);
        storage = openStorage();
    }
    void cleanup() {
        storage.reset();
        setLanguageStore(nullptr);
    }

    void valuesReadBackWithTheirKind_data() {
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("kind");
        // Each row gives the value, whether the store accepts it and the type it reads back as.
        // Rows that are not stored carry kind 0, which the test does not look at.
        QTest::newRow("text") << QVariant(QStringLiteral("96550001234")) << true << int(QMetaType::QString);
        QTest::newRow("flag") << QVariant(false) << true << int(QMetaType::Bool);
        // An int goes in and a 64-bit integer comes out, hence the different kind.
        QTest::newRow("integer") << QVariant(3) << true << int(QMetaType::LongLong);
        QTest::newRow("double") << QVariant(875.5) << true << int(QMetaType::Double);
        QTest::newRow("list of texts") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                                       << true << int(QMetaType::QStringList);
        // Maps and records are outside the accepted kinds: the key stays absent instead of holding
        // a converted text.
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("id"), 1}}) << false << 0;
        QTest::newRow("record") << QVariant::fromValue(QSizeF(1, 2)) << false << 0;
        QTest::newRow("null") << QVariant() << false << 0;
    }
    void valuesReadBackWithTheirKind() {
        QFETCH(QVariant, content);
        QFETCH(bool, stored);
        QFETCH(int, kind);
        testing::LogCapture quiet;

        storage->saveToDisk(QStringLiteral("role_id"), content);
        const QVariant read = storage->getFromDisk(QStringLiteral("role_id"));

        QCOMPARE(preferences->contains(QStringLiteral("role_id")), stored);
        // A refused value leaves nothing behind, so the read gives null and there is no kind to
        // compare.
        if (!stored) {
            QVERIFY(read.isNull());
            return;
        }
        QCOMPARE(read.typeId(), kind);
        // The integer changes its type on the way, so the numbers are compared instead of the
        // variants.
        if (kind == QMetaType::LongLong)
            QCOMPARE(read.toLongLong(), content.toLongLong());
        else
            QCOMPARE(read, content);
    }

    void traceLinesNeverCarryCredentials_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<QString>("saveLine");
        QTest::addColumn<QString>("getLine");
        QTest::newRow("integer") << "role_id" << QVariant(3)
                                 << "(TRACE) LocalStorageService:_saveToDisk. key: role_id value: 3"
                                 << "(TRACE) LocalStorageService:_getFromDisk. key: role_id value: 3";
        QTest::newRow("text") << "phone" << QVariant(QStringLiteral("50001234"))
                              << "(TRACE) LocalStorageService:_saveToDisk. key: phone value: 50001234"
                              << "(TRACE) LocalStorageService:_getFromDisk. key: phone value: 50001234";
        QTest::newRow("flag") << "finger" << QVariant(true)
                              << "(TRACE) LocalStorageService:_saveToDisk. key: finger value: true"
                              << "(TRACE) LocalStorageService:_getFromDisk. key: finger value: true";
        // For credentials the expected lines stop after the key. The secret, such as
        // "s3cr3t-token", is longer than the key, so a line that names the key alone does not
        // contain it.
        for (const char* key : {"token", "guestToken", "code"})
            QTest::newRow(key)
                << key << QVariant(QStringLiteral("s3cr3t-%1").arg(QLatin1String(key)))
                << QStringLiteral("(TRACE) LocalStorageService:_saveToDisk. key: %1").arg(key)
                << QStringLiteral("(TRACE) LocalStorageService:_getFromDisk. key: %1").arg(key);
    }
    void traceLinesNeverCarryCredentials() {
        QFETCH(QString, key);
        QFETCH(QVariant, content);
        QFETCH(QString, saveLine);
        QFETCH(QString, getLine);
        // Starts after init() has opened the service, so the list holds only the lines of this
        // test.
        testing::LogCapture log;
        // A silent build has no lines to compare; the list must stay empty and the rest of the
        // test is skipped.
        if (!LogService::writesEvents) { // a release build is silent
            storage->saveToDisk(key, content);
            storage->getFromDisk(key);
            QCOMPARE(log.lines, QStringList());
            return;
        }

        storage->saveToDisk(key, content);
        QCOMPARE(log.lines, QStringList{saveLine});
        QCOMPARE(storage->getFromDisk(key), content);
        // The comparison covers the whole list, so a second line for one call would fail as well.
        QCOMPARE(log.lines, (QStringList{saveLine, getLine}));
        QVERIFY(QCoro::waitFor(storage->removeFromDisk(key)));
        QCOMPARE(log.lines.last(),
                 QStringLiteral("(TRACE) LocalStorageService:Remove from desk. key: ") + key);
        QVERIFY(storage->getFromDisk(key).isNull());
        // Ordinary values do appear in the lines, so this check is for credentials only.
        if (LocalStorageService::isCredential(key))
            QVERIFY(!log.anyContains(content.toString()));
    }

    void credentialsLiveInTheCredentialStore_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("token") << "token";
        QTest::newRow("guest token") << "guestToken";
        QTest::newRow("one-time code") << "code";
    }
    void credentialsLiveInTheCredentialStore() {
        QFETCH(QString, key);
        testing::LogCapture quiet;

        storage->saveToDisk(key, QStringLiteral("secret"));
        QCOMPARE(storage->getFromDisk(key), QVariant(QStringLiteral("secret"))); // at once
        // saveToDisk() returns before the credential store has the secret, so the check retries
        // while the event loop runs.
        QTRY_COMPARE(credentials->secrets.value(key), QStringLiteral("secret"));
        // A secret must not end up in the typed store, not even as a second copy.
        QVERIFY(preferences->values.isEmpty());

        // The next start reads it back before anyone asks.
        QCOMPARE(openStorage()->getFromDisk(key), QVariant(QStringLiteral("secret")));
    }

    // Start-up shows its first page while the keyring is read: what is written or removed meanwhile
    // keeps its new state, the rest arrives with the reading.
    void aSlowCredentialReadingNeverUndoesALaterChange() {
        testing::LogCapture quiet;
        credentials->secrets = {{QStringLiteral("token"), QStringLiteral("stored")},
                                {QStringLiteral("guestToken"), QStringLiteral("stored guest")},
                                {QStringLiteral("code"), QStringLiteral("1234")}};
        // Keeps the reading open long enough for the changes below to come in between.
        credentials->readDelay = 20ms;
        LocalStorageService opened(preferences, credentials, std::make_shared<LogService>());
        // Returns at once, unlike waiting for loadCredentials(), so the next lines run while the
        // reading is still pending.
        opened.startLoadingCredentials();
        QVERIFY(opened.getFromDisk(QStringLiteral("token")).isNull()); // not read yet
        opened.saveToDisk(QStringLiteral("token"), QStringLiteral("new"));
        // Detached on purpose: waiting here would run the event loop and could let the reading
        // finish before the test gets to its point.
        engine::detach(this, opened.removeFromDisk(QStringLiteral("code")));
        QCoro::waitFor(opened.credentialsLoaded());
        // The store held "stored" when the reading began; the later "new" wins.
        QCOMPARE(opened.getFromDisk(QStringLiteral("token")), QVariant(QStringLiteral("new")));
        QVERIFY(opened.getFromDisk(QStringLiteral("code")).isNull());
        // Nothing touched the guest token meanwhile, so its stored value arrives with the reading.
        QCOMPARE(opened.getFromDisk(QStringLiteral("guestToken")), QVariant(QStringLiteral("stored guest")));
        // Waiting a second time must also come to an end, though no reading is left to finish.
        QCoro::waitFor(opened.credentialsLoaded()); // once read, at once
    }

    // Destroys the service while its reading waits on the 20 ms timer. The test has nothing to
    // compare: a touch of the destroyed object could only show as a crash or in a memory checker.
    void aServiceGoneBeforeItsReadingEndsIsNotTouched() {
        credentials->readDelay = 20ms;
        auto opened =
            std::make_unique<LocalStorageService>(preferences, credentials, std::make_shared<LogService>());
        opened->startLoadingCredentials();
        opened.reset();
        // Leaves ample time: even three readings of 20 ms one after another would take about 60
        // ms.
        QTest::qWait(100); // the reading ends with nobody to hand its secrets to
    }

    // Credential changes are applied one by one in the order of the calls. A removal takes one
    // turn and a write 30 ms, so if they ran side by side, the guest token would be removed first
    // and then written back.
    void credentialWritesLandInOrder() {
        testing::LogCapture quiet;
        credentials->writeDelay = 30ms; // a write that is overtaken would land after the removal
        storage->saveToDisk(QStringLiteral("token"), QStringLiteral("first"));
        storage->saveToDisk(QStringLiteral("token"), QStringLiteral("second"));
        storage->saveToDisk(QStringLiteral("guestToken"), QStringLiteral("guest"));
        // The removal is last in the queue, so its end means the three writes before it are done
        // too.
        QVERIFY(QCoro::waitFor(storage->removeFromDisk(QStringLiteral("guestToken"))));

        // Three writes and one removal: the two writes of the token are not merged into one.
        QCOMPARE(credentials->applied, 4);
        // "second" was saved last and must stay; the guest token is gone.
        QCOMPARE(credentials->secrets,
                 (QHash<QString, QString>{{QStringLiteral("token"), QStringLiteral("second")}}));
    }

    void failedCredentialRemovalIsReported() {
        testing::LogCapture quiet;
        storage->saveToDisk(QStringLiteral("token"), QStringLiteral("secret"));
        // The fake still drops the secret and only reports failure, so the results below depend on
        // the service passing that report on.
        credentials->failing = true;
        QVERIFY(!QCoro::waitFor(storage->removeFromDisk(QStringLiteral("token"))));
        // Clearing reports a failed credential removal too, not just the state of the typed store.
        QVERIFY(!QCoro::waitFor(storage->clearStorage()));
        QVERIFY(storage->getFromDisk(QStringLiteral("token")).isNull()); // gone for this run all the same
    }

    // Puts "lang" into both typed stores, so the test can tell which of them a clear empties.
    void clearStorageLeavesTheSecondStoreAlone() {
        testing::LogCapture quiet;
        second->setValue(QStringLiteral("lang"), QStringLiteral("ar"));
        storage->saveToDisk(QStringLiteral("lang"), QStringLiteral("ar"));
        storage->saveToDisk(QStringLiteral("role_id"), 3);
        storage->saveToDisk(QStringLiteral("token"), QStringLiteral("secret"));
        storage->saveToDisk(QStringLiteral("code"), QStringLiteral("1234"));

        QVERIFY(QCoro::waitFor(storage->clearStorage()));

        // Two ordinary keys and two credentials, since a clear has to reach both stores and the
        // values held in memory.
        for (const char* key : {"lang", "role_id", "token", "code"})
            QVERIFY2(storage->getFromDisk(QLatin1String(key)).isNull(), key);
        QVERIFY(preferences->values.isEmpty());
        QVERIFY(credentials->secrets.isEmpty());
        QCOMPARE(second->value(QStringLiteral("lang")), QVariant(QStringLiteral("ar")));
    }

    void wipeKeepsTheChosenLanguage_data() {
        QTest::addColumn<QVariant>("lang");
        QTest::newRow("Arabic chosen") << QVariant(QStringLiteral("ar"));
        // Saving a null stores nothing; the wipe must then leave the language absent and not write
        // an empty one.
        QTest::newRow("none stored") << QVariant();
    }
    void wipeKeepsTheChosenLanguage() {
        QFETCH(QVariant, lang);
        testing::LogCapture quiet;
        storage->saveToDisk(QStringLiteral("lang"), lang);
        storage->saveToDisk(QStringLiteral("token"), QStringLiteral("secret"));
        storage->saveToDisk(QStringLiteral("role_id"), 2);

        QVERIFY(QCoro::waitFor(storage->clearStorageKeepingLanguage()));

        // Compares with the row's own value, so "ar" must survive and a missing language must
        // still read as null.
        QCOMPARE(storage->getFromDisk(QStringLiteral("lang")), lang);
        QVERIFY(storage->getFromDisk(QStringLiteral("token")).isNull());
        QVERIFY(storage->getFromDisk(QStringLiteral("role_id")).isNull());
        QVERIFY(credentials->secrets.isEmpty());
    }

    // Saving the language goes through the store given to setLanguageStore(), without a service
    // object, and skips the typed store of the service.
    void languageGoesToTheSecondStoreOnly() {
        QCoro::waitFor(LocalStorge::saveLanguageToDisk(QStringLiteral("ar")));
        QCOMPARE(second->value(QStringLiteral("lang")), QVariant(QStringLiteral("ar")));
        // The store is new for each test, so a count of 1 means this save flushed it once before
        // its task ended.
        QCOMPARE(second->flushes, 1);
        QVERIFY(preferences->values.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLocalStorage)
#include "tst_local_storage.moc"
