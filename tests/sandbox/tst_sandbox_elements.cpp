// A lecture's elements on a real loopback socket: the multipart reader, uploaded videos, notes and
// other files landing in the teacher's tree, their renaming and replacement, live videos and their
// end, and an upload of 200 MB.
#include "sandbox/http_front.h"
#include "sandbox/multipart.h"
#include "sandbox_client.h"

#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Tests a lecture's elements over HTTP, with client and server in one process. initTestCase opens
// a loopback socket, loads the seed with that socket's address, builds the sandbox and its HTTP
// front and opens a session for the teacher. The tests then send forms, JSON or plain requests
// through post, json and get, which wait in finish for the answer, and read the lecture back
// through elements and element. One sandbox serves the whole run and nothing is deleted from it,
// so tests look elements up by the id they got or compare counts taken before and after.
constexpr int teacher = 2;
constexpr int lecture = 401; // Ahmad's "Force vectors"

// One part of a form, which post() turns into a QHttpPart.
struct Field {
    QString name;
    QByteArray value;
    QString fileName; // a file part when set
};

} // namespace

class SandboxElements : public QObject {
    Q_OBJECT

    struct Answer {
        // Stays 0 when no HTTP response came, since the missing attribute converts to 0.
        int status = 0;
        QJsonObject json;
        QByteArray body;
    };

    // Takes ownership of the reply and deletes it on return, together with a form that was made
    // its child. The answer is copied out before that.
    Answer finish(QNetworkReply* raw) {
        std::unique_ptr<QNetworkReply> reply(raw);
        // finished is not emitted a second time, so waiting on a reply that is already done would
        // block for good.
        if (!reply->isFinished()) {
            // A nested loop makes the call look synchronous. It also has to run for the server's
            // sake, as the listening socket was created in this same thread.
            QEventLoop loop;
            connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const QByteArray body = reply->readAll();
        // A body that is not JSON, such as a served file, gives an empty object here; the raw
        // bytes are kept beside it for those tests.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(body).object(), body};
    }
    // The path must begin with a slash, because it is appended directly to the origin. The session
    // token goes along even when a plain file is fetched.
    QNetworkRequest request(const QString& path) {
        QNetworkRequest r(QUrl(m_origin + path));
        r.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
        r.setRawHeader("locale", "en");
        return r;
    }
    // Sends the fields in the order given. A field without a file name goes out as plain text,
    // even when it is the one meant to hold the file.
    Answer post(const QString& path, const QList<Field>& fields) {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const Field& f : fields) {
            QHttpPart part;
            QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(f.name);
            if (!f.fileName.isEmpty())
                disposition += QStringLiteral("; filename=\"%1\"").arg(f.fileName);
            part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
            part.setBody(f.value);
            form->append(part);
        }
        QNetworkReply* reply = m_network.post(request(path), form);
        // The form has to live until the sending is over. As a child of the reply it is deleted
        // with it, and it can be attached only now that the reply exists.
        form->setParent(reply);
        return finish(reply);
    }
    Answer get(const QString& path) { return finish(m_network.get(request(path))); }
    // Used for live videos, which are created without a file and so need no form.
    Answer json(const QString& path, const QJsonObject& body) {
        QNetworkRequest r = request(path);
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return finish(m_network.post(r, QJsonDocument(body).toJson()));
    }
    // Asks the server anew on each call, so a test sees the lecture's present state. The list is
    // "videos", "notes" or "others".
    QJsonArray elements(const char* list) {
        return get(QStringLiteral("/public/api/teacher/class/details?class_id=%1").arg(lecture))
            .json["data"][QLatin1String(list)]
            .toArray();
    }
    // Gives an empty object when the id is not in the list. The result is const so that [] on it
    // picks the reading overload, which returns a value and does not insert a missing key.
    const QJsonObject element(const char* list, int id) {
        for (const QJsonValue& v : elements(list))
            if (v["id"].toInt() == id)
                return v.toObject();
        return {};
    }
    // The file's field is named after the type, so a note's file goes in "note". The order is
    // relied on elsewhere: class_id is at index 0 and the file is last, after five plain fields.
    static QList<Field> newElement(const QString& type, const QByteArray& data, const QString& fileName) {
        return {{"class_id", QByteArray::number(lecture), {}},
                {"name_en", "Week 4", {}},
                {"name_ar", "الأسبوع 4", {}},
                {"type", type.toUtf8(), {}},
                {"can_share", "0", {}},
                {type, data, fileName}};
    }

private slots:
    void initTestCase() {
        m_tcp = new QTcpServer; // the front takes it over
        // Port 0 lets the system choose a free port, which is why the origin can be put together
        // only after this call.
        QVERIFY(m_tcp->listen(QHostAddress::LocalHost, 0));
        m_origin = QStringLiteral("http://127.0.0.1:%1").arg(m_tcp->serverPort());
        sandbox::Seed seed;
        QString error;
        // The origin is passed in because the seed's links are built on it, and the tests compare
        // whole addresses.
        QVERIFY2(seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), m_origin, &error), qPrintable(error));
        m_api = std::make_unique<sandbox::Sandbox>(std::move(seed));
        // Uploaded files are written here, where takesALargeUpload looks for its own on disk.
        m_api->state().runFolderPath = m_files.path();
        m_api->state().rtmpBase = QStringLiteral("rtmp://127.0.0.1:19350/live");
        m_front = std::make_unique<sandbox::HttpFront>(*m_api, m_pictures);
        m_front->bind(m_tcp);
        // The session is opened directly on the state, so these tests do not depend on the sign-in
        // request.
        m_token = m_api->state().openSession(teacher);
    }

    void readsMultipartBodies_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("parts"); // name=value, or name:fileName=value
        // The semicolon in "a;b.mp4" stands inside quotes and must not split the header's
        // parameters.
        const QByteArray two =
            "--b1\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n7\r\n"
            "--b1\r\nContent-Disposition: form-data; name=\"video\"; filename=\"a;b.mp4\"\r\n"
            "Content-Type: video/mp4\r\n\r\nBYTES\r\n--b1--\r\n";
        QTest::newRow("a field and a file") << QByteArray("multipart/form-data; boundary=b1") << two
                                            << QStringList{"id=7", "video:a;b.mp4=BYTES"};
        // Text before the first delimiter is skipped and does not become a part.
        QTest::newRow("quoted boundary, preamble")
            << QByteArray("multipart/form-data; boundary=\"b1\"") << QByteArray("preamble\r\n" + two)
            << QStringList{"id=7", "video:a;b.mp4=BYTES"};
        // 60 bytes end just after the second delimiter line. The field id=7 is complete by then,
        // but nothing of the body is given out.
        QTest::newRow("cut short") << QByteArray("multipart/form-data; boundary=b1") << two.left(60)
                                   << QStringList{};
        QTest::newRow("no boundary") << QByteArray("multipart/form-data") << two << QStringList{};
        QTest::newRow("not multipart") << QByteArray("application/json") << two << QStringList{};
    }
    void readsMultipartBodies() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, parts);
        QStringList read;
        // A refused body is read as an empty list, which is what the refusing rows expect.
        for (const sandbox::FormPart& p :
             sandbox::parseMultipart(type, body).value_or(QList<sandbox::FormPart>()))
            read << p.name + (p.isFile() ? u':' + *p.fileName : QString()) + u'=' + QString::fromUtf8(p.data);
        QCOMPARE(read, parts);
    }

    // An uploaded element joins the lecture with a link the sandbox serves: a video plays the
    // sandbox's clip, a note and an other file are the bytes that were sent.
    void anUploadJoinsTheLecture_data() {
        // In each link %1 stands for the id the sandbox gives the new element.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("link");
        QTest::newRow("video") << "video" << QByteArray("not really a video") << "week4.mp4"
                               << "videos"
                               << "/files/video-%1.mp4";
        QTest::newRow("note") << "note" << QByteArray("%PDF-1.4 a note") << "week4.pdf"
                              << "notes"
                              << "/files/uploads/note-%1.pdf";
        // The type is "file" but the list is "others", and the ending .ZIP is expected in lower
        // case in the link.
        QTest::newRow("other file") << "file" << QByteArray("PK zip bytes") << "Week4.ZIP"
                                    << "others"
                                    << "/files/uploads/file-%1.zip";
    }
    void anUploadJoinsTheLecture() {
        QFETCH(QString, type);
        QFETCH(QByteArray, data);
        QFETCH(QString, fileName);
        QFETCH(QString, list);
        QFETCH(QString, link);
        const Answer created = post(QStringLiteral("/public/api/teacher/courses/elements/create"),
                                    newElement(type, data, fileName));
        QCOMPARE(created.status, 200);
        QVERIFY2(created.json["success"].toBool(), created.body.constData());
        const int id = created.json["data"]["id"].toInt();
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid throughout the call.
        const QJsonObject shown = element(list.toLatin1().constData(), id);
        QCOMPARE(shown["name"]["ar"].toString(), QStringLiteral("الأسبوع 4"));
        QCOMPARE(shown["url"].toString(), m_origin + link.arg(id));
        // A video is left out because its link does not lead to the bytes that were sent.
        if (type != u"video")
            QCOMPARE(get(link.arg(id)).body, data);
        if (type == u"note")
            QCOMPARE(shown["can_share"].toInt(), 0);
    }

    void anUploadIsRefused_data() {
        QTest::addColumn<QString>("shape");
        QTest::newRow("a note that is no PDF") << "text note";
        QTest::newRow("no file") << "no file";
        QTest::newRow("another teacher's lecture") << "other lecture";
    }
    void anUploadIsRefused() {
        QFETCH(QString, shape);
        // The text note is still called a.pdf, so it has to be refused for its content and not for
        // its name.
        QList<Field> fields =
            newElement(QStringLiteral("note"), shape == u"text note" ? "plain text" : "%PDF-1 x",
                       QStringLiteral("a.pdf"));
        // Works because newElement puts the file last.
        if (shape == u"no file")
            fields.removeLast();
        if (shape == u"other lecture")
            fields[0].value = "409"; // Another teacher's
        const int notes = int(elements("notes").size());
        const Answer refused = post(QStringLiteral("/public/api/teacher/courses/elements/create"), fields);
        // Compared with an explicit false, since toBool() would also read a reply without
        // "success" as false.
        QCOMPARE(refused.json["success"], QJsonValue(false));
        QVERIFY(!refused.json["message"].toString().isEmpty());
        QCOMPARE(elements("notes").size(), notes);
    }

    // An update renames an element, sets a note's share flag and, with a file, replaces it.
    void anUpdateRenamesAndReplaces() {
        const Answer created =
            post(QStringLiteral("/public/api/teacher/courses/elements/create"),
                 newElement(QStringLiteral("note"), "%PDF-1 old", QStringLiteral("a.pdf")));
        const int id = created.json["data"]["id"].toInt();
        // An update names the element by its own id and sends no class_id. The type is written
        // "Note" here and "note" below, and both spellings have to work.
        QList<Field> rename{{"id", QByteArray::number(id), {}},
                            {"name_en", "Week 5", {}},
                            {"name_ar", "الأسبوع 5", {}},
                            {"type", "Note", {}},
                            {"can_share", "1", {}}};
        QVERIFY(post(QStringLiteral("/public/api/teacher/courses/elements/update"), rename)
                    .json["success"]
                    .toBool());
        QCOMPARE(element("notes", id)["name"]["en"].toString(), QStringLiteral("Week 5"));
        QCOMPARE(element("notes", id)["can_share"].toInt(), 1);
        rename[3].value = "note";
        // From here on the update carries a file, in the field named after the type.
        rename.append({"note", "%PDF-1 new", QStringLiteral("b.pdf")});
        QVERIFY(post(QStringLiteral("/public/api/teacher/courses/elements/update"), rename)
                    .json["success"]
                    .toBool());
        // The link is made from the id, so it stays the same while the content behind it changes.
        QCOMPARE(get(QStringLiteral("/files/uploads/note-%1.pdf").arg(id)).body, QByteArray("%PDF-1 new"));
        // The form is otherwise the one just accepted, so the unknown id is what gets it refused.
        rename[0].value = "999999";
        QCOMPARE(post(QStringLiteral("/public/api/teacher/courses/elements/update"), rename).json["success"],
                 QJsonValue(false));
    }

    // A live video is sent to the RTMP base; it shows as live until it is closed.
    void aLiveVideoRunsUntilClosed() {
        const Answer live = json(
            QStringLiteral("/public/api/teacher/courses/elements/create"),
            {{"class_id", lecture}, {"name_en", "Live Q&A"}, {"name_ar", "أسئلة مباشرة"}, {"is_live", 1}});
        QVERIFY2(live.json["success"].toBool(), live.body.constData());
        const QJsonObject data = live.json["data"].toObject();
        QCOMPARE(data["rtmp_link"].toString(), QStringLiteral("rtmp://127.0.0.1:19350/live"));
        // The stream key comes in a field of its own, apart from the RTMP link, which is the bare
        // base set in initTestCase.
        QVERIFY(!data["stream_key"].toString().isEmpty());
        const int id = data["id"].toInt();
        QCOMPARE(element("videos", id)["is_live"].toInt(), 1);
        QCOMPARE(element("videos", id)["is_compressed"].toInt(), 0);

        const QString close =
            QStringLiteral("/public/api/teacher/courses/elements/close_live_video?video_id=%1");
        QVERIFY(get(close.arg(id)).json["success"].toBool());
        QCOMPARE(element("videos", id)["is_live"].toInt(), 0);
        // Once closed, it has the same kind of link as an uploaded video.
        QCOMPARE(element("videos", id)["url"].toString(),
                 m_origin + QStringLiteral("/files/video-%1.mp4").arg(id));
        // Closing works once: a second call on the same video is refused, as is an id that does
        // not exist.
        QCOMPARE(get(close.arg(id)).json["success"], QJsonValue(false));
        QCOMPARE(get(close.arg(424242)).json["success"], QJsonValue(false));
    }

    // The front takes a body of 200 MB whole.
    void takesALargeUpload() {
        QTemporaryDir dir;
        QFile big(dir.filePath(QStringLiteral("big.zip")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        constexpr qint64 size = 200LL * 1024 * 1024;
        // Gives the file its length without writing 200 MB; the unwritten bytes read as zeros.
        QVERIFY(big.resize(size)); // sparse
        big.close();
        // Opened again for reading, because a body device must be readable while the form is sent.
        QVERIFY(big.open(QIODevice::ReadOnly));
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // Takes the five plain fields and leaves out the sixth, the file, which is added below as
        // a streamed part.
        for (const Field& f : newElement(QStringLiteral("file"), {}, {}).mid(0, 5)) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(f.name));
            part.setBody(f.value);
            form->append(part);
        }
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"big.zip\""));
        // The data is read from the file as it is sent and not held in memory first. big has to
        // outlive the reply, and it does, as finish() deletes the reply before this test returns.
        file.setBodyDevice(&big);
        form->append(file);
        QNetworkReply* reply =
            m_network.post(request(QStringLiteral("/public/api/teacher/courses/elements/create")), form);
        form->setParent(reply);
        const Answer created = finish(reply);
        // Only the start of the body is shown on failure, to keep the message short.
        QVERIFY2(created.json["success"].toBool(), created.body.left(300).constData());
        const int id = created.json["data"]["id"].toInt();
        // The size on disk must be exactly 200 * 1024 * 1024 = 209715200 bytes, so a shortened
        // upload would show.
        QCOMPARE(QFileInfo(m_files.filePath(QStringLiteral("file-%1.zip").arg(id))).size(), size);
    }

private:
    QTcpServer* m_tcp = nullptr;
    QString m_origin;
    QString m_token;
    // Removed with its content when the test object is destroyed.
    QTemporaryDir m_files;
    sandbox::Pictures m_pictures;
    std::unique_ptr<sandbox::Sandbox> m_api;
    // Built on *m_api and m_pictures, so it is declared after them: members are destroyed in
    // reverse order, and the front goes first.
    std::unique_ptr<sandbox::HttpFront> m_front;
    QNetworkAccessManager m_network;
};

QTEST_MAIN(SandboxElements)
#include "tst_sandbox_elements.moc"
