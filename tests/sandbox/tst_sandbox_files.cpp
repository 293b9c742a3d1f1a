// The files the seed's notes link to: each is a PDF of its own note, and nothing else is served.
#include "sandbox/files.h"
#include "sandbox/seed.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

class TestSandboxFiles : public QObject {
    Q_OBJECT

    sandbox::Seed seed;
    const QString origin = QStringLiteral("http://127.0.0.1:1");

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), origin, &error), qPrintable(error));
    }

    // Every note of the seed links a file that is served as a PDF of a few pages with its English name.
    void everyNoteOfTheSeedIsAPdf() {
        int notes = 0;
        for (const QJsonValue& course : seed.courses)
            for (const char* list : {"terms", "services"})
                for (const QJsonValue& sub : course[QLatin1String(list)].toArray())
                    for (const QJsonValue& lecture : sub[QStringLiteral("lectures")].toArray())
                        for (const QJsonValue& note : lecture[QStringLiteral("notes")].toArray()) {
                            const QString url = note[QStringLiteral("url")].toString();
                            QVERIFY2(url.startsWith(origin + QStringLiteral("/files/")), qPrintable(url));
                            const auto file = sandbox::serveFile(seed, url.mid(origin.size()));
                            QVERIFY2(file, qPrintable(url));
                            QCOMPARE(file->type, QByteArray("application/pdf"));
                            QVERIFY(file->body.startsWith("%PDF-"));
                            QVERIFY(file->body.trimmed().endsWith("%%EOF"));
                            const QString title =
                                note[QStringLiteral("name")][QStringLiteral("en")].toString();
                            QVERIFY(file->body.contains("(" + title.toLatin1() + ")"));
                            const auto count = QRegularExpression(QStringLiteral("/Count (\\d+)"))
                                                   .match(QString::fromLatin1(file->body))
                                                   .captured(1)
                                                   .toInt();
                            QVERIFY(count >= 3 && count <= 5);
                            ++notes;
                        }
        QVERIFY(notes >= 2);
    }

    void otherPathsAreNotServed_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("an unknown note") << QStringLiteral("/files/notes-999.pdf");
        QTest::newRow("not a number") << QStringLiteral("/files/notes-x.pdf");
        QTest::newRow("another folder") << QStringLiteral("/pages/notes-901.pdf");
        QTest::newRow("a longer name") << QStringLiteral("/files/notes-901.pdf.html");
    }
    void otherPathsAreNotServed() {
        QFETCH(QString, path);
        QVERIFY(!sandbox::serveFile(seed, path));
    }

    // Brackets and backslashes in a title are escaped, so the text stays one string of the page.
    void titlesAreWrittenAsPdfStrings() {
        const QByteArray pdf = sandbox::notePdf(QStringLiteral("Forces (part 1) \\ moments"), {}, 1);
        QVERIFY(pdf.contains("(Forces \\(part 1\\) \\\\ moments)"));
    }
};

QTEST_MAIN(TestSandboxFiles)
#include "tst_sandbox_files.moc"
