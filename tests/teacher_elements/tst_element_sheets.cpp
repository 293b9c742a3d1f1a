/*
 * Drives the teacher's add and edit element sheets with real clicks, then checks what they show,
 * which message a save gives and what it queues or sends. A sheet test opens its sheet through
 * kitPages(), with the file to be picked prepared in the fixture's answer before a tile is tapped,
 * and then presses Save. The outcome is read from state shared with the sheets: the element
 * manager's values, uploadList and uploadViewList, uploadTooLargePending, the snack bar and the
 * navigator. Files and server replies arrive on later turns of the event loop, so checks on them
 * have to wait. Two more tests cover the program's file dialog and the extension rule without a
 * sheet.
 */
#include "element_fixture.h"

#include "widgets/cards/teacher_item_settings_request.h"
#include "widgets/file_pick_dialog.h"
#include "widgets/teacher/attach_bottom_sheet.h"
#include "widgets/teacher/element_sheet_parts.h"
#include "widgets/teacher/setting_bottom_sheet.h"
#include "widgets/teacher/setting_widget.h"
#include "widgets/teacher/update_file_bottom_sheet.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testing;

namespace {

// The current page is asked for again on each poll, because the sheet's page may come up after the
// call. A sheet that doesn't appear within qWaitFor's default time gives null, which a test can
// catch with QVERIFY.
template <class Sheet> Sheet* shownSheet() {
    Sheet* sheet = nullptr;
    const bool found = QTest::qWaitFor([&] {
        QWidget* top = engine::navigator().currentPage();
        sheet = top ? top->findChild<Sheet*>() : nullptr;
        return sheet != nullptr;
    });
    // A timeout needs no branch of its own: the last poll has then left sheet null, and that is
    // what the caller gets.
    Q_UNUSED(found);
    QTest::qWait(1); // the file area is built on the next turn
    return sheet;
}

// Lecture 40, the default, is the class id that the expected queue entries and the live request's
// class_id carry.
AttachBottomSheet* openAdd(int kind, qint64 lecture = 40) {
    kitPages().attachElementSheet(kind, lecture);
    return shownSheet<AttachBottomSheet>();
}

// The lecture is fixed at 40, as for openAdd. The tests pass 71, 72 or 73 as the element, which is
// 70 plus the kind.
updateFileBottomSheet* openEdit(int kind, qint64 element) {
    kitPages().updateElementSheet(kind, 40, element);
    return shownSheet<updateFileBottomSheet>();
}

// Searches all descendants and gives null when the sheet has no such part, so a null result also
// serves as a check for absence. Hidden widgets are found too; visibility has to be asked
// separately.
QWidget* named(QWidget* sheet, const char* name) {
    return sheet->findChild<QWidget*>(QString::fromLatin1(name));
}

void tap(QWidget* widget) {
    // A failed QVERIFY here marks the test as failed but returns from tap alone, so the calling
    // test runs on.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

struct Picked {
    // Tells a cancelled dialog from one still open: after a cancel done is true and file is empty,
    // before an answer done is false.
    bool done = false;
    std::optional<PickedFile> file;
};

// The result is shared by value with the coroutine, so it outlives a test that returns early on a
// failed check.
[[nodiscard]] QCoro::Task<> pickInto(PickKind kind, std::shared_ptr<Picked> into) {
    auto picking = pickWithFileDialog(kind);
    into->file = co_await picking;
    // Set after file, so whoever sees done may read the answer.
    into->done = true;
}

// Asks about any overlay, not about a particular sheet, so it serves the add and the edit tests
// alike.
bool sheetOpen() {
    return engine::navigator().isOverlayOpen();
}

// What a queued entry holds, in one line.
QString entryText(const models::UploadFileModel& e) {
    // A missing optional prints as "-" and a missing class as -1. The id is cut down to "id",
    // since a new element's number isn't known beforehand; tests that know it compare it
    // separately. A shared note at the limit reads
    // "create|id|40|Forces|Forces|note|1|note|104857600".
    return QStringList{e.funType.value_or("-"),
                       e.id ? QStringLiteral("id") : QStringLiteral("-"),
                       QString::number(e.classId.value_or(-1)),
                       e.nameEn.value_or("-"),
                       e.nameAr.value_or("-"),
                       e.fileNameToSend.value_or("-"),
                       e.canShare.value_or("-"),
                       e.type.value_or("-"),
                       QString::number(e.size)}
        .join(u'|');
}

} // namespace

// QTest runs a slot once for each row of the table its _data twin fills, with init and cleanup
// around each row, so each row starts from a newly built fixture.
class TestElementSheets : public QObject {
    Q_OBJECT

    std::unique_ptr<ElementFixture> f;

    // Chooses `path` through the tile or box named `source` of the open sheet.
    void choose(QWidget* sheet, const char* source, const QString& path, qint64 size) {
        // Has to be in place before the tap, since the tap starts the pick that takes this answer.
        f->answer = PickedFile{path, size};
        tap(named(sheet, source));
        // The pick is answered on a later turn, so the chosen file's tile can't be expected right
        // after the tap.
        QTRY_VERIFY(named(sheet, "chosenFile"));
    }

private slots:
    void init() { f = std::make_unique<ElementFixture>(); }
    void cleanup() { f.reset(); }

    // The lecture page's chooser opens the add sheet of its lecture, and an element's Edit entry its
    // edit sheet, both on the element manager of the page's route.
    void theLecturePageOpensTheSheets() {
        DetailsLecture* page = f->openLecture();
        QVERIFY(page);
        // Note 72 is the element that the settings request further down names, and its name is
        // what the edit sheet is expected to show.
        f->loaded(lectureWith({videoOf(71)}, {ElementFixture::noteOf(72, 1)}));
        QTRY_VERIFY(page->addButton()->isVisible());
        tap(page->addButton());
        QWidget* chooseNote = nullptr;
        // The chooser opens after the tap returns, so both the page and the button are looked up
        // again on each try. The inner parentheses keep the assignment as the value tested.
        QTRY_VERIFY((chooseNote = named(engine::navigator().currentPage(), "chooseNote")));
        tap(chooseNote);
        AttachBottomSheet* add = shownSheet<AttachBottomSheet>();
        QVERIFY(add);
        QVERIFY(add->canShare()); // a note's sheet
        // Left behind on purpose: the edit sheet opened next has to show "Note 72", not this text.
        add->englishName()->insert(QStringLiteral("Typed"));
        engine::navigator().back();

        // Names note 72 by its id, its type text and the lecture 40. typeFile is 2, the number the
        // tables below use for a note.
        TeacherItemSettingsRequest request;
        request.visible = true;
        request.id = 72;
        request.type = QStringLiteral("Note");
        request.classid = 40;
        request.typeFile = 2;
        kitPages().teacherItemSettings(request);
        SettingBottomSheet* settings = nullptr;
        QTRY_VERIFY((settings = engine::navigator().currentPage()->findChild<SettingBottomSheet*>()));
        tap(settings->editEntry());
        updateFileBottomSheet* edit = shownSheet<updateFileBottomSheet>();
        QVERIFY(edit);
        QCOMPARE(edit->englishName()->text(), QStringLiteral("Note 72"));
        QVERIFY(edit->canShare()->isChecked());
        QCOMPARE(engine::navigator().depth(), 3); // the lecture page under the sheet, over home
    }

    void addSheetShowsWhatItsKindNeeds_data() {
        // Kinds are 1 for a video, 2 for a note and 3 for another file. Where tiles is true the
        // sheet offers three tiles, otherwise the single upload box.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("tiles");
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("share");
        QTest::addColumn<QString>("englishLabel");
        QTest::addColumn<QString>("hints");
        QTest::newRow("video") << 1 << "Video" << true << true << false << "Name Video"
                               << "Max Size 2 Gb MOV.MP4.MPEG.MPG.AVI";
        QTest::newRow("note") << 2 << "Notes" << false << false << true << "Name Note"
                              << "Max Size 100 Mb PDF";
        QTest::newRow("other file") << 3 << "Other File" << true << false << false << "Name File"
                                    << "Max Size 2 Gb (jpg,png,zip,doc,xls,xlsx,ppt,pptx,docx,jpeg,bmp,gif)";
    }
    void addSheetShowsWhatItsKindNeeds() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, tiles);
        QFETCH(bool, live);
        QFETCH(bool, share);
        QFETCH(QString, englishLabel);
        QFETCH(QString, hints);
        AttachBottomSheet* sheet = openAdd(kind);
        QVERIFY(sheet);
        QCOMPARE(qobject_cast<QLabel*>(named(sheet, "elementSheetTitle"))->text(), title);
        // Comparing presence with the column makes the note's row prove that the tiles are absent,
        // not just skip them.
        for (const char* tile : {"otherFilesTile", "galleryTile", "linkTile"})
            QCOMPARE(named(sheet, tile) != nullptr, tiles);
        QCOMPARE(named(sheet, "uploadBox") != nullptr, !tiles);
        if (tiles) {
            QCOMPARE(named(sheet, "otherFilesTile")->accessibleName(), QStringLiteral("Other Files"));
            QCOMPARE(named(sheet, "galleryTile")->accessibleName(), QStringLiteral("Gallery"));
            QVERIFY(!named(sheet, "linkTile")->isEnabled()); // "Link" chooses nothing
        }
        // These accessors give null for a kind without the control, so the other tests use
        // liveSwitch() on a video's sheet and canShare() on a note's.
        QCOMPARE(sheet->liveSwitch() != nullptr, live);
        QCOMPARE(sheet->canShare() != nullptr, share);
        QCOMPARE(sheet->englishName()->accessibleName(), englishLabel);
        QCOMPARE(sheet->arabicName()->layoutDirection(), Qt::RightToLeft);
        // The table holds both labels joined by a space: "Max Size 2 Gb" and
        // "MOV.MP4.MPEG.MPG.AVI" make one text.
        QCOMPARE(qobject_cast<QLabel*>(named(sheet, "sizeHint"))->text() + u' ' +
                     qobject_cast<QLabel*>(named(sheet, "extensionHint"))->text(),
                 hints);
        QVERIFY(sheet->saveButton()->isVisible());
        // The start button exists in each kind's sheet but is hidden at first. liveStart shows it
        // taking Save's place once the live switch is on.
        QVERIFY(!sheet->startButton()->isVisible());
    }

    // Opening either sheet leaves nothing of another element in the shared manager.
    void everySheetOpensClean_data() {
        // For an add row the names and the file name are empty. For an edit row they are those of
        // the element's record, and checked is the note's share mark.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("checked");
        QTest::newRow("add video") << false << 1 << ""
                                   << ""
                                   << "" << false;
        QTest::newRow("add note") << false << 2 << ""
                                  << ""
                                  << "" << false;
        QTest::newRow("edit video: both names of the record") << true << 1 << "Video 71"
                                                              << "فيديو 71"
                                                              << "v.mp4" << false;
        QTest::newRow("edit note") << true << 2 << "Note 72"
                                   << "ملاحظة 72"
                                   << "summary.pdf" << true;
        QTest::newRow("edit other file") << true << 3 << "Slides"
                                         << "الشرائح"
                                         << "slides.pptx" << false;
    }
    void everySheetOpensClean() {
        QFETCH(bool, edit);
        QFETCH(int, kind);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        QFETCH(QString, fileName);
        QFETCH(bool, checked);
        auto elements = f->elements();
        // Leftovers of another element. Each differs from what a fresh add sheet should hold, so a
        // value that opening fails to reset shows up below.
        elements->elementNameEnController = QStringLiteral("left");
        elements->elementNameArController = QStringLiteral("متروك");
        elements->filePath = QStringLiteral("/tmp/old.mp4");
        elements->fileName = QStringLiteral("old.mp4");
        elements->fileSize = 123;
        elements->attach = true;
        elements->isChecked = true;
        elements->liveMode = true;
        elements->confirmLive = true;
        // 70 + kind gives element 71 for the video, 72 for the note and 73 for the other file. The
        // cast gives both branches the common type QWidget*.
        QWidget* sheet = edit ? static_cast<QWidget*>(openEdit(kind, 70 + kind)) : openAdd(kind);
        QVERIFY(sheet);
        QCOMPARE(elements->elementNameEnController.value(), english);
        QCOMPARE(elements->elementNameArController.value(), arabic);
        QCOMPARE(elements->fileName.value(), fileName);
        // Holds for an edit too: the record brings a file name such as "v.mp4" but no local path
        // and no size, since no file has been picked yet.
        QCOMPARE(elements->filePath.value(), QString());
        QCOMPARE(elements->fileSize, qint64(0));
        // An edit opens with its element's file counted as attached, an add sheet with none.
        QCOMPARE(elements->attach.value(), edit);
        QCOMPARE(elements->isChecked.value(), checked);
        QVERIFY(!elements->liveMode.value());
        QVERIFY(!elements->confirmLive.value());
        QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("englishName"))->text(), english);
        // On an edit the existing file stands where the tiles would be, and tapping it removes it,
        // hence "Remove v.mp4" as its name.
        QCOMPARE(named(sheet, "chosenFile") != nullptr, edit);
        if (edit)
            QCOMPARE(named(sheet, "chosenFile")->accessibleName(), QStringLiteral("Remove ") + fileName);
    }

    void addSave_data() {
        // message is the snack bar's text and closes tells whether the sheet goes. A missing name
        // or file leaves the sheet open; a refused file closes it as well as an accepted one does.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("source"); // the tile or box used, empty: no file
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("share");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("queued"); // empty: nothing
        QTest::newRow("no name") << 1 << ""
                                 << ""
                                 << "galleryTile"
                                 << "a.mp4" << qint64(10) << false << "The Name Video field is required"
                                 << false << "";
        // The expected text ends in a space, and the comparison is exact.
        QTest::newRow("no file") << 2 << "Forces"
                                 << ""
                                 << ""
                                 << "" << qint64(0) << false << "note is required " << false << "";
        QTest::newRow("wrong extension")
            << 2 << "Forces"
            << ""
            << "uploadBox"
            << "forces.docx" << qint64(10) << false << "Extention must be pdf" << true << "";
        // 100 * 1024 * 1024 is 104857600, so 104857601 is the smallest size refused.
        QTest::newRow("note a byte too large") << 2 << "Forces"
                                               << ""
                                               << "uploadBox"
                                               << "forces.pdf" << qint64(104857601) << false
                                               << "Note size should be less than 100Mb" << true << "";
        // The limit itself passes, and "Forces.PDF" passes the pdf test in capitals. With no
        // Arabic name the English one is queued for both.
        QTest::newRow("note at the limit, shared, English only")
            << 2 << "Forces"
            << ""
            << "uploadBox"
            << "Forces.PDF" << qint64(104857600) << true << "" << true
            << "create|id|40|Forces|Forces|note|1|note|104857600";
        // 2147483648 is 2 * 1024 * 1024 * 1024, one more than a signed 32-bit integer holds, so
        // the size has to stay 64-bit all the way into the queue. Here the Arabic name stands in
        // for the English one.
        QTest::newRow("video from the gallery, Arabic only")
            << 1 << ""
            << "القوى"
            << "galleryTile"
            << "clip.MOV" << qint64(2147483648LL) << false << "" << true
            << "create|id|40|القوى|القوى|video|0|video|2147483648";
        QTest::newRow("video a byte too large") << 1 << "Forces"
                                                << ""
                                                << "galleryTile"
                                                << "clip.mp4" << qint64(2147483649LL) << false
                                                << "Video size should be less than 2Gb" << true << "";
        // The counterpart of the next row: the same file, names and size, accepted because it
        // comes through the gallery tile.
        QTest::newRow("other file from the gallery is queued")
            << 3 << "Slides"
            << "الشرائح"
            << "galleryTile"
            << "slides.ppt" << qint64(2048) << false << "" << true
            << "create|id|40|Slides|الشرائح|file|0|file|2048";
        // Nothing is queued and no message is shown, yet the sheet closes. The refusal is passed
        // on through uploadTooLargePending.
        QTest::newRow("other file through Other Files is refused")
            << 3 << "Slides"
            << "الشرائح"
            << "otherFilesTile"
            << "slides.ppt" << qint64(2048) << false << "" << true << "";
        // The extension is tested before the tile matters: the sheet shows its own message, and
        // uploadTooLargePending stays false.
        QTest::newRow("video through Other Files, not a video")
            << 1 << "Forces"
            << ""
            << "otherFilesTile"
            << "notes.txt" << qint64(5) << false << "Extention must be MOV.MP4.MPEG.MPG.AVI" << true << "";
    }
    void addSave() {
        QFETCH(int, kind);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        QFETCH(QString, source);
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFETCH(bool, share);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        QFETCH(QString, queued);
        AttachBottomSheet* sheet = openAdd(kind);
        QVERIFY(sheet);
        QTest::keyClicks(sheet->englishName(), english);
        // Inserted as a whole, because QTest::keyClicks reduces each character to Latin-1 and
        // would lose Arabic letters.
        sheet->arabicName()->insert(arabic);
        if (share)
            tap(sheet->canShare());
        // A row without a source saves with no file chosen.
        if (!source.isEmpty())
            choose(sheet, source.toLatin1().constData(), f->fileOf(file, size), size);
        tap(sheet->saveButton());
        QCOMPARE(engine::currentSnackBar(), message);
        QCOMPARE(sheetOpen(), !closes);
        // Only a file of "Other Files" that passed its tests raises the lecture page's refusal.
        QCOMPARE(uploadTooLargePending, source == u"otherFilesTile" && message.isEmpty() && closes);
        QCOMPARE(uploadList.size(), queued.isEmpty() ? 0 : 1);
        // The two lists are kept in step, one entry in each for an upload; the shared id checked
        // below ties them together.
        QCOMPARE(uploadViewList.size(), uploadList.size());
        if (!queued.isEmpty()) {
            QCOMPARE(entryText(uploadViewList.first()), queued);
            QCOMPARE(uploadList.first().id, uploadViewList.first().id);
            QCOMPARE(uploadList.first().path, std::optional(f->folder.filePath(file)));
            // The number given to a new element can't be foreseen, so only its range is checked:
            // at most seven digits, not negative.
            const qint64 id = uploadList.first().id->toLongLong();
            QVERIFY(id >= 0 && id <= 9999999);
        }
    }

    // A second Save queues nothing; a file that cannot be read stops Save with a message, and the
    // next Save goes on once the file is back.
    void saveLatch() {
        AttachBottomSheet* sheet = openAdd(2);
        QTest::keyClicks(sheet->englishName(), QStringLiteral("Forces"));
        const QString path = f->fileOf(QStringLiteral("forces.pdf"), 100);
        choose(sheet, "uploadBox", path, 100);
        // Removed after it was chosen, so the failure comes from Save's own reading and not from
        // the choice.
        QFile::remove(path);
        sheet->save();
        QCOMPARE(engine::currentSnackBar(), QStringLiteral("The file cannot be read"));
        QVERIFY(sheetOpen());
        QVERIFY(uploadList.isEmpty());
        // Written again under the same path, which the sheet still holds, so the file need not be
        // chosen a second time.
        f->fileOf(QStringLiteral("forces.pdf"), 100);
        sheet->save();
        // Follows the first call with no turn of the event loop between them, as a fast double
        // press would. The single entry shows that the second call did nothing.
        sheet->save();
        QCOMPARE(uploadList.size(), 1);
        QVERIFY(!sheetOpen());
    }

    void choosingAndRemovingAFile() {
        AttachBottomSheet* sheet = openAdd(1);
        f->answer = PickedFile{f->fileOf(QStringLiteral("week 4.mp4"), 10), 10};
        tap(named(sheet, "galleryTile"));
        // The gallery tile of a video sheet asks for videos, while "Other Files" asks for a file
        // of any kind, as the last line of this test checks.
        QCOMPARE(f->asked, QList<PickKind>{PickKind::Video});
        QVERIFY(!named(sheet, "chosenFile")); // the dialog answers later
        QTRY_VERIFY(named(sheet, "chosenFile"));
        QCOMPARE(named(sheet, "chosenFile")->accessibleName(), QStringLiteral("Remove week 4.mp4"));
        // Tapping the chosen file removes it: the tiles return and the manager's path is emptied.
        tap(named(sheet, "chosenFile"));
        QTRY_VERIFY(named(sheet, "galleryTile"));
        QCOMPARE(f->elements()->filePath.value(), QString());

        // A choice that comes after the sheet closed still lands in the manager.
        tap(named(sheet, "otherFilesTile"));
        // Goes back before the event loop can deliver the answer, so the choice is still pending
        // when the sheet closes.
        engine::navigator().back();
        QTRY_COMPARE(f->elements()->fileName.value(), QStringLiteral("week 4.mp4"));
        QCOMPARE(f->asked.last(), PickKind::AnyFile);
    }

    void liveStart() {
        // The reply's link, key and id are what the started stream receives. The id arrives as the
        // number 9 and is passed on as the text "9".
        f->server.on(QStringLiteral("teacher/courses/elements/create"),
                     ScriptedReply::json(
                         200,
                         "{\"success\":true,\"data\":{\"id\":9,\"rtmp_link\":\"rtmp://live.example/app\","
                         R"("stream_key":"k-1"}})"));
        AttachBottomSheet* sheet = openAdd(1);
        tap(sheet->liveSwitch());
        QVERIFY(f->elements()->liveMode.value());
        QVERIFY(!named(sheet, "fileBlock")->isVisible());
        QVERIFY(sheet->startButton()->isVisible());
        QVERIFY(!sheet->saveButton()->isVisible());
        // The name is checked before the confirmation is shown, so this press ends in a message.
        tap(sheet->startButton());
        QCOMPARE(engine::currentSnackBar(), QStringLiteral("The Name Video field is required"));
        QTest::keyClicks(sheet->englishName(), QStringLiteral("Live class"));
        tap(sheet->startButton());
        // The confirmation takes the form's place within the same sheet. Cancel brings the form
        // back with its text, so the name need not be typed again.
        QVERIFY(sheet->confirmStreamingBackDrop()->isVisible());
        QVERIFY(!sheet->form()->isVisible());
        tap(sheet->cancelButton());
        QVERIFY(sheet->form()->isVisible());
        QCOMPARE(sheet->englishName()->text(), QStringLiteral("Live class"));
        tap(sheet->startButton());
        tap(sheet->okButton());
        sheet->okButton()->click(); // a second press sends nothing more
        QVERIFY(!sheetOpen());
        // The stream starts once the server's reply is in, later than the sheet's closing, which
        // is checked without waiting.
        QTRY_COMPARE(f->streams.size(), 1);
        const auto requests = f->server.requestsTo(QStringLiteral("teacher/courses/elements/create"));
        QCOMPARE(requests.size(), 1);
        // Compared byte for byte, so the order of the keys counts too. The English name typed
        // alone fills both names.
        QCOMPARE(requests.first().body,
                 QByteArray(R"({"class_id":40,"name_en":"Live class","name_ar":"Live class","is_live":1})"));
        QCOMPARE(f->streams.first(), (QStringList{QStringLiteral("rtmp://live.example/app"),
                                                  QStringLiteral("k-1"), QStringLiteral("9")}));
        // A live class goes straight to the server; it has no file and so no place in the upload
        // queue.
        QVERIFY(uploadList.isEmpty());
    }

    void editSave_data() {
        // An edit that keeps its file is sent at once as a rename, while one with a new file goes
        // to the upload queue and sends no rename. No row expects both queued and sentType.
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("element");
        QTest::addColumn<QString>("change"); // "arabic", "file", "replace" or "" (names kept)
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("queued");
        QTest::addColumn<QString>("sentType"); // the rename's type; empty: none sent
        QTest::newRow("video renamed") << 1 << qint64(71) << ""
                                       << "Updated"
                                       << ""
                                       << "Video";
        QTest::newRow("note renamed") << 2 << qint64(72) << ""
                                      << "Updated"
                                      << ""
                                      << "Note";
        // An edit demands the Arabic name, unlike an add, where one name is enough for both.
        QTest::newRow("Arabic name cleared") << 1 << qint64(71) << "arabic"
                                             << "The Arabic Video Name field is required"
                                             << ""
                                             << "";
        QTest::newRow("file removed") << 1 << qint64(71) << "file"
                                      << "The Video field is required"
                                      << ""
                                      << "";
        QTest::newRow("other file removed") << 3 << qint64(73) << "file"
                                            << "The OtherFile field is required"
                                            << ""
                                            << "";
        QTest::newRow("note replaced") << 2 << qint64(72) << "replace"
                                       << ""
                                       << "update|id|40|Note 72|ملاحظة 72|note|1|note|104857600"
                                       << "";
        // The entry's type is "OtherFile" here, where adding such a file queues "file"; the part
        // before the share mark is "file" in both.
        QTest::newRow("other file replaced") << 3 << qint64(73) << "replace"
                                             << ""
                                             << "update|id|40|Slides|الشرائح|file|0|OtherFile|104857600"
                                             << "";
    }
    void editSave() {
        QFETCH(int, kind);
        QFETCH(qint64, element);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, queued);
        QFETCH(QString, sentType);
        f->server.on(QStringLiteral("teacher/courses/elements/update"),
                     ScriptedReply::json(200, R"({"success":true,"message":"Updated"})"));
        updateFileBottomSheet* sheet = openEdit(kind, element);
        QVERIFY(sheet);
        if (change == u"arabic")
            sheet->arabicName()->clear();
        if (change == u"file" || change == u"replace") {
            // The chosen file hides the tiles or the upload box, so it has to be removed before
            // another can be picked.
            tap(named(sheet, "chosenFile"));
            QTRY_VERIFY(!named(sheet, "chosenFile"));
        }
        if (change == u"replace") {
            const QString name = kind == 2 ? QStringLiteral("new.PDF") : QStringLiteral("new.pptx");
            // The size is the note limit exactly, 104857600, and the note's file name ends in
            // capitals, so both must pass on an edit as well.
            choose(sheet, kind == 2 ? "uploadBox" : "galleryTile", f->fileOf(name, 104857600), 104857600);
        }
        tap(sheet->saveButton());
        // The text "Updated" comes from the server's reply, hence the wait.
        QTRY_COMPARE(engine::currentSnackBar(), message);
        const auto sent = f->server.requestsTo(QStringLiteral("teacher/courses/elements/update"));
        QCOMPARE(sent.size(), sentType.isEmpty() ? 0 : 1);
        if (!sentType.isEmpty()) {
            const QList<FormPart> parts = formParts(sent.first());
            // The type is the fourth part of the form, and its position counts. A note's rename
            // has one part more than a video's.
            QCOMPARE(parts.at(3), (FormPart{QStringLiteral("type"), sentType}));
            QCOMPARE(parts.size(), kind == 2 ? 5 : 4);
        }
        // The sheet closes when something was sent or queued. A failed check leaves it open for
        // correction.
        const bool closes = !sentType.isEmpty() || !queued.isEmpty();
        QTRY_COMPARE(sheetOpen(), !closes);
        QCOMPARE(uploadList.size(), queued.isEmpty() ? 0 : 1);
        if (!queued.isEmpty()) {
            QCOMPARE(entryText(uploadList.first()), queued);
            // A replacement keeps the element's own id, as text, unlike an add, which gets a new
            // number.
            QCOMPARE(uploadList.first().id, std::optional(QString::number(element)));
        }
    }

    // A refused file closes the sheet with its message; the names typed come back when that sheet
    // opens next, and only then: the sheet after it opens clean.
    void aRefusedFileKeepsTheNamesForTheNextOpening_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("refusedUpload"); // the lecture page tells the refusal
        // A .txt file fails the extension test even when it comes through the gallery tile, whose
        // pick asked for a video.
        QTest::newRow("add: a text file as a video")
            << false << 1 << "galleryTile"
            << "sheet.txt" << qint64(5) << "Extention must be MOV.MP4.MPEG.MPG.AVI" << false;
        QTest::newRow("add: a note too large")
            << false << 2 << "uploadBox"
            << "forces.pdf" << qint64(104857601) << "Note size should be less than 100Mb" << false;
        QTest::newRow("add: an other file through Other Files")
            << false << 3 << "otherFilesTile"
            << "slides.pptx" << qint64(2048) << "" << true;
        QTest::newRow("edit: a text file as a video")
            << true << 1 << "galleryTile"
            << "sheet.txt" << qint64(5) << "Extention must be MOV.MP4.MPEG.MPG.AVI" << false;
        QTest::newRow("edit: an other file through Other Files")
            << true << 3 << "otherFilesTile"
            << "slides.pptx" << qint64(2048) << "" << true;
    }
    void aRefusedFileKeepsTheNamesForTheNextOpening() {
        QFETCH(bool, edit);
        QFETCH(int, kind);
        QFETCH(QString, source);
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        QFETCH(bool, refusedUpload);
        const qint64 element = 70 + kind;
        // Called three times: to enter the names, to find them kept, and to find them gone. Each
        // call opens the same kind and, for an edit, the same element.
        const auto open = [&]() -> QWidget* {
            return edit ? static_cast<QWidget*>(openEdit(kind, element)) : openAdd(kind);
        };
        QWidget* sheet = open();
        QVERIFY(sheet);
        auto* english = sheet->findChild<QLineEdit*>(QStringLiteral("englishName"));
        auto* arabic = sheet->findChild<QLineEdit*>(QStringLiteral("arabicName"));
        english->setText(QStringLiteral("Week 4"));
        arabic->setText(QStringLiteral("الأسبوع 4"));
        if (edit) {
            // An edit opens with its record's file in place, so that has to go before the tiles
            // can be used.
            tap(named(sheet, "chosenFile"));
            QTRY_VERIFY(!named(sheet, "chosenFile"));
        }
        choose(sheet, source.toLatin1().constData(), f->fileOf(file, size), size);
        // The two sheets are different types, so the button is found by the object name they
        // share.
        tap(sheet->findChild<QAbstractButton*>(QStringLiteral("saveElement")));
        QVERIFY(!sheetOpen());
        QCOMPARE(engine::currentSnackBar(), message);
        QCOMPARE(uploadTooLargePending, refusedUpload);
        QVERIFY(uploadList.isEmpty());

        sheet = open();
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("englishName"))->text(),
                 QStringLiteral("Week 4"));
        QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("arabicName"))->text(),
                 QStringLiteral("الأسبوع 4"));
        // After an add the new sheet has no file at all. After an edit the record's own file is
        // back, which shows in the tiles being absent.
        QVERIFY(!named(sheet, edit ? "galleryTile" : "chosenFile")); // the refused file is gone
        // Closed without saving. The kept names were used up by the opening above, so the next one
        // must not show them.
        engine::navigator().back();
        QTRY_VERIFY(!sheetOpen());
        sheet = open();
        QVERIFY(sheet);
        // For an edit the clean name is the one the manager took from the record, for an add it is
        // empty. The check after it makes sure the kept name isn't compared with itself.
        const QString clean = edit ? f->elements()->elementNameEnController.value() : QString();
        QVERIFY(clean != QStringLiteral("Week 4"));
        QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("englishName"))->text(), clean);
    }

    // The program's file dialog: Qt's own, over the window, answering without blocking the loop.
    void fileDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void fileDialog() {
        QFETCH(bool, accept);
        // A real file of 42 bytes, so the size checked at the end has to come from the file
        // itself.
        const QString path = f->fileOf(QStringLiteral("clip.mp4"), 42);
        auto picked = std::make_shared<Picked>();
        // Runs up to the point where it waits for the dialog and then returns here, which lets the
        // test work the dialog itself.
        engine::detach(nullptr, pickInto(PickKind::Video, picked));
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = f->host->window()->findChild<QFileDialog*>()) && dialog->isVisible());
        // Qt's own dialog is made of widgets a test can find and drive; a native one would not be.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        // Shows that opening the dialog gave control back before any answer.
        QVERIFY(!picked->done);
        if (accept) {
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog, and being virtual it
            // still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept(); // as its Open button does
        } else {
            dialog->reject();
        }
        QTRY_VERIFY(picked->done);
        // A cancelled dialog ends the pick as well, with no file in it.
        QCOMPARE(picked->file.has_value(), accept);
        if (accept) {
            QCOMPARE(picked->file->path, path);
            QCOMPARE(picked->file->size, qint64(42));
        }
    }

    void extensionIsTheLastPartInLowerCase_data() {
        // The folder is cut off before the dot is looked for, so "/a.b/readme" gives "readme" and
        // not "b/readme". A name without a dot gives the whole name, and "movie.mp4.txt" counts as
        // txt, so it doesn't pass for a video.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("capitals") << "/a/clip.MOV"
                                  << "mov";
        QTest::newRow("two dots") << "/a/movie.mp4.txt"
                                  << "txt";
        QTest::newRow("no dot") << "/a/readme"
                                << "readme";
        QTest::newRow("a dot in the folder only") << "/a.b/readme"
                                                  << "readme";
    }
    void extensionIsTheLastPartInLowerCase() {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(element_sheet::extensionOf(path), extension);
    }
};

QTEST_MAIN(TestElementSheets)
#include "tst_element_sheets.moc"
