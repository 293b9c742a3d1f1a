// The upload worker against the scripted server: the parts of each request and their order, the
// progress of a row, one entry at a time in queue order, a refusal kept for a retry or its removal
// and said where the teacher is, transport failures, the rows of each lecture, and the token taken
// when a request goes out.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/upload_worker.h"
#include "constants/app_state.h"
#include "engine/overlay/overlays.h"
#include "models/upload_file_model.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

using testing::ScriptedReply;
using namespace std::chrono_literals;

namespace {

const QString createPath = QStringLiteral("teacher/courses/elements/create");
const QString updatePath = QStringLiteral("teacher/courses/elements/update");
const QByteArray taken = R"({"success":true,"message":"Uploaded successfully.","data":{"id":9501}})";

models::UploadFileModel entryOf(const QString& funType, qint64 lecture, const QString& word,
                                const QString& path, const QString& name = QStringLiteral("Week 4")) {
    models::UploadFileModel e;
    e.funType = funType;
    e.id = funType == u"update" ? QStringLiteral("812") : QStringLiteral("4711");
    e.classId = lecture;
    e.nameEn = name;
    e.nameAr = QStringLiteral("الأسبوع 4");
    e.path = path;
    e.fileNameToSend = word;
    e.canShare = QStringLiteral("1");
    e.type = funType == u"update" && word == u"file" ? QStringLiteral("OtherFile") : word;
    e.size = QFileInfo(path).size();
    return e;
}

struct Part {
    QString name;
    QString value; // the text, or "<file name>:<bytes>" for a file
    bool operator==(const Part&) const = default;
};

QList<Part> partsOf(const testing::RecordedRequest& request) {
    QList<Part> out;
    for (const sandbox::FormPart& p : request.parts())
        out.append({p.name, !p.isFile() ? QString::fromUtf8(p.data)
                                        : *p.fileName + u':' + QString::number(p.data.size())});
    return out;
}

QStringList names(const QList<UploadRow>& rows) {
    QStringList out;
    for (const UploadRow& row : rows)
        out << row.name;
    return out;
}

} // namespace

Q_DECLARE_METATYPE(QList<Part>)

class UploadWorkerTest : public QObject {
    Q_OBJECT

    QString file(const QString& name, qint64 bytes) {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        out.write(QByteArray(bytes, 'v'));
        return path;
    }

private slots:
    void init() {
        uploadList.clear();
        uploadViewList.clear();
    }
    void cleanup() {
        uploadList.clear();
        uploadViewList.clear();
    }

    // A new element goes to "create" with the lecture, a replacement to "update" with the element's
    // id; then the names, the type, the share flag and the file under the kind's word.
    void theRequestCarriesItsPartsInOrder_data() {
        QTest::addColumn<QString>("funType");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QList<Part>>("parts");
        const QList<Part> names{{"name_en", "Week 4"}, {"name_ar", "الأسبوع 4"}};
        const auto parts = [&](Part first, const char* type, Part file) {
            return QList<Part>{first} + names + QList<Part>{{"type", type}, {"can_share", "1"}, file};
        };
        QTest::newRow("new video") << "create"
                                   << "video" << createPath << "clip.mp4"
                                   << parts({"class_id", "40"}, "video", {"video", "clip.mp4:2048"});
        QTest::newRow("new note") << "create"
                                  << "note" << createPath << "clip.pdf"
                                  << parts({"class_id", "40"}, "note", {"note", "clip.pdf:2048"});
        QTest::newRow("replaced file") << "update"
                                       << "file" << updatePath << "sheet.zip"
                                       << parts({"id", "812"}, "OtherFile", {"file", "sheet.zip:2048"});
        // A line break in the name would start a header of its own in the part.
        QTest::newRow("file name with a line break")
            << "create"
            << "video" << createPath << "clip\r\nX-Part: 1.mp4"
            << parts({"class_id", "40"}, "video", {"video", "clip  X-Part: 1.mp4:2048"});
    }
    void theRequestCarriesItsPartsInOrder() {
        QFETCH(QString, funType);
        QFETCH(QString, word);
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QList<Part>, parts);
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-1"));
        f.server.on(path, ScriptedReply::json(200, taken));
        auto worker = registerOrKeep<UploadWorker>();
        QSignalSpy uploaded(worker.get(), &UploadWorker::uploaded);
        worker->enqueue(entryOf(funType, 40, word, file(fileName, 2048)));
        QTRY_COMPARE(uploaded.size(), 1);
        QCOMPARE(uploaded.first().first().toLongLong(), 40);
        const QList<testing::RecordedRequest> sent = f.server.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(partsOf(sent.first()), parts);
        QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer tok-1"));
        // Taken: gone from both lists and from the rows.
        QVERIFY(uploadList.isEmpty());
        QVERIFY(uploadViewList.isEmpty());
        QVERIFY(worker->rows.value().isEmpty());
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // A row shows the share sent while its body goes out, in whole per cents up to 100.
    void progressIsReported() {
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-1"));
        f.server.on(createPath, ScriptedReply::json(200, taken));
        auto worker = registerOrKeep<UploadWorker>();
        QList<int> seen;
        QPropertyNotifier watching = worker->rows.addNotifier([&] {
            for (const UploadRow& row : worker->rows.value())
                if (row.running && (seen.isEmpty() || seen.last() != row.percent()))
                    seen << row.percent();
        });
        QSignalSpy uploaded(worker.get(), &UploadWorker::uploaded);
        worker->enqueue(entryOf(QStringLiteral("create"), 40, QStringLiteral("video"),
                                file(QStringLiteral("big.mp4"), 8 * 1024 * 1024)));
        QTRY_COMPARE(uploaded.size(), 1);
        QVERIFY2(seen.size() >= 2, qPrintable(QString::number(seen.size())));
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    }

    // Entries go one at a time in queue order; a refused one keeps its row and both list entries
    // with the server's message, the next goes on, and a retry sends it again until it is taken.
    void aRefusalIsKeptForARetry() {
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-1"));
        f.server.on(createPath,
                    QList<ScriptedReply>{
                        ScriptedReply::json(200, R"({"success":false,"message":"The lecture is closed"})"),
                        ScriptedReply::json(200, taken)});
        auto worker = registerOrKeep<UploadWorker>();
        QList<int> runningAtArrival;
        connect(&f.server, &testing::ScriptedServer::requestReceived, this, [&] {
            int running = 0;
            for (const UploadRow& row : worker->rows.value())
                running += row.running ? 1 : 0;
            runningAtArrival << running;
        });
        QSignalSpy uploaded(worker.get(), &UploadWorker::uploaded);
        worker->enqueue(entryOf(QStringLiteral("create"), 40, QStringLiteral("video"),
                                file(QStringLiteral("a.mp4"), 100), QStringLiteral("First")));
        worker->enqueue(entryOf(QStringLiteral("create"), 41, QStringLiteral("note"),
                                file(QStringLiteral("b.pdf"), 100), QStringLiteral("Second")));
        QTRY_COMPARE(uploaded.size(), 1);
        QCOMPARE(uploaded.first().first().toLongLong(), 41);
        QCOMPARE(runningAtArrival, (QList<int>{1, 1}));
        QCOMPARE(names(worker->rows.value()), QStringList{"First"});
        const UploadRow failed = worker->rows.value().first();
        QCOMPARE(failed.failure, QStringLiteral("The lecture is closed"));
        QVERIFY(!failed.running);
        QCOMPARE(uploadList.size(), 1);
        QCOMPARE(uploadViewList.size(), 1);
        QCOMPARE(uploadList.first().nameEn, std::optional<QString>("First"));

        worker->retry(failed.id);
        QTRY_COMPARE(uploaded.size(), 2);
        QCOMPARE(uploaded.last().first().toLongLong(), 40);
        QVERIFY(worker->rows.value().isEmpty());
        QVERIFY(uploadList.isEmpty() && uploadViewList.isEmpty());
        QCOMPARE(f.server.requestsTo(createPath).size(), 3);
    }

    // A refusal is said in a snack bar unless a row of that entry is on screen, where it shows why;
    // a worker the registry let go says nothing.
    void aRefusalIsSaidWhereTheTeacherIs_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("snackBar");
        QTest::newRow("its row on screen") << "on screen" << QString();
        QTest::newRow("its row nowhere") << "nowhere"
                                         << "Week 4 was not uploaded: The note must be a PDF file.";
        QTest::newRow("the worker let go") << "let go" << QString();
    }
    void aRefusalIsSaidWhereTheTeacherIs() {
        QFETCH(QString, where);
        QFETCH(QString, snackBar);
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-1"));
        engine::resetOverlays();
        const ScriptedReply refused =
            ScriptedReply::json(200, R"({"success":false,"message":"The note must be a PDF file."})");
        // Let go while its request is out.
        f.server.on(createPath, where == u"let go" ? ScriptedReply::dropped().delayedBy(200ms) : refused);
        auto worker = registerOrKeep<UploadWorker>();
        worker->enqueue(entryOf(QStringLiteral("create"), 40, QStringLiteral("note"),
                                file(QStringLiteral("sheet.pdf"), 100)));
        const quint64 serial = worker->rows.value().first().serial;
        if (where == u"on screen")
            worker->rowShown(serial, true);
        if (where == u"let go") {
            QVERIFY(f.server.waitForRequests(1));
            engine::registry().reset();
        }
        QTRY_VERIFY(!worker->rows.value().first().failure.isEmpty());
        QCOMPARE(engine::currentSnackBar(), snackBar);
        worker->rowShown(serial, false);
    }

    // A failed entry can be taken off the queue and both lists, never sent again; one still on
    // its way or waiting stays.
    void aFailedEntryCanBeRemoved() {
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-1"));
        f.server.on(createPath, QList<ScriptedReply>{
                                    ScriptedReply::json(
                                        200, R"({"success":false,"message":"The note must be a PDF file."})"),
                                    ScriptedReply::stalled()});
        auto worker = registerOrKeep<UploadWorker>();
        const QString path = file(QStringLiteral("f.pdf"), 100);
        for (const char* name : {"Refused", "Sending", "Waiting"})
            worker->enqueue(entryOf(QStringLiteral("create"), 40, QStringLiteral("note"), path,
                                    QString::fromLatin1(name)));
        QTRY_VERIFY(worker->rows.value().size() == 3 && worker->rows.value().at(1).running);
        // The refused one and the one on its way have both reached the server.
        QTRY_COMPARE(f.server.requestsTo(createPath).size(), 2);
        const QList<UploadRow> before = worker->rows.value();
        QVERIFY(!before.first().failure.isEmpty());
        for (const UploadRow& row : before)
            worker->remove(row.serial);
        QCOMPARE(names(worker->rows.value()), (QStringList{"Sending", "Waiting"}));
        QCOMPARE(uploadList.size(), 2);
        QCOMPARE(uploadViewList.size(), 2);
        for (const QList<models::UploadFileModel>* list : {&uploadList, &uploadViewList})
            QVERIFY(std::none_of(list->cbegin(), list->cend(),
                                 [](const models::UploadFileModel& m) { return m.nameEn == u"Refused"; }));
        worker->retry(before.first().id);
        testing::fence(f.server);
        QCOMPARE(f.server.requestsTo(createPath).size(), 2);
    }

    // A failure of the transport is told in the teacher's words and kept for a retry; a body that
    // started is never sent a second time.
    void transportFailuresAreKept_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("requests");
        QTest::newRow("connection dropped") << "dropped"
                                            << "No Internet connection" << 1;
        QTest::newRow("no byte back for the idle limit") << "stalled"
                                                         << "Connection timedout" << 1;
        QTest::newRow("file gone") << "gone"
                                   << "The file cannot be read" << 0;
        QTest::newRow("not JSON") << "html"
                                  << "Something went wrong" << 1;
        QTest::newRow("refused without message") << "silent"
                                                 << "Something went wrong" << 1;
    }
    void transportFailuresAreKept() {
        QFETCH(QString, shape);
        QFETCH(QString, failure);
        QFETCH(int, requests);
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-1"));
        if (shape == u"stalled") {
            NetworkService::timing().uploadIdle = std::chrono::milliseconds(300);
            f.server.on(createPath, ScriptedReply::stalled());
        } else if (shape == u"dropped")
            f.server.on(createPath, QList<ScriptedReply>{ScriptedReply::dropped(), ScriptedReply::dropped()});
        else if (shape == u"html")
            f.server.on(createPath, ScriptedReply::text(413, "<html>Request Entity Too Large</html>"));
        else
            f.server.on(createPath, ScriptedReply::json(200, R"({"success":false})"));
        QString path = file(QStringLiteral("c.mp4"), 50000);
        if (shape == u"gone")
            path = m_dir.filePath(QStringLiteral("missing.mp4"));
        auto worker = registerOrKeep<UploadWorker>();
        worker->enqueue(entryOf(QStringLiteral("create"), 40, QStringLiteral("video"), path));
        QTRY_VERIFY(!worker->rows.value().isEmpty() && !worker->rows.value().first().failure.isEmpty());
        QCOMPARE(worker->rows.value().first().failure, failure);
        QCOMPARE(uploadList.size(), 1);
        QTest::qWait(200);
        QCOMPARE(f.server.requestsTo(createPath).size(), requests);
    }

    // Each lecture's rows, of every kind or of one, in queue order.
    void rowsOfOneLecture() {
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-1"));
        f.server.on(createPath, ScriptedReply::stalled());
        auto worker = registerOrKeep<UploadWorker>();
        const QString path = file(QStringLiteral("d.mp4"), 10);
        worker->enqueue(
            entryOf(QStringLiteral("create"), 40, QStringLiteral("video"), path, QStringLiteral("A")));
        worker->enqueue(
            entryOf(QStringLiteral("create"), 41, QStringLiteral("note"), path, QStringLiteral("B")));
        worker->enqueue(
            entryOf(QStringLiteral("create"), 40, QStringLiteral("note"), path, QStringLiteral("C")));
        worker->enqueue(
            entryOf(QStringLiteral("update"), 40, QStringLiteral("file"), path, QStringLiteral("D")));
        QCOMPARE(names(worker->rowsOf(40)), (QStringList{"A", "C", "D"}));
        QCOMPARE(names(worker->rowsOf(40, QStringLiteral("note"))), QStringList{"C"});
        QCOMPARE(names(worker->rowsOf(40, QStringLiteral("file"))), QStringList{"D"});
        QCOMPARE(names(worker->rowsOf(41)), QStringList{"B"});
        QVERIFY(worker->rowsOf(42).isEmpty());
        QCOMPARE(uploadViewList.size(), 4);
        QCOMPARE(uploadList.size(), 4);
    }

    // The token goes out as it is when the entry is sent, never as it was when it was queued, and
    // no queued record holds it.
    void theTokenIsTakenWhenSent() {
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-old"));
        f.server.on(createPath, ScriptedReply::json(200, taken).delayedBy(std::chrono::milliseconds(300)));
        auto worker = registerOrKeep<UploadWorker>();
        sessionToken = QStringLiteral("tok-old");
        const QString path = file(QStringLiteral("e.mp4"), 10);
        worker->enqueue(
            entryOf(QStringLiteral("create"), 40, QStringLiteral("video"), path, QStringLiteral("A")));
        worker->enqueue(
            entryOf(QStringLiteral("create"), 40, QStringLiteral("video"), path, QStringLiteral("B")));
        for (const QList<models::UploadFileModel>* list : {&uploadList, &uploadViewList})
            for (const models::UploadFileModel& record : *list)
                QVERIFY(!record.toJson().toJson().contains("tok-old"));
        QVERIFY(f.server.waitForRequests(1));
        f.signIn(QStringLiteral("tok-new"));
        QVERIFY(f.server.waitForRequests(2));
        const QList<testing::RecordedRequest> sent = f.server.requestsTo(createPath);
        QCOMPARE(sent[0].header("Authorization"), QByteArray("Bearer tok-old"));
        QCOMPARE(sent[1].header("Authorization"), QByteArray("Bearer tok-new"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(UploadWorkerTest)
#include "tst_upload_worker.moc"
