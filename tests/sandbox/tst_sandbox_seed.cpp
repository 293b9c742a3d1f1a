// The seed folder as the sandbox reads it: a file it cannot read is named in the error as it is.
#include "sandbox/seed.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SandboxSeed : public QObject {
    Q_OBJECT

private slots:
    // The folder's name is the user's text: a percent sign in it is never a place to fill in.
    void aBrokenFileIsNamedAsItIs() {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/seed-%3-%1-XXXXXX"));
        QVERIFY(dir.isValid());
        QFile broken(dir.filePath(QStringLiteral("app.json")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{\"version\": ");
        broken.close();

        sandbox::Seed seed;
        QString error;
        QVERIFY(!seed.load(dir.path(), QStringLiteral("http://127.0.0.1:1"), &error));
        QVERIFY2(error.startsWith(dir.filePath(QStringLiteral("app.json")) + QStringLiteral(": ")),
                 qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral(" at offset 12")), qPrintable(error));
    }
};

QTEST_MAIN(SandboxSeed)
#include "tst_sandbox_seed.moc"
