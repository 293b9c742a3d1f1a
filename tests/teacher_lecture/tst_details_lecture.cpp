// The teacher's lecture page: its placeholder, failure and content, the cards of each tab with the
// queued uploads, what a tap on a video opens, the chooser of what to add with the element sheets'
// controller, the upload refusal message, its back handling and the wake lock it holds.
#include "lecture_fixture.h"

#include "Controller/teacherController/manager_inner_element_lecture_controller.h"
#include "Controller/teacherController/upload_worker.h"
#include "engine/power/wake_lock.h"
#include "media/media_face.h"
#include "models/upload_file_model.h"
#include "pages/student/videos/default_player.h"
#include "widgets/course/course_tab.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/teacher/card_tab_widget.h"
#include "widgets/teacher/setting_lecture_bottom_sheet.h"
#include "widgets/teacher/setting_widget.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using testing::ScriptedReply;

namespace {

// A player that plays nothing; it tells where it was asked to start.
class QuietPlayer final : public NetworkVideoPlayer {
public:
    // The widget belongs to the given parent, which deletes it, so the player has nothing to
    // release in dispose().
    QuietPlayer(QWidget* parent, qint64 start)
        : m_widget(new QWidget(parent))
        , m_start(start) {}
    QWidget* widget() const override { return m_widget; }
    // The status never leaves Loading, so a test sees the player being created without any
    // playback following.
    Status status() const override { return Status::Loading; }
    QString errorText() const override { return {}; }
    bool isPlaying() const override { return false; }
    qint64 position() const override { return m_start; }
    qint64 duration() const override { return 0; }
    void seek(qint64) override {}
    void play() override {}
    void pause() override {}
    void dispose() override {}

private:
    QWidget* m_widget;
    qint64 m_start;
};

// isVisibleTo() leaves out cards under a hidden ancestor but does not need the page itself to be
// on screen. The pointers are good until the list is built again, so tests fetch them anew after a
// change.
QList<CardTabWidget*> cards(DetailsLecture* page) {
    QList<CardTabWidget*> shown;
    for (CardTabWidget* card : page->list()->widget()->findChildren<CardTabWidget*>())
        if (card->isVisibleTo(page))
            shown << card;
    return shown;
}

// Joins each row's name and status with a space, as in "Sheet Waiting" or "Intro.mp4 100 %", so
// one comparison covers the number of rows, their order and their state. Unlike cards(), it does
// not filter by visibility.
QStringList progressRows(DetailsLecture* page) {
    QStringList rows;
    for (CardTabProgressWidget* row : page->list()->widget()->findChildren<CardTabProgressWidget*>())
        rows << row->accessibleName() + u' ' + row->status()->text();
    return rows;
}

// The name must be the object name of an existing tab, since the result is used unchecked. Events
// are processed once so the page can react; callers still poll for the rows, which may come on a
// later turn.
void chooseTab(DetailsLecture* page, const char* name) {
    auto* tab = page->findChild<CourseTab*>(QString::fromLatin1(name));
    QTest::mouseClick(tab, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The word serves as both the name to send and the type, and decides the tab: "video", "note" and
// "file" land in the videos, notes and other-file tabs. The entries share one id, so tests tell
// them apart by name and lecture.
models::UploadFileModel upload(const char* name, qint64 lecture, const char* word, const QString& path) {
    models::UploadFileModel entry;
    entry.funType = QStringLiteral("create");
    entry.id = QStringLiteral("77");
    entry.nameEn = QString::fromLatin1(name);
    entry.classId = lecture;
    entry.fileNameToSend = QString::fromLatin1(word);
    entry.type = QString::fromLatin1(word);
    entry.path = path;
    return entry;
}

// A small file to upload, in a folder that lasts for the run.
QString uploadFile() {
    // Being static, the folder is made on the first call and removed at exit. Each call rewrites
    // the same 4096-byte file, so the queued uploads of a test share one path.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(4096, 'v'));
    return path;
}

// Used both to script the server's answer to an upload and to count the uploads sent.
const QString createPath = QStringLiteral("teacher/courses/elements/create");

} // namespace

// Each test makes its own LectureFixture as a local, so setup and teardown follow its scope and
// there is no init() or cleanup(). A slot ending in _data supplies the rows for the test of the
// same name, which Qt Test runs once per row.
class LecturePage : public QObject {
    Q_OBJECT

private slots:
    // Sends the standard file locations to test folders, so a run does not touch the user's own
    // data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The placeholder while loading, the failure with its retry after a failed load, the lecture
    // otherwise; the "+" only over a lecture shown.
    void statesOfThePage_data() {
        // Both flags can be set at once; the second row expects loading to win over failure.
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("loading") << true << false << "lectureLoading";
        QTest::newRow("loading again after a failure") << true << true << "lectureLoading";
        QTest::newRow("failed") << false << true << "lectureFailure";
        QTest::newRow("loaded") << false << false << "lectureContent";
    }
    void statesOfThePage() {
        QFETCH(bool, loading);
        QFETCH(bool, failed);
        QFETCH(QString, shown);
        testing::LectureFixture f;
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        // The lecture is put in first and then just the load state changes, which shows that the
        // view follows the state even while the controller holds content.
        f.loaded(testing::lectureWith({testing::videoOf(1)}));
        // Loading again after a failure shows the placeholder.
        f.course->treeLoad = loading  ? engine::LoadState::loading()
                             : failed ? engine::LoadState::failedWith(QStringLiteral("Something went wrong"))
                                      : engine::LoadState::loaded();
        // Gives the page a turn to react before visibility is read without polling.
        QCoreApplication::processEvents();
        // Checking the three parts in one loop proves that exactly one of them shows, not merely
        // that the expected one does.
        for (const char* part : {"lectureLoading", "lectureFailure", "lectureContent"})
            QCOMPARE(page->findChild<QWidget*>(QString::fromLatin1(part))->isVisible(), shown == part);
        QCOMPARE(page->addButton()->isVisible(), shown == u"lectureContent");
        // Polled, since the bar may be created or removed on a later turn than the views.
        QTRY_COMPARE(page->findChild<MyCusAppbar*>() != nullptr, shown == u"lectureContent");
        if (shown == u"lectureFailure")
            QVERIFY(page->findChild<QAbstractButton*>(QStringLiteral("lectureRetry"))->isVisible());
    }

    // The bar's crumbs and the counters come from the lecture the controller holds.
    void theBarAndCountersShowTheLecture() {
        testing::LectureFixture f;
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        f.loaded(testing::lectureWith());
        MyCusAppbar* bar = nullptr;
        // The inner parentheses make the assignment the tested value, so the bar is looked up
        // again on each poll until it exists.
        QTRY_VERIFY((bar = page->findChild<MyCusAppbar*>()));
        QStringList crumbs;
        for (TapLabel* crumb : bar->crumbs())
            crumbs << crumb->text();
        // The expected texts go through crumbText() too, so the test fixes the words and their
        // order and leaves their decoration to the bar.
        QCOMPARE(crumbs,
                 (QStringList{MyCusAppbar::crumbText("My Courses"), MyCusAppbar::crumbText("Grade 10"),
                              MyCusAppbar::crumbText("Term 1"), MyCusAppbar::crumbText("Vectors")}));
        QVERIFY(bar->chatButton());
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("lectureDuration"))->text(),
                 QStringLiteral("12Hr 05Min"));
        auto* count = page->findChild<QLabel*>(QStringLiteral("lectureSubscribersCount"));
        QCOMPARE(count->text(), QStringLiteral("23"));
        // A click on a label that is not yet shown would not count as a tap, so the test waits for
        // it first.
        QTRY_VERIFY(count->isVisible());
        QTest::mouseClick(count, Qt::LeftButton);
        // The recorded arguments are the type, the lecture's id and its title.
        QCOMPARE(f.hooks, QStringList{"subscribers ClassCourse 40 Vectors"});
    }

    // "-" stands for std::nullopt because the column holds plain strings; the test converts it
    // before the call.
    void durationText_data() {
        QTest::addColumn<QString>("duration"); // "-": none
        QTest::addColumn<QString>("text");
        QTest::newRow("hours, minutes, seconds") << "12:05:00"
                                                 << "12Hr 05Min";
        QTest::newRow("none") << "-"
                              << "";
        // With no colon the whole text is taken as hours, and the minutes are filled in as 00.
        QTest::newRow("hours alone") << "7"
                                     << "7Hr 00Min";
    }
    void durationText() {
        QFETCH(QString, duration);
        QFETCH(QString, text);
        testing::LectureFixture f;
        // The function is called directly; no page is opened.
        QCOMPARE(lectureDurationText(duration == u"-" ? std::nullopt : std::optional<QString>(duration)),
                 text);
    }

    // What each kind's card shows: a video being prepared offers nothing, only an explicit false
    // hides, views come short, a note has its download and every ready card its settings.
    void cardsOfEachKind_data() {
        // The tab column names the shape of the element. It picks the change made to the video as
        // well as the tab that is opened.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("preparing"); // empty: the card is ready
        QTest::addColumn<bool>("download");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("views");
        QTest::addColumn<bool>("duration");
        QTest::addColumn<QString>("kindIcon");
        QTest::newRow("a ready video") << "video"
                                       << "" << false << false << "12" << true << "Video";
        // A link alone does not make a video ready: the compression flag is 0 here and the card
        // still says Compressing.
        QTest::newRow("a video compressing, with its url")
            << "compressing"
            << "Compressing" << false << false << "" << false << "Video";
        // The same flag of 0 reads Processing instead when isLive is 1, and this is the row where
        // the live mark is expected.
        QTest::newRow("a live video processing") << "processing"
                                                 << "Processing" << false << false << "" << false << "Video";
        // The opposite case: the flag is 1 but the link is missing, and the card is still being
        // prepared.
        QTest::newRow("a compressed video without url")
            << "no url"
            << "Compressing" << false << false << "" << false << "Video";
        QTest::newRow("a hidden video") << "hidden video"
                                        << "" << false << true << "12" << true << "Video";
        // An absent active flag counts as shown, so no hidden badge is expected.
        QTest::newRow("a video without active") << "no active"
                                                << "" << false << false << "12" << true << "Video";
        QTest::newRow("a note") << "note"
                                << "" << true << false << "1.5K" << false << "Note";
        QTest::newRow("a quiz") << "quiz"
                                << "" << false << false << "" << false << "Quiz";
        QTest::newRow("an other file") << "other"
                                       << "" << false << false << "" << false << "File";
    }
    void cardsOfEachKind() {
        QFETCH(QString, tab);
        QFETCH(QString, preparing);
        QFETCH(bool, download);
        QFETCH(bool, hidden);
        QFETCH(QString, views);
        QFETCH(bool, duration);
        QFETCH(QString, kindIcon);
        testing::LectureFixture f;
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        // The four kinds share id 5 on purpose; what tells them apart is the list they are in, not
        // the number.
        models::lecture_details::Video video = testing::videoOf(5);
        if (tab == u"compressing")
            video.is_compressed = 0;
        if (tab == u"processing") {
            video.is_compressed = 0;
            video.isLive = 1;
        }
        if (tab == u"no url")
            video.url.reset();
        if (tab == u"hidden video")
            video.active = false;
        if (tab == u"no active")
            video.active.reset();
        models::Quizze quiz;
        quiz.id = 5;
        quiz.name = testing::bilingual(QStringLiteral("Quiz 5"), QStringLiteral("اختبار 5"));
        quiz.active = true;
        models::lecture_details::Other other;
        other.id = 5;
        other.name = testing::bilingual(QStringLiteral("Sheet 5"), QStringLiteral("ورقة 5"));
        other.active = true;
        // Each kind gets exactly one element, so a single card after the tab is chosen shows that
        // the other kinds are filtered out.
        f.loaded(testing::lectureWith({video}, {testing::lectureNote(5)}, {quiz}, {other}));
        // The video shapes match none of the three names and fall through to the videos tab.
        const char* tabName = tab == u"note"    ? "lectureNotesTab"
                              : tab == u"quiz"  ? "lectureQuizzesTab"
                              : tab == u"other" ? "lectureOtherTab"
                                                : "lectureVideosTab";
        chooseTab(page, tabName);
        QTRY_COMPARE(cards(page).size(), 1);
        CardTabWidget* card = cards(page).first();
        // One value drives three checks: an empty preparing text means a ready card, no preparing
        // label and a settings button.
        QCOMPARE(card->isReady(), preparing.isEmpty());
        QCOMPARE(card->preparingLabel() ? card->preparingLabel()->text() : QString(), preparing);
        QCOMPARE(card->settingsButton() != nullptr, preparing.isEmpty());
        QCOMPARE(card->downloadButton() != nullptr, download);
        QCOMPARE(card->hiddenBadge() != nullptr, hidden);
        // A missing label and an empty text compare equal here, so an empty expected value covers
        // cards that show no views at all.
        QCOMPARE(card->viewsLabel() ? card->viewsLabel()->text() : QString(), views);
        QCOMPARE(card->durationLabel() != nullptr, duration);
        QCOMPARE(card->kindIcon()->accessibleName(), kindIcon);
        QCOMPARE(card->liveMark() != nullptr, tab == u"processing");
        // A card being prepared has no settings button, so its name is checked just for ready
        // cards.
        if (card->settingsButton()) {
            QCOMPARE(card->settingsButton()->accessibleName(),
                     QStringLiteral("Settings of ") + card->fields().title);
        }
    }

    // A card's settings open the sheet for that element of this lecture.
    void theSettingsButtonNamesTheElement_data() {
        // The kind numbers are 1 for a video, 2 for a note, 3 for another file and 4 for a quiz.
        // The chooser's "attach" hooks use the same first three.
        QTest::addColumn<QString>("tabName");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("video") << "lectureVideosTab"
                               << "Video" << 1;
        QTest::newRow("note") << "lectureNotesTab"
                              << "Note" << 2;
        QTest::newRow("quiz") << "lectureQuizzesTab"
                              << "Quizz" << 4;
        QTest::newRow("other file") << "lectureOtherTab"
                                    << "OtherFile" << 3;
    }
    void theSettingsButtonNamesTheElement() {
        QFETCH(QString, tabName);
        QFETCH(QString, type);
        QFETCH(int, kind);
        testing::LectureFixture f;
        QList<TeacherItemSettingsRequest> asked;
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        // Replaces the hook after the page is open, so the lookup has to happen at the time of the
        // click. The request is copied into asked.
        kitPages().teacherItemSettings = [&asked](const TeacherItemSettingsRequest& r) { asked << r; };
        models::Quizze quiz;
        quiz.id = 8;
        // False rather than true, so the request must carry the element's own flag to pass.
        quiz.active = false;
        models::lecture_details::Other other;
        // The active flag stays unset here, and the request is expected to pass that on as an
        // empty visible instead of choosing a value.
        other.id = 8;
        models::lecture_details::Video video = testing::videoOf(8);
        video.active = false;
        models::lecture_details::Note note = testing::lectureNote(8);
        note.active = false;
        f.loaded(testing::lectureWith({video}, {note}, {quiz}, {other}));
        // The temporary byte array lives until the call ends, so the pointer stays valid inside
        // chooseTab().
        chooseTab(page, tabName.toLatin1().constData());
        QTRY_COMPARE(cards(page).size(), 1);
        QTest::mouseClick(cards(page).first()->settingsButton(), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().type, type);
        QCOMPARE(asked.first().id, 8);
        // This is the lecture's id, 40, not that of the course or term.
        QCOMPARE(asked.first().classid, std::optional<qint64>(40));
        QCOMPARE(asked.first().typeFile, std::optional<int>(kind));
        QCOMPARE(asked.first().visible,
                 type == u"OtherFile" ? std::optional<bool>() : std::optional<bool>(false));
    }

    // The lecture's own queued uploads show in the tab of their kind: the share sent while one
    // goes, "Waiting" before it starts; the chosen tab stays through a reload.
    void queuedUploadsAndTheChosenTab() {
        testing::LectureFixture f;
        // The upload queue is global and the fixture does not clear it, so the tests that enqueue
        // do so themselves.
        uploadList.clear();
        // The first upload is never answered, which keeps it running and the ones behind it
        // waiting for the whole test. The reply is scripted before anything is queued.
        f.server.on(createPath, ScriptedReply::stalled());
        auto worker = registerOrKeep<UploadWorker>();
        worker->enqueue(upload("Intro.mp4", 40, "video", uploadFile()));
        // Belongs to lecture 41, so it must stay out of the rows of lecture 40 below.
        worker->enqueue(upload("Other lecture.mp4", 41, "video", uploadFile()));
        worker->enqueue(upload("Week notes", 40, "note", uploadFile()));
        worker->enqueue(upload("Sheet", 40, "file", uploadFile()));
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        f.loaded(testing::lectureWith());
        // The small file is sent in full while the answer is still missing, so the share stands at
        // 100 although the upload has not finished.
        QTRY_COMPARE(progressRows(page), QStringList{"Intro.mp4 100 %"});
        auto* running = page->list()->widget()->findChild<CardTabProgressWidget*>();
        QTRY_VERIFY(running->bar()->isVisible()); // a row built just now is shown on a later turn
        QCOMPARE(running->bar()->value(), 100);
        QCOMPARE(running->bar()->accessibleName(), QStringLiteral("Upload of Intro.mp4"));
        // Retry is for a failed upload, and this one is still running.
        QVERIFY(!running->retryButton()->isVisible());
        // The lecture itself has no elements, so the upload row must not be counted as a card.
        QVERIFY(cards(page).isEmpty());
        chooseTab(page, "lectureOtherTab");
        QTRY_COMPARE(progressRows(page), QStringList{"Sheet Waiting"});
        chooseTab(page, "lectureNotesTab");
        QTRY_COMPARE(progressRows(page), QStringList{"Week notes Waiting"});
        // A waiting row shows the word alone, without a progress bar.
        QVERIFY(!page->list()->widget()->findChild<CardTabProgressWidget*>()->bar()->isVisible());
        // The new content arrives while the notes tab is chosen. A page that fell back to the
        // videos tab would show no card here.
        f.loaded(testing::lectureWith({}, {testing::lectureNote(3)}));
        QTRY_COMPARE(cards(page).size(), 1);
        QCOMPARE(page->selectedTab.value(), DetailsLecture::notesTab);
        QVERIFY(page->findChild<CourseTab*>(QStringLiteral("lectureNotesTab"))->isChecked());
        // Leaves no queued entry in the global list for the tests that follow.
        uploadList.clear();
    }

    // An upload the server took reads the lecture again, once.
    void anUploadTakenReadsTheLectureOnce() {
        testing::LectureFixture f;
        uploadList.clear();
        // The answer must be in place before enqueue(), which starts the upload.
        f.server.on(createPath,
                    ScriptedReply::json(200, R"({"success":true,"message":"Uploaded","data":{"id":9}})"));
        const QString path = QStringLiteral("teacher/class/details");
        // Replaces the fixture's unanswered reply, because this test counts real loads. The inner
        // toJson() gives the model's JSON and the outer one its text, which is spliced in as the
        // data.
        f.server.on(path, ScriptedReply::json(200, R"({"success":true,"message":"","data":)" +
                                                       testing::lectureWith().toJson().toJson() + "}"));
        auto worker = registerOrKeep<UploadWorker>();
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        QTRY_COMPARE(f.server.requestsTo(path).size(), 1); // the page's opening
        // The first load has to be over before the upload starts, so that the second request can
        // be put down to the upload.
        QTRY_VERIFY(!f.course->treeLoad.value().isLoading());
        // The quiet reloads every few seconds are another test's.
        QTimer* poll = nullptr;
        // The timer is waited for because it appears once the first load has come through;
        // stopping it earlier is not possible.
        QTRY_VERIFY((poll = page->findChild<QTimer*>(QStringLiteral("lecturePoll"))) != nullptr);
        poll->stop();
        worker->enqueue(upload("Intro.mp4", 40, "video", uploadFile()));
        QTRY_COMPARE(f.server.requestsTo(createPath).size(), 1);
        // One request from the opening and one from the finished upload.
        QTRY_COMPARE(f.server.requestsTo(path).size(), 2);
        QTRY_VERIFY(!f.course->treeLoad.value().isLoading());
        fence(f.server);
        // The count is compared again after the fence, where a second read for the same upload
        // would show up as 3.
        QCOMPARE(f.server.requestsTo(path).size(), 2);
        uploadList.clear();
    }

    // A refused upload says why and offers a Retry named after it; once the server takes it the
    // row goes and the lecture is read again.
    void aFailedUploadOffersARetry() {
        testing::LectureFixture f;
        uploadList.clear();
        // The replies are used in order: the first attempt is refused and the retry is accepted.
        f.server.on(
            createPath,
            QList<ScriptedReply>{
                ScriptedReply::json(200, R"({"success":false,"message":"The lecture is closed"})"),
                ScriptedReply::json(200, R"({"success":true,"message":"Uploaded","data":{"id":9}})")});
        auto worker = registerOrKeep<UploadWorker>();
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        f.loaded(testing::lectureWith());
        worker->enqueue(upload("Intro.mp4", 40, "video", uploadFile()));
        // The server's message takes the place of the percentage in the row's status.
        QTRY_COMPARE(progressRows(page), QStringList{"Intro.mp4 The lecture is closed"});
        auto* row = page->list()->widget()->findChild<CardTabProgressWidget*>();
        QCOMPARE(row->status()->accessibleName(), QStringLiteral("The lecture is closed"));
        QTRY_VERIFY(row->retryButton()->isVisible());
        QCOMPARE(row->retryButton()->accessibleName(), QStringLiteral("Retry Intro.mp4"));
        // Counted before the click, so that the growth checked at the end comes after the retry.
        const qsizetype reads = f.server.requestsTo(QStringLiteral("teacher/class/details")).size();
        QTest::mouseClick(row->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(progressRows(page).isEmpty());
        // Success has to empty both the queue and the list of rows; an entry left in either could
        // be sent or shown again.
        QVERIFY(uploadViewList.isEmpty() && uploadList.isEmpty());
        QTRY_VERIFY(f.server.requestsTo(QStringLiteral("teacher/class/details")).size() > reads);
    }

    // A refused upload's row says why on its own tab, and a snack bar says it while another tab
    // shows; the row then goes with its Remove, from the keyboard too, and is not sent again.
    void aRefusedUploadIsSaidWhereTheTeacherIsAndCanBeRemoved_data() {
        // An empty snack bar text means that none may show, because the row on the open tab
        // already gives the reason.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("snackBar");
        QTest::newRow("its own tab") << "lectureNotesTab" << QString();
        QTest::newRow("another tab") << "lectureVideosTab"
                                     << "Week notes was not uploaded: The note must be a PDF file.";
    }
    void aRefusedUploadIsSaidWhereTheTeacherIsAndCanBeRemoved() {
        QFETCH(QString, tab);
        QFETCH(QString, snackBar);
        testing::LectureFixture f;
        uploadList.clear();
        // One scripted refusal answers both the first attempt and the retry.
        f.server.on(createPath, ScriptedReply::json(
                                    200, R"({"success":false,"message":"The note must be a PDF file."})"));
        auto worker = registerOrKeep<UploadWorker>();
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        f.loaded(testing::lectureWith());
        // The first refusal arrives with the notes tab open in both cases, so the cases differ
        // just in the second one.
        chooseTab(page, "lectureNotesTab");
        worker->enqueue(upload("Week notes", 40, "note", uploadFile()));
        QTRY_COMPARE(progressRows(page), QStringList{"Week notes The note must be a PDF file."});
        auto* row = page->list()->widget()->findChild<CardTabProgressWidget*>();
        QTRY_VERIFY(row->retryButton()->isVisible());

        // The second refusal, with the row on screen or not.
        engine::resetOverlays();
        // The overlays were cleared just above, so the snack bar read below can come only from
        // this second refusal.
        if (tab == u"lectureNotesTab") {
            QTest::mouseClick(row->retryButton(), Qt::LeftButton);
        } else {
            // The tab changes before the retry, so the row's button is no longer at hand and the
            // worker is asked directly with the row's own id.
            chooseTab(page, tab.toLatin1().constData());
            worker->retry(worker->rows.value().first().id);
        }
        // Both conditions are needed: the request count reaches 2 before the answer is in, and a
        // failure text alone could be that of the first attempt.
        QTRY_VERIFY(f.server.requestsTo(createPath).size() == 2 &&
                    !worker->rows.value().first().failure.isEmpty());
        QCOMPARE(engine::currentSnackBar(), snackBar);

        chooseTab(page, "lectureNotesTab");
        QTRY_COMPARE(progressRows(page), QStringList{"Week notes The note must be a PDF file."});
        // Fetched again, since changing tabs may have replaced the row the old pointer named.
        row = page->list()->widget()->findChild<CardTabProgressWidget*>();
        QTRY_VERIFY(row->removeButton()->isVisible());
        QCOMPARE(row->removeButton()->accessibleName(), QStringLiteral("Remove Week notes"));
        // Tests one bit of the policy, so a button that also takes focus by click passes.
        QVERIFY(row->removeButton()->focusPolicy() & Qt::TabFocus);
        // Space presses a button as a mouse click would, which covers removal without a mouse.
        QTest::keyClick(row->removeButton(), Qt::Key_Space);
        QTRY_VERIFY(progressRows(page).isEmpty());
        QVERIFY(uploadViewList.isEmpty() && uploadList.isEmpty());
        QVERIFY(worker->rows.value().isEmpty());
        // Still the two attempts from before: removing the row sent nothing.
        QCOMPARE(f.server.requestsTo(createPath).size(), 2);
    }

    // A tap on a video opens the player only for a compressed one with a link, from the start once
    // it was watched whole, and tells no earlier back request to close it.
    void aVideoOpensOnlyWhenReady_data() {
        // The start time matters just for the rows that open; the others carry 0 as a filler.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<qint64>("startMs");
        // The sample video was left at 00:03:10, so 3 x 60 + 10 = 190 seconds, or 190000 ms, at 40
        // percent watched.
        QTest::newRow("compressed") << "compressed" << true << qint64(190000);
        // The same stored position is ignored at 100 percent, and the video starts from 0.
        QTest::newRow("watched whole") << "watched" << true << qint64(0);
        QTest::newRow("still compressing") << "compressing" << false << qint64(0);
        // An absent compression flag is treated like 0, and the tap opens nothing.
        QTest::newRow("compressing unknown") << "unknown" << false << qint64(0);
    }
    void aVideoOpensOnlyWhenReady() {
        QFETCH(QString, shape);
        QFETCH(bool, opens);
        QFETCH(qint64, startMs);
        testing::LectureFixture f;
        // The factory is global, so it is copied here and put back at the end.
        const NetworkVideoPlayerFactory real = networkVideoPlayerFactory();
        QList<qint64> starts;
        // The lambda refers to the local list, so it must be replaced again before this test
        // returns.
        networkVideoPlayerFactory() = [&starts](const QUrl&, qint64 start, QWidget* parent) {
            starts << start;
            return std::make_unique<QuietPlayer>(parent, start);
        };
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        models::lecture_details::Video video = testing::videoOf(5);
        if (shape == u"watched")
            video.watchPercentage = 100;
        if (shape == u"compressing")
            video.is_compressed = 0;
        if (shape == u"unknown")
            video.is_compressed.reset();
        f.loaded(testing::lectureWith({video}));
        QTRY_COMPARE(cards(page).size(), 1);
        // Stands for a request left over from an earlier back press. If opening did not clear it,
        // the new player would be told to close at once.
        exitVideoRequested = true;
        QTest::mouseClick(cards(page).first(), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Null when the lecture page is still the current one, which is what the rows that do not
        // open expect.
        auto* player = qobject_cast<DefaultPlayer*>(engine::navigator().currentPage());
        QCOMPARE(player != nullptr, opens);
        if (opens) {
            QVERIFY(!exitVideoRequested);
            // Comparing the whole list also shows that one player was made, not two. It is polled
            // because the player may be created after its page.
            QTRY_COMPARE(starts, QList<qint64>{startMs});
        }
        engine::navigator().reset();
        networkVideoPlayerFactory() = real;
        QTest::qWait(0);
    }

    // The chooser's video, note and other-file entries leave it for the new-element sheet of this
    // lecture; its quiz entry opens the editor over it.
    void theChooserOpensTheSheetOfTheKind_data() {
        // The hook text holds the kind and the lecture, so "attach 2 40" is a new note for lecture
        // 40.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("hook");
        QTest::addColumn<bool>("chooserStays");
        QTest::newRow("videos") << "chooseVideo"
                                << "attach 1 40" << false;
        QTest::newRow("notes") << "chooseNote"
                               << "attach 2 40" << false;
        QTest::newRow("other file") << "chooseOtherFile"
                                    << "attach 3 40" << false;
        // The quiz editor gets no quiz id, which the recorder writes as "new quiz".
        QTest::newRow("quiz") << "chooseQuiz"
                              << "new quiz" << true;
    }
    // The round "+" stands in the bottom's end corner: on the left in Arabic.
    void theAddButtonStandsInTheEndCorner_data() {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("en") << false;
        QTest::newRow("ar") << true;
    }
    void theAddButtonStandsInTheEndCorner() {
        QFETCH(bool, arabic);
        testing::LectureFixture f;
        // The language is set before the page is opened, so the page is laid out from right to
        // left from the start.
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        f.loaded(testing::lectureWith());
        QTRY_VERIFY(page->addButton()->isVisible());
        // The position is taken while the page is still in Arabic. The locale is then set back
        // before the comparisons, because a failing one returns at once and would leave Arabic to
        // later tests.
        const QRect at = page->addButton()->geometry();
        const int width = page->width();
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // One comparison serves both rows: the button's centre is in the left half exactly when
        // the language is Arabic.
        QCOMPARE(at.center().x() < width / 2, arabic);
        // The button's lower edge must lie in the bottom quarter of the page.
        QVERIFY(at.bottom() > page->height() * 3 / 4);
    }

    void theChooserOpensTheSheetOfTheKind() {
        QFETCH(QString, entry);
        QFETCH(QString, hook);
        QFETCH(bool, chooserStays);
        testing::LectureFixture f;
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        f.loaded(testing::lectureWith());
        // The button shows just over a loaded lecture, so the click has to wait for it.
        QTRY_VERIFY(page->addButton()->isVisible());
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        SettingLectureBottomSheet* chooser = nullptr;
        // Looked up under the navigator's current page on each poll, since the chooser opens after
        // the click.
        QTRY_VERIFY((chooser = engine::navigator().currentPage()->findChild<SettingLectureBottomSheet*>()));
        QStringList labels;
        for (SettingWidget* row : chooser->entries())
            labels << row->label()->text();
        // The comparison fixes the order of the entries as well as their texts.
        QCOMPARE(labels, (QStringList{"Videos", "Notes", "Quiz", "Other File"}));
        QTest::mouseClick(chooser->findChild<SettingWidget*>(entry), Qt::LeftButton);
        // Compared without polling, so the hook must be called during the click itself; the
        // chooser's closing may take longer and is polled.
        QCOMPARE(f.hooks, QStringList{hook});
        QTRY_COMPARE(engine::navigator().isOverlayOpen(), chooserStays);
    }

    // The element sheets' controller lives with the page's route: what was typed carries from one
    // sheet to the next, and a page opened anew starts empty.
    void theElementControllerLivesWithThePage() {
        testing::LectureFixture f;
        QVERIFY(f.openLecture());
        // This shared pointer keeps the controller alive after the route has dropped it, which
        // lets the test read its fields afterwards.
        auto elements = engine::registry().find<ManagerInnerElementLectureController>();
        elements->elementNameEnController = QStringLiteral("Week 3");
        elements->fileName = QStringLiteral("week3.pdf");
        elements->isChecked = true;
        // A second lookup has to give the same object, otherwise what was typed in one sheet would
        // be lost in the next.
        QCOMPARE(engine::registry().find<ManagerInnerElementLectureController>(), elements);
        engine::navigator().back();
        // Polled because the page, and its registration with it, goes on a later turn than back().
        QTRY_VERIFY(!engine::registry().isRegistered<ManagerInnerElementLectureController>());
        // The fields must be cleared on leaving, even though the test still holds the object.
        QVERIFY(elements->elementNameEnController.value().isEmpty() && elements->fileName.value().isEmpty());
        QVERIFY(!elements->isChecked.value());
        QVERIFY(f.openLecture());
        auto fresh = engine::registry().find<ManagerInnerElementLectureController>();
        // The old controller is still held, so its address cannot be reused and differing pointers
        // do mean a new object.
        QVERIFY(fresh != elements);
        QVERIFY(fresh->elementNameEnController.value().isEmpty() && !fresh->attach.value());
    }

    // A refused upload is told once, a second after the page is built, in megabytes.
    void theUploadRefusalIsToldOnce() {
        testing::LectureFixture f;
        // Set after the fixture is built, as its constructor resets the flag, and before the page
        // opens, as the page takes it then.
        uploadTooLargePending = true;
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        // The flag is already down while the message is still to come, so a second page could not
        // tell it again.
        QVERIFY(!uploadTooLargePending);
        QCOMPARE(engine::currentSnackBar(), QString());
        // The limit of 3000 ms leaves room for the one-second delay on a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(
            engine::currentSnackBar(),
            QStringLiteral("Please upload a file smaller than 1500 MB or wait for finishing all "
                           "the current uploads!!"),
            3000);
        engine::resetOverlays();
        chooseTab(page, "lectureNotesTab");
        // Longer than the one-second delay, so a message started again by the tab change would
        // have shown by now.
        QTest::qWait(1200);
        QCOMPARE(engine::currentSnackBar(), QString());
    }

    void theQuietReloadsWaitForAFirstLoadThatCameThrough_data() {
        // The three rows are a refusal, a success whose data is an empty array instead of an
        // object, and no connection at all.
        QTest::addColumn<QString>("failing");
        QTest::newRow("refused") << "refused";
        QTest::newRow("without its data") << "no data";
        QTest::newRow("offline") << "offline";
    }
    // A first load that did not come shows the failure view and nothing polls behind it; its retry
    // that comes through starts the reloads.
    void theQuietReloadsWaitForAFirstLoadThatCameThrough() {
        QFETCH(QString, failing);
        testing::LectureFixture f;
        const QString path = QStringLiteral("teacher/class/details");
        // Kept before goOffline() so that the retry can reach the server again. In the other two
        // rows, putting it back changes nothing.
        const QString reachable = apiBaseUrl;
        if (failing == u"offline")
            f.goOffline();
        else
            f.server.on(path, ScriptedReply::json(200, failing == u"refused"
                                                           ? R"({"success":false,"message":"Not now"})"
                                                           : R"({"success":true,"message":"","data":[]})"));
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        QTRY_VERIFY(f.course->treeLoad.value().isFailed());
        // Null rather than merely stopped: the timer is not made until a load has come through.
        QVERIFY(!page->pollTimer());

        apiBaseUrl = reachable;
        // An empty object is enough to count as a lecture that came, unlike the empty array above.
        f.server.on(path, ScriptedReply::json(200, R"({"success":true,"message":"","data":{}})"));
        // Calls load() directly instead of pressing the retry button, and does not wait for it;
        // the timer's appearance tells that it came through.
        engine::detach(page, page->load());
        QTRY_VERIFY(page->pollTimer());
        QVERIFY(page->pollTimer()->isActive());
    }

    // At most one quiet reload at a time, and one that failed does not end them.
    void quietReloadsNeverOverlapAndOutliveAFailure() {
        testing::LectureFixture f;
        // Asked before the page is opened, since the probe compares the total number of requests
        // and the page would add its own.
        if (!testing::controllerSends(f.server, *f.course))
            QSKIP("the course tree controller of this build sends no requests yet");
        const QString path = QStringLiteral("teacher/class/details");
        // Shared by the first load and the reloads after the failure, so the one in between is the
        // sole reply that fails.
        const ScriptedReply lecture = ScriptedReply::json(200, R"({"success":true,"message":"","data":{}})");
        // The first load, then a quiet reload that fails slowly, then the ones after it.
        f.server.on(path,
                    QList<ScriptedReply>{
                        lecture, ScriptedReply::text(500, "down").delayedBy(std::chrono::milliseconds(200)),
                        lecture});
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        QTRY_COMPARE(f.server.requestsTo(path).size(), 1); // the page's own first load
        // The first load must be over, or the reload below could be refused for that reason and
        // the count would prove nothing.
        QTRY_VERIFY(page->pollIdle());
        const qsizetype before = f.server.requestsTo(path).size();
        engine::detach(page, page->quietReload());
        // The reply to the first reload is held back for 200 ms, so this call comes while that one
        // is still running.
        engine::detach(page, page->quietReload()); // while the first runs: nothing
        QTRY_VERIFY(page->pollIdle());
        // Two calls, one request: the second was dropped and not kept for later.
        QCOMPARE(f.server.requestsTo(path).size(), before + 1);
        // The reload before this one ended in an error 500. This call sends a request only if that
        // failure also cleared the mark of a running reload.
        engine::detach(page, page->quietReload());
        QTRY_COMPARE(f.server.requestsTo(path).size(), before + 2);
    }

    // The back keys close the busy overlay, tell a starting player to leave, and leave the page
    // once; the display may sleep again once the page is gone, and its quiet reload with it.
    void leavingReleasesTheWakeLock() {
        testing::LectureFixture f;
        // The reload timer appears after a load that came through, so this test needs an answer in
        // place of the fixture's silence.
        f.server.on(QStringLiteral("teacher/class/details"),
                    ScriptedReply::json(200, R"({"success":true,"message":"","data":{}})"));
        // Gives the navigator a page to return to; its route is what the last check expects.
        engine::navigator().setHome([] { return new testing::StandIn(QStringLiteral("/")); });
        DetailsLecture* page = f.openLecture();
        QVERIFY(page);
        // A QPointer turns null when its object is deleted, so the lock can be asked about after
        // the page is gone.
        QPointer<engine::WakeLock> lock = page->wakeLock();
        QVERIFY(lock->isHeld());
        f.loaded(testing::lectureWith());
        QTRY_VERIFY(page->pollTimer());
        QPointer<QTimer> poll = page->pollTimer();
        QVERIFY(poll->isActive());
        QCOMPARE(poll->interval(), DetailsLecture::pollMilliseconds);
        engine::showBusy();
        // Taken with the lecture page open, so exactly one less afterwards means that the page was
        // left once.
        const int depth = engine::navigator().depth();
        // One call has three results: the busy overlay closes, the player is told to leave, and
        // the page is popped.
        page->showExitPopup();
        QVERIFY(!engine::isBusy());
        QVERIFY(exitVideoRequested);
        QCOMPARE(engine::navigator().depth(), depth - 1);
        // The lock must be let go at once, whether it is already deleted or still waits for
        // deletion with its page.
        QVERIFY(!lock || !lock->isHeld());
        // The lock and the timer have to be deleted with the page; a timer left running would go
        // on reading a lecture nobody sees.
        QTRY_VERIFY(!lock && !poll);
        QCOMPARE(engine::navigator().currentRoute(), QStringLiteral("/"));
    }
};

// Supplies main() with an application object and runs the slots. The generated .moc is included
// after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(LecturePage)
#include "tst_details_lecture.moc"
#include "utils/translation.h"
