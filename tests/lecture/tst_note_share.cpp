// Sharing a note: a bought note that may be shared is downloaded and offered in the share sheet,
// which saves a copy or opens it; only a copy saved or a file opened reports the share. A failed
// download says why and reports nothing; a note not bought downloads nothing. The sheet hands only
// a PDF of the application's cache to the desktop.
#include "lecture_fixture.h"

#include "services/note_file.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/note_widget.h"
#include "widgets/share_sheet.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using testing::click;
using testing::LectureFixture;
using testing::ScriptedReply;
namespace lecture = testing::lecture;

namespace {

// Every case that needs a valid file uses these bytes: the server sends them as the download, the
// saved copy is compared with them byte for byte, and the desktop cases write them to disk.
const QByteArray pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

// Gives null both when no overlay is open and when the open page holds no T, so a test can poll it
// until the sheet appears. The page owns the widget, so the pointer must not be used once the
// overlay has closed.
template <class T> T* onTop() {
    QWidget* top = engine::navigator().isOverlayOpen() ? engine::navigator().currentPage() : nullptr;
    return top ? top->findChild<T*>() : nullptr;
}

// Takes the files the desktop would open.
class FileRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by its name through the meta-object system, so it must stay
    // a slot named "open" taking one QUrl; renaming it means changing the string passed to
    // setUrlHandler as well.
    void open(const QUrl& url) { opened.append(url); }
};

// The lecture fixture with the note's file and its report scripted, a folder for saved copies and a
// recorder in place of the desktop's file handler.
class ShareFixture : public LectureFixture {
public:
    ShareFixture() {
        server.on(QStringLiteral("files/31.pdf"),
                  ScriptedReply::text(200, pdf).withHeader("Content-Type", "application/pdf"));
        scriptReport(QStringLiteral("note/note_actions"), true);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
        // Stands in for the file dialog, which would otherwise block the test. The answer is read
        // when the question is asked, so a test sets it after building the fixture and before
        // clicking Save. An empty answer means the user cancelled.
        savePathAsker() = [this](QWidget*, const QString& suggestion) {
            suggested = suggestion;
            return answer;
        };
    }
    // Both hooks outlive the fixture while pointing into it, one at the recorder and one through
    // the captured this, so they are taken down before the members are destroyed.
    ~ShareFixture() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        savePathAsker() = {};
    }

    // The id stays 31 whatever file is named, so a report can be matched to it. Passing 0 for
    // purchased makes a note that is not bought.
    models::lecture_details::Note note(std::optional<qint64> purchased = 1,
                                       const QString& file = "files/31.pdf") {
        models::lecture_details::Note n = lecture::note(31, purchased, 0, 1);
        n.url = server.url(file).toString();
        return n;
    }
    // The note ids of the share reports the server received.
    QList<qint64> reports() const {
        // The ids come in the order the server received the requests, and repeats are kept, so a
        // report sent twice shows up as two entries.
        QList<qint64> ids;
        for (const testing::RecordedRequest& r : server.requestsTo(QStringLiteral("note/note_actions"))) {
            const QJsonObject body = bodyOf(r);
            // Anything but a share report stands out as -1.
            ids << (body.value(QStringLiteral("action")).toString() == u"shared"
                        ? body.value(QStringLiteral("note_id")).toInteger()
                        : -1);
        }
        return ids;
    }
    // A report sent after the step under test: one the step sent would have gone before it.
    QList<qint64> reportsAfterAMarker() {
        // That nothing was sent cannot be waited for, so a known report for note 999 is sent and
        // awaited, and then the whole list is read. A step that reported gives 31, 999; a silent
        // one gives 999 alone.
        auto marker = course->noteSharePrintApi(999);
        testing::await(std::move(marker));
        return reports();
    }

    FileRecorder desktop;
    // A fresh folder for each fixture, deleted with it, so a copy saved by one row cannot satisfy
    // the next.
    QTemporaryDir saved;
    QString answer;
    QString suggested;
};

} // namespace

class TestNoteShare : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well as each plain test, so the globals start the
    // same whatever ran before.
    void init() {
        isLargeScreen = false;
        sessionToken = QStringLiteral("tok-1");
    }

    void aSharedNoteIsReportedOnlyOnceSavedOrOpened_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("reported");
        QTest::newRow("Save a copy") << "save" << true;
        QTest::newRow("Save a copy, cancelled") << "cancel" << false;
        QTest::newRow("Save a copy, not written") << "unwritable" << false;
        QTest::newRow("Open") << "open" << true;
        QTest::newRow("sheet dismissed") << "dismiss" << false;
    }
    // Goes through the real button, then takes one way out of the sheet per row. Every way must
    // close the sheet, but a report may follow just two of them.
    void aSharedNoteIsReportedOnlyOnceSavedOrOpened() {
        QFETCH(QString, step);
        QFETCH(bool, reported);
        ShareFixture f;
        NoteWidget row(f.note(), false, {}, f.board.get());
        row.show();
        QVERIFY(row.shareButton());
        click(row.shareButton());
        // The sheet appears after the download has been answered, which needs the event loop, so
        // the test polls here instead of checking once.
        QTRY_VERIFY(onTop<ShareSheet>());
        QVERIFY(!engine::isBusy());
        ShareSheet* sheet = onTop<ShareSheet>();
        QVERIFY(!sheet->copyButton() && !sheet->mailButton());
        QCOMPARE(sheet->saveButton()->accessibleName(), QStringLiteral("Save a copy"));
        QCOMPARE(sheet->openButton()->accessibleName(), QStringLiteral("Open"));
        // Downloading the note and showing the sheet must not count as sharing; this is checked
        // before any button of the sheet is pressed.
        QCOMPARE(f.reports(), QList<qint64>{});

        const QString target = f.saved.filePath(QStringLiteral("copy.pdf"));
        if (step == u"save" || step == u"cancel" || step == u"unwritable") {
            // The folder "missing" is not created, so writing there fails although a path was
            // chosen. That separates a failed write from a cancelled question, whose path is
            // empty.
            f.answer = step == u"save"     ? target
                       : step == u"cancel" ? QString()
                                           : f.saved.filePath(QStringLiteral("missing/copy.pdf"));
            click(sheet->saveButton());
            // Just the end of the path is compared, since the folder before it depends on the
            // machine.
            QVERIFY(f.suggested.endsWith(QStringLiteral("/Lecture notes.pdf")));
        } else if (step == u"open") {
            click(sheet->openButton());
        } else {
            // The click has to land beside the sheet to dismiss it, so it goes to the middle of
            // the page's width, 5 pixels below its top edge.
            QWidget* barrier = engine::navigator().currentPage();
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(barrier->width() / 2, 5));
        }
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());

        if (step == u"save") {
            QFile copy(target);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), pdf);
            QCOMPARE(engine::currentSnackBar(), QStringLiteral("The file was saved"));
        }
        if (step == u"unwritable")
            QCOMPARE(engine::currentSnackBar(), QStringLiteral("The file could not be saved"));
        QCOMPARE(f.desktop.opened.size(), step == u"open" ? 1 : 0);
        if (step == u"open") {
            // The folder is resolved to its canonical path before comparing, because a symbolic
            // link on the way to it would make the two prefixes differ.
            const QString opened = f.desktop.opened.first().toLocalFile();
            QVERIFY(opened.startsWith(QDir(noteFolder()).canonicalPath()));
        }
        // Waits for the expected report first, so that the marker sent next is sure to come after
        // it in the list.
        if (reported)
            QTRY_COMPARE(f.reports(), QList<qint64>{31});
        // Comparing the complete list also catches a doubled report, which would read 31, 31, 999.
        QCOMPARE(f.reportsAfterAMarker(), reported ? (QList<qint64>{31, 999}) : (QList<qint64>{999}));
        QVERIFY(f.server.unexpected().isEmpty());
    }

    void aFailedDownloadSaysWhyAndReportsNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("not found") << 404 << QByteArray("gone") << "The note was not found";
        QTest::newRow("not a PDF") << 200 << QByteArray("<html>login</html>")
                                   << "The note's file is not a PDF";
    }
    void aFailedDownloadSaysWhyAndReportsNothing() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ShareFixture f;
        // A second address is scripted, leaving the fixture's good reply for files/31.pdf as it
        // is. The second row answers with status 200, so there the content alone has to cause the
        // refusal.
        f.server.on(QStringLiteral("files/32.pdf"), ScriptedReply::text(status, body));
        NoteWidget row(f.note(1, QStringLiteral("files/32.pdf")), false, {}, f.board.get());
        testing::await(row.shareTap());
        // One request shows that the download was really tried, and that a failure is not followed
        // by another attempt.
        QCOMPARE(f.server.requestsTo(QStringLiteral("files/32.pdf")).size(), 1);
        QVERIFY(!engine::isBusy());
        QVERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(engine::currentSnackBar(), message);
        QCOMPARE(f.reportsAfterAMarker(), QList<qint64>{999});
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // The button exists even for a note that is not bought, so the tap itself must stop. The
    // server's whole request list is checked, which covers the download and the report together.
    void aNoteNotBoughtSendsNothing() {
        ShareFixture f;
        NoteWidget row(f.note(0), false, {}, f.board.get());
        QVERIFY(row.shareButton());
        testing::await(row.shareTap());
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(!engine::isBusy());
        QVERIFY(!engine::navigator().isOverlayOpen());
    }

    // Each refused row breaks one condition: the content, the folder, the real location behind a
    // link, or the file's existence.
    void onlyAPdfOfTheCacheGoesToTheDesktop_data() {
        QTest::addColumn<QString>("place"); // cache, outside, link
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a PDF of the cache") << "cache" << pdf << true;
        QTest::newRow("not a PDF") << "cache" << QByteArray("#!/bin/sh\necho hi\n") << false;
        QTest::newRow("a PDF elsewhere") << "outside" << pdf << false;
        QTest::newRow("a link out of the cache") << "link" << pdf << false;
        QTest::newRow("no file") << "none" << QByteArray() << false;
    }
    // Checks the rule twice, first by asking isOpenablePdf directly and then by pressing Open in a
    // sheet, so the button cannot skip the rule unnoticed.
    void onlyAPdfOfTheCacheGoesToTheDesktop() {
        QFETCH(QString, place);
        QFETCH(QByteArray, content);
        QFETCH(bool, opens);
        ShareFixture f;
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // QTemporaryDir does not create missing parent folders, so the cache folder must exist
        // first.
        QVERIFY(QDir().mkpath(cache));
        QTemporaryDir inCache(cache + QStringLiteral("/share-XXXXXX"));
        const QString outside = f.saved.filePath(QStringLiteral("outside.pdf"));
        const QString path = place == u"outside" ? outside : inCache.filePath(QStringLiteral("file.pdf"));
        // For a link the content goes to the outside file and the cache path merely points at it.
        // The path then looks as if it lies in the cache, and just resolving it shows otherwise.
        // The inner scope closes the file, which flushes the bytes before they are checked.
        if (place != u"none") {
            QFile file(place == u"link" ? outside : path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        if (place == u"link")
            QVERIFY(QFile::link(outside, path));
        QCOMPARE(ShareSheet::isOpenablePdf(path), opens);

        int handedOn = 0;
        engine::ShareRequest request;
        request.file = engine::SharedFile{path, QStringLiteral("file.pdf")};
        // Counts calls instead of setting a flag, so a second call for one opening would fail the
        // test.
        request.handedOn = [&handedOn] { ++handedOn; };
        engine::share(request);
        QTRY_VERIFY(onTop<ShareSheet>());
        click(onTop<ShareSheet>()->openButton());
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(f.desktop.opened.size(), opens ? 1 : 0);
        QCOMPARE(handedOn, opens ? 1 : 0);
        QCOMPARE(engine::currentSnackBar(),
                 opens ? QString() : QStringLiteral("The file could not be opened"));
    }

    // Separators and control characters become underscores, and a name starting with a dot gets
    // "note" in front. So "../../etc/notes.pdf" turns into ".._.._etc_notes.pdf" and then
    // "note.._.._etc_notes.pdf", a single file name that cannot leave the documents folder.
    void aSavedCopyIsOfferedUnderASafeName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("offered");
        QTest::newRow("plain") << "Lecture notes.pdf"
                               << "Lecture notes.pdf";
        QTest::newRow("Arabic") << "ملاحظات المحاضرة.pdf"
                                << "ملاحظات المحاضرة.pdf";
        QTest::newRow("with folders") << "../../etc/notes.pdf"
                                      << "note.._.._etc_notes.pdf";
        QTest::newRow("a control character") << "a\nb.pdf"
                                             << "a_b.pdf";
        QTest::newRow("only an extension") << ".pdf"
                                           << "note.pdf";
    }
    void aSavedCopyIsOfferedUnderASafeName() {
        QFETCH(QString, name);
        QFETCH(QString, offered);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(ShareSheet::suggestedSavePath(name), documents + u'/' + offered);
    }
};

QTEST_MAIN(TestNoteShare)
#include "tst_note_share.moc"
