/*
 * Drives the lecture's element controller through the life of an element: judging a file's
 * extension and size, picking it, sending changed names and starting a live video. Each test first
 * scripts the outside world in the fixture, meaning the server's reply or the file dialog's
 * answer, then calls the controller and reads what came of it. The results are found in the
 * controller's own fields, the recorded requests, the recorded stream openings and the engine's
 * navigator and snack bar. Where a test judges whether the sheet closes, it must open one before
 * the call, because the controller acts on whatever lies on top.
 */
#include "element_fixture.h"

#include "engine/async/detach.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>

using namespace testing;

namespace {

// A sheet over the home page, as an element sheet is shown.
void showSheet() {
    // Detached and not awaited, so that the test goes on while the sheet is open. A QVERIFY that
    // fails in a helper returns from the helper alone: the test is marked as failed but its
    // remaining lines still run.
    engine::detach(nullptr,
                   engine::navigator().showBottomSheet([] { return new QLabel(QStringLiteral("sheet")); }));
    QVERIFY(QTest::qWaitFor([] { return engine::navigator().isOverlayOpen(); }));
}

// Something under the sheet that a refusal must leave open.
void openPageUnder() {
    // The first page counts as depth 1, this one makes it 2, and a sheet on top makes it 3. The
    // tests below count on these numbers.
    engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/home")));
    QVERIFY(QTest::qWaitFor([] { return engine::navigator().depth() == 2; }));
}

// The reply of a server that grants the live video. Its numeric id must reach the stream screen as
// 501, and its key is a recognisable word that can be searched for in the console output.
const QByteArray liveOk = "{\"success\":true,\"message\":\"created\",\"data\":{\"id\":501,"
                          "\"rtmp_link\":\"rtmps://live.example:443/app\",\"stream_key\":\"sk-secret\"}}";

// Every console line while a test runs, to look for secrets.
QStringList& consoleLines() {
    static QStringList lines;
    return lines;
}

// Qt takes a plain function as its message handler, which cannot capture anything, so the lines go
// to a static list. That list outlives a test and has to be cleared before it is used.
void recordLine(QtMsgType, const QMessageLogContext&, const QString& message) {
    consoleLines().append(message);
}

} // namespace

// Each data row gets a new fixture, so dialog answers, recorded requests and opened streams do not
// carry over from one row to the next.
class TestElementManager : public QObject {
    Q_OBJECT

    std::unique_ptr<ElementFixture> f;

private slots:
    void init() { f = std::make_unique<ElementFixture>(); }
    // Destroys the fixture before the next init(). Without this, make_unique would build the new
    // fixture while the old one still lived, and the old destructor, which clears the shared
    // upload list, would run after the new setup.
    void cleanup() { f.reset(); }

    void checkExt_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        // The refusals are compared letter by letter, spelling and punctuation included, so a
        // change of wording in the controller has to be made here too.
        const QString video = QStringLiteral("Extention must be MOV.MP4.MPEG.MPG.AVI");
        const QString other =
            QStringLiteral("Extention must be jpg,png,zip,doc,xls,xlsx,ppt,pptx,docx,jpeg,bmp,gif");
        for (const char* ext : {"mov", "mp4", "mpeg", "mpg", "avi"})
            QTest::addRow("video %s", ext) << "video" << ext << QString();
        QTest::newRow("video txt") << "video"
                                   << "txt" << video;
        QTest::newRow("video pdf") << "video"
                                   << "pdf" << video;
        QTest::newRow("note pdf") << "note"
                                  << "pdf" << QString();
        QTest::newRow("note mp4") << "note"
                                  << "mp4" << QStringLiteral("Extention must be pdf");
        for (const char* ext :
             {"jpg", "png", "zip", "doc", "xls", "xlsx", "ppt", "pptx", "docx", "jpeg", "bmp", "gif"})
            QTest::addRow("file %s", ext) << "file" << ext << QString();
        QTest::newRow("file exe") << "file"
                                  << "exe" << other;
        QTest::newRow("a name without a dot, judged whole") << "file"
                                                            << "readme" << other;
    }
    void checkExt() {
        QFETCH(QString, word);
        QFETCH(QString, extension);
        QFETCH(QString, refusal);
        openPageUnder();
        showSheet();
        auto elements = f->elements();
        // A planted message, which tells "left alone" from "cleared": an accepted extension must
        // not touch it, and a refusal must replace it.
        elements->errorMessage = QStringLiteral("before");
        const bool accepted = elements->checkExt(word, extension);
        QCOMPARE(accepted, refusal.isEmpty());
        QCOMPARE(elements->errorMessage, refusal.isEmpty() ? QStringLiteral("before") : refusal);
        // A refusal closes the sheet and nothing under it.
        QCOMPARE(engine::navigator().isOverlayOpen(), accepted);
        // Opened as page 1, page 2 and the sheet, so 3 while the sheet stays. A refusal must take
        // away one level and give 2; closing twice would give 1.
        QCOMPARE(engine::navigator().depth(), accepted ? 3 : 2);
    }

    void checkSize_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal");
        // This is 2 * 1024 * 1024 * 1024, one more than a 32-bit int can hold, hence qint64 in the
        // column and in the literals.
        const qint64 twoGb = 2147483648LL;
        const qint64 hundredMb = 104857600LL;
        // The limits are inclusive although the messages say "less than": exactly 2147483648 bytes
        // pass and 2147483649 are refused.
        QTest::newRow("video at the limit") << "video" << twoGb << QString();
        QTest::newRow("video a byte over")
            << "video" << twoGb + 1 << QStringLiteral("Video size should be less than 2Gb");
        QTest::newRow("note at the limit") << "note" << hundredMb << QString();
        QTest::newRow("note a byte over")
            << "note" << hundredMb + 1 << QStringLiteral("Note size should be less than 100Mb");
        // The limit goes by the word, not by the largest size allowed anywhere: the size that
        // passes for a video or a file is refused for a note.
        QTest::newRow("note of 2 Gb")
            << "note" << twoGb << QStringLiteral("Note size should be less than 100Mb");
        QTest::newRow("file at the limit") << "file" << twoGb << QString();
        QTest::newRow("file a byte over")
            << "file" << twoGb + 1 << QStringLiteral("Note size should be less than 2Gb");
        QTest::newRow("empty file") << "video" << qint64(0) << QString();
    }
    void checkSize() {
        QFETCH(QString, word);
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        // The file is only given its length and no content is written, which is enough because the
        // check is handed a QFileInfo. That keeps the rows of two gigabytes quick.
        const QString path = f->fileOf(QStringLiteral("element.bin"), size);
        openPageUnder();
        showSheet();
        auto elements = f->elements();
        QCOMPARE(elements->checkSize(word, QFileInfo(path)), refusal.isEmpty());
        // No message is planted here, so an accepted row also relies on the controller starting
        // with an empty one.
        QCOMPARE(elements->errorMessage, refusal);
        QCOMPARE(engine::navigator().isOverlayOpen(), refusal.isEmpty());
        QCOMPARE(engine::navigator().depth(), refusal.isEmpty() ? 3 : 2);
    }

    // An unknown word, a missing file and a folder give false and leave the message and the sheet.
    void checkSizeWithoutAnAnswer_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("file"); // "missing", "folder" or "small"
        QTest::newRow("missing file") << "video"
                                      << "missing";
        QTest::newRow("a folder") << "note"
                                  << "folder";
        QTest::newRow("unknown word") << "quiz"
                                      << "small";
    }
    void checkSizeWithoutAnAnswer() {
        QFETCH(QString, word);
        QFETCH(QString, file);
        // This file is never created, so the path serves the "missing" row as it is; the other two
        // rows replace it.
        QString path = f->folder.filePath(QStringLiteral("gone.mp4"));
        if (file == u"folder")
            path = f->folder.path();
        else if (file == u"small")
            path = f->fileOf(QStringLiteral("small.mp4"), 10);
        showSheet();
        auto elements = f->elements();
        elements->errorMessage = QStringLiteral("before");
        QVERIFY(!elements->checkSize(word, QFileInfo(path)));
        // The word is unknown to the extension check as well, even with an extension that passes
        // for a video. The checks after this cover both calls.
        if (word == u"quiz")
            QVERIFY(!elements->checkExt(word, QStringLiteral("mp4")));
        QCOMPARE(elements->errorMessage, QStringLiteral("before"));
        QVERIFY(engine::navigator().isOverlayOpen());
    }

    // Each picker asks the dialog for its kind of file, and the choice lands on a later turn.
    void pickers_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<int>("kind");
        QTest::newRow("pickFile") << "pickFile" << int(PickKind::AnyFile);
        QTest::newRow("uploadIntro") << "uploadIntro" << int(PickKind::AnyFile);
        QTest::newRow("uploadIntroFromGallary") << "uploadIntroFromGallary" << int(PickKind::Video);
        QTest::newRow("uploadOtherFromGallary") << "uploadOtherFromGallary" << int(PickKind::Image);
    }
    void pickers() {
        QFETCH(QString, picker);
        QFETCH(int, kind);
        auto elements = f->elements();
        // Starts a new task on each call, since the picker runs twice: once cancelled, once with a
        // file. The return type is deduced, so the four pickers must return the same task type.
        const auto run = [&] {
            if (picker == u"pickFile")
                return elements->pickFile();
            if (picker == u"uploadIntro")
                return elements->uploadIntro();
            if (picker == u"uploadIntroFromGallary")
                return elements->uploadIntroFromGallary();
            return elements->uploadOtherFromGallary();
        };
        // Cancelled: nothing changes.
        f->answer = std::nullopt;
        // A planted size, to show that a cancelled dialog leaves even an earlier value in place.
        elements->fileSize = 9;
        await(run());
        // The fixture notes the kind on each request for a file, so this also shows that the
        // dialog was opened exactly once.
        QCOMPARE(f->asked, QList<PickKind>{PickKind(kind)});
        QVERIFY(!elements->attach.value());
        QCOMPARE(elements->filePath.value(), QString());
        QCOMPARE(elements->fileSize, qint64(9));

        f->answer = PickedFile{QStringLiteral("/home/t/Week 4/clip.final.mp4"), 5000};
        // Detached so that the test can look between the question and the answer. The fake dialog
        // answers on a later turn of the event loop, which cannot come before QTRY_VERIFY runs the
        // loop.
        engine::detach(elements.get(), run());
        QVERIFY(!elements->attach.value()); // not before the dialog answers
        QTRY_VERIFY(elements->attach.value());
        QCOMPARE(elements->filePath.value(), QStringLiteral("/home/t/Week 4/clip.final.mp4"));
        // The name is what follows the last slash. The space in the folder and the extra dot in
        // the name are there to catch splitting at the wrong character.
        QCOMPARE(elements->fileName.value(), QStringLiteral("clip.final.mp4"));
        QCOMPARE(elements->fileSize, qint64(5000));

        elements->removeFile();
        QVERIFY(!elements->attach.value());
        QCOMPARE(elements->fileName.value(), QString());
        QCOMPARE(elements->filePath.value(), QString());
    }

    // The ids are those of the elements the fixture loads: video 71, note 72 and other file 73.
    // Share is true for the video and the other file too, yet their lists hold no can_share, as
    // that field belongs to notes.
    void updateElementSendsTheFieldsOfItsKind_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("share");
        QTest::addColumn<QList<FormPart>>("sent");
        QTest::newRow("video") << "Video" << qint64(71) << true
                               << QList<FormPart>{{"id", "71"},
                                                  {"name_en", "Forces"},
                                                  {"name_ar", "القوى"},
                                                  {"type", "Video"}};
        QTest::newRow("note, shared") << "Note" << qint64(72) << true
                                      << QList<FormPart>{{"id", "72"},
                                                         {"name_en", "Forces"},
                                                         {"name_ar", "القوى"},
                                                         {"type", "Note"},
                                                         {"can_share", "1"}};
        QTest::newRow("note, not shared") << "Note" << qint64(72) << false
                                          << QList<FormPart>{{"id", "72"},
                                                             {"name_en", "Forces"},
                                                             {"name_ar", "القوى"},
                                                             {"type", "Note"},
                                                             {"can_share", "0"}};
        QTest::newRow("other file") << "OtherFile" << qint64(73) << true
                                    << QList<FormPart>{{"id", "73"},
                                                       {"name_en", "Forces"},
                                                       {"name_ar", "القوى"},
                                                       {"type", "OtherFile"}};
    }
    void updateElementSendsTheFieldsOfItsKind() {
        QFETCH(QString, type);
        QFETCH(qint64, id);
        QFETCH(bool, share);
        QFETCH(QList<FormPart>, sent);
        f->server.on(QStringLiteral("teacher/courses/elements/update"),
                     ScriptedReply::json(200, R"({"success":true,"message":"Updated"})"));
        openPageUnder();
        showSheet();
        auto elements = f->elements();
        elements->elementNameEnController = QStringLiteral("Forces");
        elements->elementNameArController = QStringLiteral("القوى");
        elements->isChecked = share;
        // The address given last is not in the expected parts, so it must not be sent.
        await(elements->updateElement(type, id, QStringLiteral("https://files.example/kept.bin")));
        const auto requests = f->server.requestsTo(QStringLiteral("teacher/courses/elements/update"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("POST"));
        // Compares lists, so the order of the fields counts as well as their names and values, and
        // an additional field fails the row.
        QCOMPARE(formParts(requests.first()), sent);
        // The lecture shows the new name, only the sheet closes, and the server's word is green.
        const auto held = f->course->lectureElements.value();
        // The fixture's lecture holds one video, one note and one other file, so first() is the
        // element just edited.
        const QString shown = type == u"Video"  ? held.videos->first().name.en.value_or(QString())
                              : type == u"Note" ? held.notes->first().name.en.value_or(QString())
                                                : held.others->first().name.en.value_or(QString());
        QCOMPARE(shown, QStringLiteral("Forces"));
        QVERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(engine::navigator().depth(), 2);
        QCOMPARE(engine::currentSnackBar(), QStringLiteral("Updated"));
        QVERIFY(!engine::isBusy());
    }

    // A refusal and a lost request leave the sheet open and the lecture as it was.
    void updateElementThatDidNotGoThrough_data() {
        QTest::addColumn<QList<ScriptedReply>>("replies");
        QTest::addColumn<QString>("snackBar");
        QTest::newRow("refused") << QList<ScriptedReply>{ScriptedReply::json(
                                        200, R"({"success":false,"message":"Name taken"})")}
                                 << "Name taken";
        // Two lost replies are scripted, so a second attempt, should one be made, is lost too and
        // cannot reach the server by chance. The user gets no snack bar from this path.
        QTest::newRow("connection lost")
            << QList<ScriptedReply>{ScriptedReply::dropped(), ScriptedReply::dropped()} << "";
    }
    void updateElementThatDidNotGoThrough() {
        QFETCH(QList<ScriptedReply>, replies);
        QFETCH(QString, snackBar);
        f->server.on(QStringLiteral("teacher/courses/elements/update"), replies);
        showSheet();
        auto elements = f->elements();
        elements->elementNameEnController = QStringLiteral("Forces");
        elements->elementNameArController = QStringLiteral("القوى");
        await(elements->updateElement(QStringLiteral("Video"), 71, QString()));
        QVERIFY(engine::navigator().isOverlayOpen());
        // The name the fixture gave the video. The new name may be shown only once the server has
        // accepted it, otherwise the lecture would differ from what is stored.
        QCOMPARE(f->course->lectureElements.value().videos->first().name.en, QStringLiteral("Video 71"));
        QCOMPARE(engine::currentSnackBar(), snackBar);
        QVERIFY(!engine::isBusy());
    }

    void createLiveVideo_data() {
        QTest::addColumn<qint64>("lecture");
        QTest::addColumn<QByteArray>("reply"); // empty: nothing may be sent
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("snackBar");
        QTest::newRow("created") << qint64(40) << liveOk << true << "";
        QTest::newRow("refused") << qint64(40) << QByteArray(R"({"success":false,"message":"No live now"})")
                                 << false << "No live now";
        // The server reports success here and in the next row, but the data cannot start a stream:
        // one has a web address in place of an RTMP one, the other has no key. Success alone must
        // not open the stream screen.
        QTest::newRow("not an RTMP address")
            << qint64(40)
            << QByteArray("{\"success\":true,\"data\":{\"id\":501,\"rtmp_link\":\"https://evil.example/"
                          "x\",\"stream_key\":\"k\"}}")
            << false << "The live video cannot be started";
        QTest::newRow("no stream key")
            << qint64(40)
            << QByteArray(
                   "{\"success\":true,\"data\":{\"id\":501,\"rtmp_link\":\"rtmp://live.example/app\"}}")
            << false << "The live video cannot be started";
        // A lecture id of 0 stands for no lecture. The empty reply leaves the server unscripted,
        // and the test then expects that no request was made at all.
        QTest::newRow("no lecture") << qint64(0) << QByteArray() << false
                                    << "The lecture of this live video is not known";
    }
    void createLiveVideo() {
        QFETCH(qint64, lecture);
        QFETCH(QByteArray, reply);
        QFETCH(bool, opens);
        QFETCH(QString, snackBar);
        if (!reply.isEmpty())
            f->server.on(QStringLiteral("teacher/courses/elements/create"), ScriptedReply::json(200, reply));
        consoleLines().clear();
        // The recorder is in place for this one call. No check stands before the old handler is
        // put back, because a failing check returns at once and would leave the recorder installed
        // for the tests that follow.
        const QtMessageHandler before = qInstallMessageHandler(recordLine);
        // The Arabic name is passed before the English one. The two are both strings, so swapping
        // them would compile; the body compared below would show it.
        await(f->elements()->createLiveVideo(lecture, QStringLiteral("بث"), QStringLiteral("Live")));
        qInstallMessageHandler(before);
        QVERIFY(!consoleLines().join(u'\n').contains(QStringLiteral("sk-secret")));
        const auto requests = f->server.requestsTo(QStringLiteral("teacher/courses/elements/create"));
        QCOMPARE(requests.size(), reply.isEmpty() ? 0 : 1);
        // Compares the raw bytes, so this fixes the order of the keys, the compact form and the
        // numbers written without quotes, not just the values.
        if (!reply.isEmpty())
            QCOMPARE(requests.first().body,
                     QByteArray(R"({"class_id":40,"name_en":"Live","name_ar":"بث","is_live":1})"));
        QCOMPARE(f->streams.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(f->streams.first(), (QStringList{QStringLiteral("rtmps://live.example:443/app"),
                                                      QStringLiteral("sk-secret"), QStringLiteral("501")}));
        // In the created row this is empty: the server's "created" message is not shown, as the
        // stream screen opens instead.
        QCOMPARE(engine::currentSnackBar(), snackBar);
        QVERIFY(!engine::isBusy());
    }

    // A second start while the first runs sends nothing; a lost request opens nothing.
    void createLiveVideoOnceAtATime() {
        // The delay of 100 milliseconds keeps the first request on its way while the second start
        // is made; with an instant reply the two might simply follow each other.
        f->server.on(QStringLiteral("teacher/courses/elements/create"),
                     ScriptedReply::json(200, liveOk).delayedBy(std::chrono::milliseconds(100)));
        auto elements = f->elements();
        engine::detach(elements.get(),
                       elements->createLiveVideo(40, QStringLiteral("a"), QStringLiteral("b")));
        // This call has to finish by itself without opening anything. The first one is still
        // running, so the stream is waited for afterwards and the requests are counted only then.
        await(elements->createLiveVideo(40, QStringLiteral("a"), QStringLiteral("b")));
        QTRY_COMPARE(f->streams.size(), 1);
        QCOMPARE(f->server.requestsTo(QStringLiteral("teacher/courses/elements/create")).size(), 1);

        f->server.on(QStringLiteral("teacher/courses/elements/create"), ScriptedReply::dropped());
        await(elements->createLiveVideo(40, QStringLiteral("a"), QStringLiteral("b")));
        // Still 1, from the first start: the lost request added no second opening, and the busy
        // state must be lifted even though no reply came.
        QCOMPARE(f->streams.size(), 1);
        QVERIFY(!engine::isBusy());
    }
};

QTEST_MAIN(TestElementManager)
#include "tst_element_manager.moc"
