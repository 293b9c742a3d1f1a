// The lecture page's note and video viewers: a note is fetched only from https or this machine,
// shown only when it is a PDF, and kept under its element's id; the note card's download hands the
// same file to the share sheet; the PDF page's navigation; the video pages' back arrow, and the
// video page that leaves at once.
#include "lecture_fixture.h"

#include "engine/navigation/back_keys.h"
#include "engine/share/share.h"
#include "media/media_face.h"
#include "pages/pdf_page_controls.h"
#include "pages/student/videos/default_player.h"
#include "pages/teacher/lecture/view_pdf.h"
#include "pages/teacher/lecture/view_video.h"
#include "pdf/pdf_face.h"
#include "pdf/pdf_view.h"
#include "sandbox/files.h"
#include "services/note_file.h"
#include "widgets/course/course_tab.h"
#include "widgets/kit_support.h"
#include "widgets/page_number_picker.h"
#include "widgets/teacher/card_tab_widget.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>

using testing::ScriptedReply;

namespace {

// The page count is what varies between calls; the title and the line of text stay the same. The
// page test asks for 10 and then expects "1 / 10".
QByteArray pdfOf(int pages) {
    return sandbox::notePdf(QStringLiteral("Vectors"), {QStringLiteral("A line of the note.")}, pages);
}

// Opens the notes tab first, then polls for the card. Null means no card existed at the last look;
// a card found but still hidden when the wait ran out is returned all the same, so a caller learns
// only that it exists.
CardTabWidget* noteCard(DetailsLecture* page) {
    QTest::mouseClick(page->findChild<CourseTab*>(QStringLiteral("lectureNotesTab")), Qt::LeftButton);
    CardTabWidget* card = nullptr;
    const bool found = QTest::qWaitFor([&] {
        // Looked up afresh on each poll, so the pointer kept is the one from the last look.
        card = page->list()->widget()->findChild<CardTabWidget*>();
        return card && card->isVisibleTo(page);
    });
    Q_UNUSED(found);
    return card;
}

// Where the note of the row is served, or an address of another kind.
QString addressOf(const QString& kind, testing::ScriptedServer& server) {
    // Only this kind leads to the scripted server, which is why the server has to exist before an
    // address can be made and the data rows carry a kind instead of a URL.
    if (kind == u"loopback")
        return server.url(QStringLiteral("files/abc.pdf")).toString();
    // The host is this machine here too, so a refusal must come from the scheme and not from the
    // host.
    if (kind == u"ftp")
        return QStringLiteral("ftp://127.0.0.1/files/abc.pdf");
    if (kind == u"file")
        return QStringLiteral("file:///etc/passwd");
    // Any other word ends here, such as the "elsewhere" of the data rows. The .invalid domain is
    // reserved and never resolves, so no real host can answer.
    return QStringLiteral("http://files.invalid/abc.pdf"); // plain http elsewhere
}

// A player that shows a still picture and counts the times it was let go.
class StillPlayer final : public NetworkVideoPlayer {
public:
    // The picture belongs to its Qt parent, not to the player. The counter is shared with the
    // test, which can still read it after the player is destroyed.
    StillPlayer(QWidget* parent, std::shared_ptr<int> disposed)
        : m_widget(new QWidget(parent))
        , m_disposed(std::move(disposed)) {}
    QWidget* widget() const override { return m_widget; }
    // Ready from the start and never playing, so a test waits for the page around the player and
    // not for any media to load.
    Status status() const override { return Status::Ready; }
    QString errorText() const override { return {}; }
    bool isPlaying() const override { return false; }
    qint64 position() const override { return 0; }
    qint64 duration() const override { return 0; }
    void seek(qint64) override {}
    void play() override {}
    void pause() override {}
    // Counts calls instead of setting a flag: two calls before the test looks would show as 2 and
    // fail the comparison with 1.
    void dispose() override { ++*m_disposed; }

private:
    QWidget* m_widget;
    std::shared_ptr<int> m_disposed;
};

} // namespace

// Each test builds its own LectureFixture, but the note folder, the share backend, the PDF view
// factory and the video player factory outlive a single test. The first three are reset in init()
// and cleanup(); a test that swaps the video factory puts the real one back itself.
class LectureViewers : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    // Runs once before the first init(), so Qt already hands out its test locations when init()
    // deletes the note folder.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // Cleared before each test as well as after it, because a run that was cut short can leave
        // files behind, and the refused rows expect an empty folder.
        QDir(noteFolder()).removeRecursively();
        pdfDocumentViewFactory() = [](const QByteArray& bytes, QWidget* parent) {
            return makePdfDocumentView(bytes, parent);
        };
    }
    void cleanup() {
        QDir(noteFolder()).removeRecursively();
        // The backend set by the share test writes to a list local to that test. Dropping it here,
        // which also happens after a failed check, keeps a later share from writing to a list that
        // is gone.
        engine::setShareBackend({});
    }

    // A tap on a note row: the viewer only for a PDF fetched from this machine or over https, in a
    // file named by the note's id whatever the server calls it; anything else says why.
    void aNoteOpensOnlyASafePdf_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("opens");
        // Tells the two kinds of refusal apart: 0 means the address was turned down before
        // anything was sent, 1 means the file was fetched and its content turned down.
        QTest::addColumn<int>("requests");
        QTest::newRow("a pdf from this machine") << "loopback" << pdfOf(3) << true << 1;
        QTest::newRow("a page that is no pdf")
            << "loopback" << QByteArray("<html>not a note</html>") << false << 1;
        // This row and the two after it carry a good PDF, so only the address can be the reason
        // for the refusal.
        QTest::newRow("ftp") << "ftp" << pdfOf(3) << false << 0;
        QTest::newRow("a local file") << "file" << pdfOf(3) << false << 0;
        QTest::newRow("plain http elsewhere") << "elsewhere" << pdfOf(3) << false << 0;
    }
    void aNoteOpensOnlyASafePdf() {
        QFETCH(QString, address);
        QFETCH(QByteArray, body);
        QFETCH(bool, opens);
        QFETCH(int, requests);
        testing::LectureFixture f;
        // Status and headers are the same for both loopback rows, so the body alone decides
        // whether the viewer opens.
        f.server.on(QStringLiteral("files/abc.pdf"),
                    ScriptedReply{.status = 200, .headers = {}, .body = body});
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        f.loaded(testing::lectureWith({}, {testing::lectureNote(7, addressOf(address, f.server))}));
        CardTabWidget* card = noteCard(page);
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        if (opens) {
            ViewPdf* viewer = nullptr;
            // The assignment is repeated on each poll; the cast gives null until the viewer has
            // become the current page.
            QTRY_VERIFY((viewer = qobject_cast<ViewPdf*>(engine::navigator().currentPage())));
            const QString path = noteFolder() + QStringLiteral("note-7.pdf");
            QCOMPARE(page->pdfPath(), path);
            QVERIFY(viewer->document());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The kept file must match the served bytes exactly, not merely open as a PDF.
            QCOMPARE(file.readAll(), body);
            QVERIFY(!QFile::exists(noteFolder() + QStringLiteral("abc.pdf")));
        } else {
            // The message is awaited first, so the checks below look at the state after the
            // refusal and not at the moment before the tap was handled.
            QTRY_VERIFY(!engine::currentSnackBar().isEmpty());
            QVERIFY(!engine::isBusy());
            QCOMPARE(engine::navigator().currentPage(), page);
            QVERIFY(page->pdfPath().isEmpty());
            // Also holds when the folder was never created.
            QVERIFY(QDir(noteFolder()).isEmpty());
        }
        QCOMPARE(f.server.requestsTo(QStringLiteral("files/abc.pdf")).size(), requests);
        QVERIFY(!engine::isBusy());
    }

    // The note card's download hands the file kept under the note's id to the share sheet, offered
    // under the note's name with no folder in it; a refused address hands nothing.
    void theDownloadSharesTheNoteUnderItsName_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("offered"); // empty: nothing shared
        QTest::newRow("a plain name") << "loopback"
                                      << "Week 1"
                                      << "Week 1.pdf";
        // Both kinds of slash become a dash and the leading dots stay: ../Week 1/2\3 turns into
        // ..-Week 1-2-3, and then .pdf is added.
        QTest::newRow("a name with slashes") << "loopback"
                                             << "../Week 1/2\\3"
                                             << "..-Week 1-2-3.pdf";
        QTest::newRow("ftp") << "ftp"
                             << "Week 1"
                             << "";
    }
    void theDownloadSharesTheNoteUnderItsName() {
        QFETCH(QString, address);
        QFETCH(QString, title);
        QFETCH(QString, offered);
        testing::LectureFixture f;
        QList<engine::ShareRequest> shared;
        engine::setShareBackend([&shared](const engine::ShareRequest& r) { shared << r; });
        f.server.on(QStringLiteral("files/abc.pdf"),
                    ScriptedReply{.status = 200, .headers = {}, .body = pdfOf(2)});
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        models::lecture_details::Note note = testing::lectureNote(9, addressOf(address, f.server));
        // The same text in both languages, so the name expected does not depend on the language
        // the app runs in.
        note.name = testing::bilingual(title, title);
        f.loaded(testing::lectureWith({}, {note}));
        CardTabWidget* card = noteCard(page);
        QVERIFY(card && card->downloadButton());
        QTest::mouseClick(card->downloadButton(), Qt::LeftButton);
        if (offered.isEmpty()) {
            // An empty list proves nothing until the tap has been dealt with, so the message is
            // awaited before the list is checked.
            QTRY_VERIFY(!engine::currentSnackBar().isEmpty());
            QVERIFY(shared.isEmpty());
        } else {
            QTRY_COMPARE(shared.size(), 1);
            QVERIFY(shared.first().file);
            // The title never reaches the disk: the path is made from the id, 9, and only the
            // offered name comes from the title.
            QCOMPARE(shared.first().file->path, noteFolder() + QStringLiteral("note-9.pdf"));
            QCOMPARE(shared.first().file->name, offered);
        }
        QVERIFY(!engine::isBusy());
    }

    // The PDF page's buttons start from the page shown and stop at the ends; the picker shows the
    // number chosen.
    void thePdfPageMovesThroughTheNote_data() {
        QTest::addColumn<QStringList>("taps");
        // Both page columns count from 0, so 9 is the last page of ten.
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("target");
        QTest::newRow("last, then next") << QStringList{"last", "next"} << 9 << 9;
        QTest::newRow("previous on the first page") << QStringList{"previous"} << 0 << 0;
        QTest::newRow("next twice") << QStringList{"next", "next"} << 2 << 2;
        QTest::newRow("last, then first") << QStringList{"last", "first"} << 0 << 0;
        // Choosing 4 shows page index 3 but leaves the target at 0: the target follows the
        // buttons, not the picker.
        QTest::newRow("the picker's 4") << QStringList{"pick 4"} << 3 << 0;
    }
    void thePdfPageMovesThroughTheNote() {
        QFETCH(QStringList, taps);
        QFETCH(int, current);
        QFETCH(int, target);
        testing::LectureFixture f;
        const QString path = folder.filePath(QStringLiteral("ten.pdf"));
        {
            // The inner block closes the file, and so flushes it, before the viewer reads it.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(pdfOf(10));
        }
        engine::detach(nullptr, ViewPdf::open(testing::lectureNote(7), path));
        ViewPdf* viewer = nullptr;
        // Being the current page is not enough: the indicator is read next, and its total needs
        // the page count of the loaded note.
        QTRY_VERIFY((viewer = qobject_cast<ViewPdf*>(engine::navigator().currentPage())) &&
                    viewer->pageCount() == 10);
        QCOMPARE(viewer->controls()->indicator()->text(), QStringLiteral("1 / 10"));
        for (const QString& tap : taps) {
            if (tap.startsWith(u"pick")) {
                QTest::mouseClick(viewer->controls()->indicator(), Qt::LeftButton);
                QVERIFY(viewer->controls()->picker()->isVisible());
                // "pick 4" is split at the space and gives 4, a number counted from 1. The tap
                // only proves that the picker appears; the choice itself is passed straight to the
                // viewer.
                viewer->choose(tap.section(u' ', 1).toInt());
            } else {
                // Any word other than the first three presses the last button, so a new kind of
                // tap needs a branch of its own.
                IconButton* button = tap == u"first"      ? viewer->controls()->firstButton()
                                     : tap == u"previous" ? viewer->controls()->previousButton()
                                     : tap == u"next"     ? viewer->controls()->nextButton()
                                                          : viewer->controls()->lastButton();
                QTest::mouseClick(button, Qt::LeftButton);
            }
            // The document counts pages from 1 and the viewer from 0. Waiting for them to agree
            // after each tap matters because the next button starts from the page shown: in "next
            // twice" the document must reach 2 before the second tap can lead to index 2.
            QTRY_COMPARE(viewer->document()->currentPage(), viewer->currentPage() + 1);
        }
        QTRY_COMPARE(viewer->currentPage(), current);
        QCOMPARE(viewer->targetPage(), target);
        QCOMPARE(viewer->controls()->indicator()->text(), QStringLiteral("%1 / 10").arg(current + 1));
    }

    // The lecture's video and the help video both show the note viewer's app bar: its back arrow,
    // which the back keys click, leaves the page and lets go of the player; the title is centred.
    void theVideoViewersHaveTheNoteViewersBackArrow_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("title");
        QTest::newRow("a video of the lecture page") << "lecture"
                                                     << "Video 5";
        QTest::newRow("a help video") << "help"
                                      << "Help";
    }
    void theVideoViewersHaveTheNoteViewersBackArrow() {
        QFETCH(QString, opener);
        QFETCH(QString, title);
        testing::LectureFixture f;
        // The factory is replaced through the reference it returns, so the real one is copied
        // first and put back at the end.
        const NetworkVideoPlayerFactory real = networkVideoPlayerFactory();
        auto disposed = std::make_shared<int>(0);
        networkVideoPlayerFactory() = [disposed](const QUrl&, qint64, QWidget* parent) {
            return std::make_unique<StillPlayer>(parent, disposed);
        };
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        // Taken with the lecture page open and before the video page, so coming back to this depth
        // means that the video page alone was left.
        const int depth = engine::navigator().depth();
        if (opener == u"lecture") {
            f.loaded(testing::lectureWith({testing::videoOf(5)}));
            CardTabWidget* card = nullptr;
            QTRY_VERIFY((card = page->list()->widget()->findChild<CardTabWidget*>()) && card->isVisible());
            QTest::mouseClick(card, Qt::LeftButton);
        } else {
            engine::detach(nullptr,
                           ViewVideo::open(QStringLiteral("https://files.example/help.mp4"), title, false));
        }
        DefaultPlayer* player = nullptr;
        QTRY_VERIFY((player = qobject_cast<DefaultPlayer*>(engine::navigator().currentPage())));
        // The page can be current before it has made its player, so the player is awaited
        // separately.
        QTRY_VERIFY(player->player());
        QVERIFY(player->backButton());
        QTRY_VERIFY(player->backButton()->isVisible());
        QCOMPARE(player->backButton()->accessibleName(), QStringLiteral("Back"));
        // The back keys must find this very button, so that key and tap take the same way out.
        QCOMPARE(engine::backControlOf(player), player->backButton());
        auto* shownTitle = player->findChild<QLabel*>(QStringLiteral("videoTitle"));
        QVERIFY(shownTitle && shownTitle->isVisible());
        QCOMPARE(shownTitle->text(), title);
        // The two widgets can have different parents, so both top edges are mapped to the page
        // before they are compared.
        QVERIFY(player->backButton()->mapTo(player, QPoint(0, 0)).y() <
                player->player()->widget()->mapTo(player, QPoint(0, 0)).y());

        QTest::mouseClick(player->backButton(), Qt::LeftButton);
        QTRY_COMPARE(engine::navigator().depth(), depth);
        QCOMPARE(engine::navigator().currentPage(), page);
        // Polled as well, because the player may be let go only after the page has left the stack.
        QTRY_COMPARE(*disposed, 1);
        networkVideoPlayerFactory() = real;
    }

    // The video page asked to leave as it opens makes no player and leaves at once.
    void theVideoPageLeavesAtOnceWhenAsked() {
        testing::LectureFixture f;
        const NetworkVideoPlayerFactory real = networkVideoPlayerFactory();
        // Counts requests for a player, so the check at the end shows that none was even asked
        // for.
        int made = 0;
        networkVideoPlayerFactory() = [&made](const QUrl&, qint64,
                                              QWidget*) -> std::unique_ptr<NetworkVideoPlayer> {
            ++made;
            return nullptr;
        };
        // Has to be set before the page opens, since it is read on the way in.
        exitVideoRequested = true;
        const int depth = engine::navigator().depth();
        engine::detach(nullptr, ViewVideo::open(QStringLiteral("https://files.example/help.mp4"),
                                                QStringLiteral("Help"), false));
        QTRY_COMPARE(engine::navigator().depth(), depth);
        // The request is used up by the page that obeys it; left set, it would also close the next
        // video page.
        QVERIFY(!exitVideoRequested);
        QCOMPARE(made, 0);
        networkVideoPlayerFactory() = real;
    }
};

QTEST_MAIN(LectureViewers)
#include "tst_lecture_viewers.moc"
