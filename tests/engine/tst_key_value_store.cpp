/*
 * Checks the file-backed key-value store from both sides: what a store object answers from memory
 * at once, and what a second object opened on the same path reads back. The tests share one
 * temporary folder, so a file name used by two of them, such as typed.cbor, may already hold keys
 * from an earlier test or data row. The program has two roles: run normally it executes the tests,
 * and started with --writer it becomes the child process that one test kills in the middle of its
 * writes.
 */
#include "engine/store/file_key_value_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// A type of its own that can travel in a QVariant, used as a value the store has to refuse.
struct Record {
    int id = 1;
};

// Runs an event loop until the flush has finished, so the caller can open the same path again
// straight afterwards.
bool flushed(engine::KeyValueStore& store) {
    return QCoro::waitFor(store.flush());
}

// The child of killedWhileWritingLeavesAReadableStore: rewrites a large store until killed.
int runWriter(const QString& path) {
    engine::FileKeyValueStore store(path);
    const QString blob(256 * 1024, QLatin1Char('x'));
    // The loop has no exit, so the process ends only when it is killed. Both keys get the same
    // number before writeNow: on the third pass n is 3 and blob is 262144 times x followed by 3. A
    // file that mixed two passes could thus show a number and a blob that disagree.
    for (qint64 n = 1;; ++n) {
        store.setValue(QStringLiteral("n"), n);
        store.setValue(QStringLiteral("blob"), blob + QString::number(n));
        // No event loop runs in the child, so the write is requested directly instead of being
        // left to a timer.
        store.writeNow();
        fprintf(stdout, "written\n");
        // Standard output is a pipe here and would be buffered; without the flush the parent could
        // wait long for its first line.
        fflush(stdout);
    }
}

} // namespace

Q_DECLARE_METATYPE(Record)

class TestKeyValueStore : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    // Each row gives the value handed in and the value expected back, which differ in type for the
    // int: 3 goes in as int and comes out as qint64.
    void valuesKeepTheirKindAcrossARestart_data() {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << QVariant(QStringLiteral("tok")) << QVariant(QStringLiteral("tok"));
        QTest::newRow("empty text") << QVariant(QString()) << QVariant(QString());
        QTest::newRow("bool") << QVariant(true) << QVariant(true);
        QTest::newRow("int stays an integer") << QVariant(3) << QVariant(qint64(3));
        // 2 to the power of 40 doesn't fit in 32 bits, so a store that narrowed its integers would
        // fail here.
        QTest::newRow("large integer") << QVariant(qint64(1) << 40) << QVariant(qint64(1) << 40);
        // A double without a fraction, which could easily come back as an integer.
        QTest::newRow("double") << QVariant(1380.0) << QVariant(1380.0);
        QTest::newRow("list of texts") << QVariant(QStringList{"a", "b"}) << QVariant(QStringList{"a", "b"});
        QTest::newRow("empty list") << QVariant(QStringList()) << QVariant(QStringList());
    }
    void valuesKeepTheirKindAcrossARestart() {
        QFETCH(QVariant, given);
        QFETCH(QVariant, stored);
        const QString path = m_dir.filePath(QStringLiteral("typed.cbor"));
        {
            engine::FileKeyValueStore store(path);
            // The type is compared apart from the value because QVariant treats numbers of
            // different types as equal: 1380.0 equals the integer 1380, so the value check alone
            // would miss a changed kind.
            QVERIFY(store.setValue(QStringLiteral("k"), given));
            // Seen at once, before anything reached the disk.
            QCOMPARE(store.value(QStringLiteral("k")).typeId(), stored.typeId());
            QCOMPARE(store.value(QStringLiteral("k")), stored);
            QVERIFY(flushed(store));
        }
        // The first store is gone by now, so this one can know the value only from the file.
        engine::FileKeyValueStore reopened(path);
        QCOMPARE(reopened.value(QStringLiteral("k")).typeId(), stored.typeId());
        QCOMPARE(reopened.value(QStringLiteral("k")), stored);
    }

    void unsupportedValuesAreNotStored_data() {
        QTest::addColumn<QVariant>("given");
        QTest::newRow("map") << QVariant(QVariantMap{{"id", 1}});
        QTest::newRow("record") << QVariant::fromValue(Record{});
        QTest::newRow("null") << QVariant();
        QTest::newRow("list of numbers") << QVariant(QVariantList{1, 2});
    }
    void unsupportedValuesAreNotStored() {
        QFETCH(QVariant, given);
        engine::FileKeyValueStore store(m_dir.filePath(QStringLiteral("typed.cbor")));
        // A valid value goes in first, to show that a refused one neither replaces nor removes it.
        // This holds for the null row too: setting null is refused and doesn't act as a removal.
        store.setValue(QStringLiteral("user"), QStringLiteral("before"));
        QVERIFY(!store.setValue(QStringLiteral("user"), given));
        QVERIFY(!store.setValue(QStringLiteral("other"), given));
        QCOMPARE(store.value(QStringLiteral("user")), QVariant(QStringLiteral("before")));
        QVERIFY(!store.contains(QStringLiteral("other")));
    }

    void writeReachesTheDiskSoonWithoutFlush() {
        const QString path = m_dir.filePath(QStringLiteral("soon.cbor"));
        auto store = std::make_unique<engine::FileKeyValueStore>(path);
        store->setValue(QStringLiteral("lang"), QStringLiteral("ar"));
        // Waiting here also runs the event loop while the store is still alive. The value is read
        // as soon as the file exists, so the file has to appear with its content already in place.
        QTRY_VERIFY(QFile::exists(path));
        QCOMPARE(engine::FileKeyValueStore(path).value(QStringLiteral("lang")),
                 QVariant(QStringLiteral("ar")));
    }

    void clearingTheTypedStoreLeavesTheSecondAlone() {
        engine::FileKeyValueStore typed(m_dir.filePath(QStringLiteral("typed.cbor")));
        engine::FileKeyValueStore second(m_dir.filePath(QStringLiteral("second.cbor")));
        typed.setValue(QStringLiteral("lang"), QStringLiteral("en"));
        typed.setValue(QStringLiteral("token"), QStringLiteral("t"));
        second.setValue(QStringLiteral("lang"), QStringLiteral("ar"));
        typed.clear();
        QVERIFY(typed.keys().isEmpty());
        QVERIFY(typed.value(QStringLiteral("token")).isNull());
        QCOMPARE(second.value(QStringLiteral("lang")), QVariant(QStringLiteral("ar")));
        // The clearing has to reach the disk as well: a fresh store on the same path must find no
        // keys.
        QVERIFY(flushed(typed));
        QVERIFY(engine::FileKeyValueStore(m_dir.filePath(QStringLiteral("typed.cbor"))).keys().isEmpty());
    }

    void openByNameUsesTheApplicationDataFolder() {
        // Must come before the store is opened: it redirects the standard folders to a test
        // location, away from the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        auto store = engine::openKeyValueStore(QStringLiteral("tst-named"));
        store->setValue(QStringLiteral("x"), 1);
        QVERIFY(QCoro::waitFor(store->flush()));
        // The factory hands out the store through its general interface; the cast reaches the path
        // of the file behind it.
        const auto* file = dynamic_cast<engine::FileKeyValueStore*>(store.get());
        QVERIFY(file);
        QVERIFY(
            file->filePath().startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        // This file lies outside the temporary folder, so it isn't removed along with it.
        QFile::remove(file->filePath());
    }

    void brokenFileStartsEmptyAndIsSetAside() {
        const QString path = m_dir.filePath(QStringLiteral("broken.cbor"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xa1\x61");
        file.close();
        // Has to be announced before the store is constructed, since the warning comes while it
        // reads the file. The test also fails if no such warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable")));
        engine::FileKeyValueStore store(path);
        QVERIFY(store.keys().isEmpty());
        // The bad content is kept under a second name, not thrown away.
        QVERIFY(QFile::exists(path + QStringLiteral(".unreadable")));
    }

    void killedWhileWritingLeavesAReadableStore() {
        const QString path = m_dir.filePath(QStringLiteral("killed.cbor"));
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), path});
        QVERIFY(writer.waitForStarted());
        // Goes on once a finished write was reported and more output has followed it, so at least
        // one complete store is on the disk while the child is still busy writing.
        QTRY_VERIFY_WITH_TIMEOUT(
            writer.readAllStandardOutput().count("written") >= 1 && writer.waitForReadyRead(10000), 30000);
        writer.kill();
        // The child must be gone before the file is opened, or it could still be replacing it.
        QVERIFY(writer.waitForFinished());

        engine::FileKeyValueStore store(path);
        const QVariant n = store.value(QStringLiteral("n"));
        QCOMPARE(n.typeId(), int(QMetaType::LongLong));
        QVERIFY(n.toLongLong() >= 1);
        // Both keys come from the same write.
        QVERIFY(store.value(QStringLiteral("blob")).toString().endsWith(QString::number(n.toLongLong())));
    }

private:
    // Lives as long as the test object and deletes the folder with its files at the end.
    QTemporaryDir m_dir;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Program name, switch and path make three arguments. This is tested before QTest::qExec,
    // which would reject the unknown switch.
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0)
        return runWriter(QString::fromLocal8Bit(argv[2]));
    TestKeyValueStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_key_value_store.moc"
