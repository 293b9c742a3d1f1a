/*
 * Runs createFileOfPdfUrl against the fixture's scripted HTTP server and checks both what it
 * returns or throws and what it leaves in noteFolder(). Each test builds its own PdfFixture,
 * registers the replies, then calls download(), which turns a thrown NoteFileException into a
 * value that can be compared. Replies must be registered before the download starts. The file on
 * disk is read back through contentOf(), so a result is judged by its bytes and not just by the
 * path returned.
 */
#include "pdf_fixture.h"

#include <QFile>

using namespace std::chrono_literals;
using testing::ScriptedReply;

// Lets a ScriptedReply be a column of a data table and be fetched back by QFETCH.
Q_DECLARE_METATYPE(testing::ScriptedReply)

namespace {

// One side is filled: path stays empty when the download threw, and failure stays empty when it
// returned.
struct Outcome {
    QString path;
    std::optional<NoteFileException> failure;
};

// Waits for the download to end. Only NoteFileException becomes an outcome; an exception of
// another type still leaves this function and fails the test.
Outcome download(const models::lecture_details::Note& note) {
    Outcome outcome;
    try {
        outcome.path = testing::await(createFileOfPdfUrl(note));
    } catch (const NoteFileException& e) {
        outcome.failure = e;
    }
    return outcome;
}

// A file that cannot be opened reads as empty, so a missing file fails a comparison with a PDF's
// bytes just as a wrong one does.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Its title and page count differ from those of the PDF the server sends, so a kept copy cannot be
// mistaken for a fresh one.
const QByteArray earlier = testing::pdfOf(1, QStringLiteral("An earlier copy"));

} // namespace

class TestNoteFile : public QObject {
    Q_OBJECT

private slots:
    // Has to come before the first fixture: PdfFixture deletes noteFolder() whole, and test mode
    // turns QStandardPaths away from the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // What the server answers decides whether the note's file is (re)written: only a PDF with 200
    // replaces it, whole; anything else leaves the copy it had and says why in the language shown.
    void theFileIsWrittenOnlyForAPdf_data() {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("message"); // empty: the download succeeds
        const QByteArray pdf = testing::pdfOf(3);
        QTest::newRow("a pdf") << ScriptedReply{.status = 200, .headers = {}, .body = pdf} << false
                               << QString();
        QTest::newRow("a slow pdf") << ScriptedReply{.status = 200, .headers = {}, .body = pdf}.delayedBy(
                                           1500ms)
                                    << false << QString();
        QTest::newRow("not found") << ScriptedReply::text(404, "no such file") << false
                                   << QStringLiteral("The note was not found");
        // The message column holds the English key in Arabic rows too; the test translates it
        // before comparing.
        QTest::newRow("not found, in arabic")
            << ScriptedReply::text(404, "no such file") << true << QStringLiteral("The note was not found");
        QTest::newRow("a page with 200") << ScriptedReply{.status = 200,
                                                          .headers = {{"Content-Type", "text/html"}},
                                                          .body = "<!doctype html><p>Sign in first</p>"}
                                         << false << QStringLiteral("The note's file is not a PDF");
        // The body is a good PDF, so the status alone must cause the refusal.
        QTest::newRow("a pdf with 500") << ScriptedReply{.status = 500, .headers = {}, .body = pdf} << false
                                        << QStringLiteral("The note cannot be downloaded");
        QTest::newRow("the connection lost")
            << ScriptedReply::dropped() << false << QStringLiteral("No Internet connection");
    }
    void theFileIsWrittenOnlyForAPdf() {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, arabic);
        QFETCH(QString, message);
        testing::PdfFixture f;
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        f.server.on(QStringLiteral("/files/notes-901.pdf"), reply);
        // The name on disk is built from the note's id, 901, not from the address, which ends in
        // notes-901.pdf.
        const QString kept = noteFolder() + QStringLiteral("note-901.pdf");
        // The fixture has just removed this folder, so it must be made again before the earlier
        // copy can be written.
        QVERIFY(QDir().mkpath(noteFolder()));
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(earlier);
        // Closing flushes the copy to disk before the download may replace it.
        old.close();

        const Outcome outcome =
            download(testing::noteOf(901, f.server.url(QStringLiteral("/files/notes-901.pdf")).toString()));

        QCOMPARE(f.server.unexpected(), QStringList());
        const QList<testing::RecordedRequest> sent =
            f.server.requestsTo(QStringLiteral("/files/notes-901.pdf"));
        // Guards the first() calls below. The number of requests is left open; only the first is
        // examined.
        QVERIFY(!sent.isEmpty());
        // A plain GET: nothing of the API's headers goes to a file's host.
        for (const char* header : {"Authorization", "guest", "locale", "contentType"})
            QVERIFY2(sent.first().header(header).isNull(), header);
        QCOMPARE(sent.first().method, QByteArray("GET"));
        if (message.isEmpty()) {
            QVERIFY2(!outcome.failure, outcome.failure ? qPrintable(outcome.failure->message()) : "");
            QCOMPARE(outcome.path, kept);
            QCOMPARE(contentOf(outcome.path), reply.body);
            return;
        }
        QVERIFY(outcome.failure);
        // what() is the same for every failure; only message() tells the reasons apart.
        QCOMPARE(QString::fromUtf8(outcome.failure->what()), QStringLiteral("Error parsing asset file!"));
        QCOMPARE(outcome.failure->message(), Translation::translate(message));
        // Without this, a translation that merely gave back its English key would pass the
        // comparison above.
        if (arabic)
            QVERIFY(outcome.failure->message() != message);
        QCOMPARE(contentOf(kept), earlier);
    }

    // Only https, or http to this machine, is fetched: a note's address goes nowhere else, and
    // a note without an id or address has nowhere to go.
    void otherAddressesAreRefused_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("withId");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain http elsewhere")
            << QStringLiteral("http://files.example/notes-901.pdf") << true << false;
        // The host is this machine, so only the scheme can be the reason for refusal.
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/notes-901.pdf") << true << false;
        QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd") << true << false;
        QTest::newRow("no address") << QString() << true << false;
        // LOOPBACK and LOCALHOST are replaced in the test, since the server's address is known
        // only once the fixture exists. Here the address is an allowed one and the missing id
        // alone refuses it.
        QTest::newRow("no id") << QStringLiteral("LOOPBACK") << false << false;
        QTest::newRow("http to this machine") << QStringLiteral("LOOPBACK") << true << true;
        QTest::newRow("http to localhost") << QStringLiteral("LOCALHOST") << true << true;
    }
    void otherAddressesAreRefused() {
        QFETCH(QString, url);
        QFETCH(bool, withId);
        QFETCH(bool, allowed);
        testing::PdfFixture f;
        // Registered for refused rows too, so the lack of an answer cannot be what makes them
        // fail.
        f.server.on(QStringLiteral("/files/notes-901.pdf"),
                    ScriptedReply{.status = 200, .body = testing::pdfOf(1)});
        QUrl local = f.server.url(QStringLiteral("/files/notes-901.pdf"));
        if (url == u"LOOPBACK")
            url = local.toString();
        if (url == u"LOCALHOST") {
            // Only the host changes; scheme, port and path still lead to the same server.
            local.setHost(QStringLiteral("localhost"));
            url = local.toString();
        }
        const Outcome outcome =
            download(testing::noteOf(withId ? std::optional<qint64>(901) : std::nullopt, url));
        QCOMPARE(!outcome.failure, allowed);
        if (!allowed) {
            QCOMPARE(outcome.failure->message(), QStringLiteral("The note cannot be downloaded"));
            // Refusal must come before anything is sent, not after a failed request.
            QVERIFY(f.server.requests().isEmpty());
            QVERIFY(!QFile::exists(noteFolder() + QStringLiteral("note-901.pdf")));
        }
    }

    // Two notes never share a file, even when their addresses end in the same name.
    void twoNotesKeepTwoFiles() {
        testing::PdfFixture f;
        const QByteArray first = testing::pdfOf(1, QStringLiteral("First"));
        const QByteArray second = testing::pdfOf(2, QStringLiteral("Second"));
        f.server.on(QStringLiteral("/a/notes.pdf"), ScriptedReply{.status = 200, .body = first});
        f.server.on(QStringLiteral("/b/notes.pdf"), ScriptedReply{.status = 200, .body = second});

        const Outcome one =
            download(testing::noteOf(901, f.server.url(QStringLiteral("/a/notes.pdf")).toString()));
        const Outcome two =
            download(testing::noteOf(902, f.server.url(QStringLiteral("/b/notes.pdf")).toString()));

        QVERIFY(!one.failure && !two.failure);
        QVERIFY(one.path != two.path);
        // Both files are read after both downloads, so a second download that overwrote the first
        // would show here.
        QCOMPARE(contentOf(one.path), first);
        QCOMPARE(contentOf(two.path), second);
        QCOMPARE(f.server.unexpected(), QStringList());
    }
};

QTEST_MAIN(TestNoteFile)
#include "tst_note_file.moc"
