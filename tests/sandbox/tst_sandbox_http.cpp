// The sandbox on a real loopback socket, as the client's network stack sees it: the API prefix,
// JSON and form bodies, the app-defined statuses, the generated pictures and the request log.
#include "sandbox/http_front.h"
#include "sandbox_client.h"

#include <QEventLoop>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>

// One server, started once in initTestCase(), answers for the whole class, so what one slot leaves
// in the sandbox is still there for the next; slots that count log entries therefore clear the log
// first. Requests go out through fetch(), which runs a nested event loop until the reply is
// finished, and the server's socket, created on the same thread, is served by that loop too. The
// slots then check the HTTP status, the content type and the JSON or picture bytes that came back.
class SandboxHttp : public QObject {
    Q_OBJECT

    struct Answer {
        // Stays 0 when no HTTP status arrived, for instance when the connection failed, because
        // toInt() of a missing attribute gives 0.
        int status = 0;
        QByteArray type;
        QByteArray body;
    };

    // Sends one request and blocks until its reply has finished. The path must begin with a slash,
    // since it is joined straight to m_origin, and may carry a query. Statuses such as 404 or 443
    // are not treated as failures here: they come back in the Answer with their body.
    Answer fetch(const QByteArray& method, const QString& path, const QByteArray& body = {},
                 const QByteArray& type = "application/json", const QByteArray& token = {}) {
        QNetworkRequest request(QUrl(m_origin + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, type);
        request.setRawHeader("Accept", "application/json");
        // Fixed for all requests of this class, which is why the messages are expected in Arabic
        // and the log shows the locale "ar".
        request.setRawHeader("locale", "ar");
        // Exactly one of the two headers is sent: an empty token makes the caller a guest,
        // otherwise the token travels as a bearer token.
        if (token.isEmpty())
            request.setRawHeader("guest", "");
        else
            request.setRawHeader("Authorization", "Bearer " + token);
        // The caller owns the reply. It can be deleted directly at the end of this method because
        // the loop has returned by then and no signal of the reply is being handled.
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, method, body));
        // A reply that has already finished will not emit finished() again, so entering the loop
        // for it would wait forever.
        if (!reply->isFinished()) {
            QEventLoop loop;
            connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    }

private slots:
    // The order matters: the port must be known before m_origin can be built, the seed needs
    // m_origin to load, the pictures are drawn from the seed before it is moved into the sandbox,
    // and the front comes last. Qt Test runs no test slot when this one fails.
    void initTestCase() {
        m_tcp = new QTcpServer; // the front takes it over
        // Port 0 lets the system pick a free port, so parallel runs do not collide; serverPort()
        // tells which one it was.
        QVERIFY(m_tcp->listen(QHostAddress::LocalHost, 0));
        m_origin = QStringLiteral("http://127.0.0.1:%1").arg(m_tcp->serverPort());
        sandbox::Seed seed;
        QString error;
        QVERIFY2(seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), m_origin, &error), qPrintable(error));
        // Must stay above the next line, which moves the seed away and leaves nothing dependable
        // to read from it.
        m_pictures.drawAll(seed.pictures, sandbox::pictureKeys({seed.categories, seed.courses}));
        m_api = std::make_unique<sandbox::Sandbox>(std::move(seed));
        m_front = std::make_unique<sandbox::HttpFront>(*m_api, m_pictures);
        m_front->bind(m_tcp);
    }

    void answersAsTheClientReadsThem_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::newRow("a request without a token")
            << QByteArray("GET") << "/public/api/version/is_live?version=12" << QByteArray() << 200 << true;
        QTest::newRow("a JSON body")
            << QByteArray("POST") << "/public/api/login"
            << QByteArray(R"({"phone":"55512345","phone_code":"965","password":"student123"})") << 200
            << true;
        // The refusal has an HTTP status outside the standard ones, and it has to reach the client
        // as that number, with the same envelope as a success.
        QTest::newRow("a status of the API's own")
            << QByteArray("POST") << "/public/api/login"
            << QByteArray(R"({"phone":"50000009","phone_code":"965","password":"x"})") << 443 << false;
        QTest::newRow("a path it does not serve")
            << QByteArray("GET") << "/public/api/no/such/request" << QByteArray() << 404 << false;
        // The path does exist for GET, as linksPointBackAtTheSandbox() shows, so the answer is 405
        // and not the 404 of an unknown path.
        QTest::newRow("the right path with the wrong method")
            << QByteArray("POST") << "/public/api/sections" << QByteArray("{}") << 405 << false;
    }
    void answersAsTheClientReadsThem() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, success);
        const Answer answer = fetch(method, path, body);
        QCOMPARE(answer.status, status);
        // Compared by prefix so that a charset parameter after the media type is accepted.
        QVERIFY(answer.type.startsWith("application/json"));
        const QJsonObject envelope = QJsonDocument::fromJson(answer.body).object();
        QCOMPARE(envelope["success"].toBool(), success);
        // Only the presence of the two members is asked for; a null value counts, as contains()
        // looks at the key alone.
        QVERIFY(envelope.contains("message"));
        QVERIFY(envelope.contains("data"));
    }

    void readsFormBodies() {
        const Answer answer =
            fetch("POST", "/public/api/guest/create", "fcm_token=", "application/x-www-form-urlencoded");
        QCOMPARE(answer.status, 200);
        const QJsonObject envelope = QJsonDocument::fromJson(answer.body).object();
        QVERIFY(!envelope["data"]["token"].toString().isEmpty());
    }

    // Signs in as a teacher, sends a course update as a handwritten multipart body, then follows
    // the picture link of the reply and expects the uploaded bytes back.
    void readsMultipartBodiesAndServesTheFilesKept() {
        QTemporaryDir uploads;
        m_api->state().uploadFolder = uploads.path();
        const QJsonObject signedIn =
            QJsonDocument::fromJson(
                fetch(
                    "POST", "/public/api/login",
                    R"({"phone":"66654321","phone_code":"965","password":"teacher123","device_number":"D"})")
                    .body)
                .object();
        const QByteArray token = signedIn["data"].toObject()["token"].toString().toUtf8();
        // With an empty token fetch() would send a guest header, and the update below would fail
        // for a reason that has nothing to do with multipart.
        QVERIFY(!token.isEmpty());
        // One text part: the delimiter is two dashes and the boundary, an empty line ends the
        // part's headers, and the line break after the value belongs to the next delimiter and not
        // to the value.
        const auto field = [](const QByteArray& name, const QByteArray& value) {
            return "--b0\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
        };
        // The file name makes the last part a file. Its content lies between the empty line and
        // the line break before the closing delimiter, so exactly the seven bytes PNGDATA must be
        // kept. The boundary b0 has to match the one in the content type below.
        const QByteArray body =
            field("course_id", "101") + field("name_en", "Statics, revised") + field("price", "45") +
            field("second_category_id", "11") + field("third_category_id", "111") +
            "--b0\r\nContent-Disposition: form-data; name=\"image\"; filename=\"new.png\"\r\n"
            "Content-Type: image/png\r\n\r\nPNGDATA\r\n--b0--\r\n";
        const Answer saved = fetch("POST", "/public/api/teacher/courses/update", body,
                                   "multipart/form-data; boundary=b0", token);
        const QJsonObject envelope = QJsonDocument::fromJson(saved.body).object();
        QVERIFY2(envelope["success"].toBool(), saved.body.constData());
        const QJsonObject course = envelope["data"].toObject();
        QCOMPARE(course["name"].toObject()["en"].toString(), QStringLiteral("Statics, revised"));
        const QString picture = course["media"].toArray().first().toObject()["url"].toString();
        QVERIFY2(picture.startsWith(m_origin + QStringLiteral("/uploads/")), qPrintable(picture));
        // Only the path is passed on, because fetch() puts m_origin in front again. No token is
        // given, so a guest can load the file.
        const Answer served = fetch("GET", QUrl(picture).path());
        QCOMPARE(served.status, 200);
        QCOMPARE(served.type, QByteArray("image/png"));
        QCOMPARE(served.body, QByteArray("PNGDATA"));
        // The encoded slash stays encoded in the URL, so the server receives a file name that
        // would lead out of the upload folder once decoded, and it must answer 404.
        QCOMPARE(fetch("GET", "/uploads/..%2Fsecret").status, 404);
        // The sandbox lives on for the next slots while the temporary folder goes away with this
        // one.
        m_api->state().uploadFolder.clear();
    }

    void messagesFollowTheLocaleHeader() {
        const Answer answer =
            fetch("POST", "/public/api/login", R"({"phone":"50000009","phone_code":"965","password":"x"})");
        QCOMPARE(QJsonDocument::fromJson(answer.body).object()["message"].toString(),
                 QStringLiteral("رقم الهاتف هذا غير مسجل."));
    }

    void linksPointBackAtTheSandbox() {
        const QJsonArray sections =
            QJsonDocument::fromJson(fetch("GET", "/public/api/sections").body).object()["data"].toArray();
        // Subscripts of missing JSON entries give an undefined value, so an empty list ends as an
        // empty url and fails the check below instead of crashing.
        const QString url = sections[0]["media"][0]["url"].toString();
        QVERIFY2(url.startsWith(m_origin + "/media/"), qPrintable(url));
        const Answer picture = fetch("GET", url.mid(m_origin.size()));
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.type, QByteArray("image/png"));
        QVERIFY(!QImage::fromData(picture.body, "PNG").isNull());
        QCOMPARE(fetch("GET", "/media/not-a-picture.png").status, 404);
    }

    void keepsARecordOfRequestsWithoutSecrets() {
        // Clears what earlier slots have logged. The size of 1 further down also shows that
        // neither this request nor the one reading the log is in the list it returns.
        QCOMPARE(fetch("DELETE", "/__sandbox/requests").status, 200);
        fetch("POST", "/public/api/login",
              R"({"phone":"55512345","phone_code":"965","password":"student123"})");
        const QJsonArray log = QJsonDocument::fromJson(fetch("GET", "/__sandbox/requests").body).array();
        QCOMPARE(log.size(), 1);
        const QJsonObject entry = log[0].toObject();
        QCOMPARE(entry["method"].toString(), QStringLiteral("POST"));
        QCOMPARE(entry["path"].toString(), QStringLiteral("login"));
        QCOMPARE(entry["locale"].toString(), QStringLiteral("ar"));
        QCOMPARE(entry["caller"].toString(), QStringLiteral("guest"));
        QCOMPARE(entry["status"].toInt(), 200);
        QCOMPARE(entry["body"]["phone"].toString(), QStringLiteral("55512345"));
        QCOMPARE(entry["body"]["password"].toString(), QStringLiteral("***"));
    }

    // A percent sign in the address is the client's text, never a place to fill in.
    void theConsoleLineCarriesTheQueryAsSent_data() {
        QTest::addColumn<QString>("query");
        // To QString::arg() the text "%3C" begins with the place %3, and "%2B1" in the next row
        // with the place %2. Filling in the line by such places would tear the query apart.
        QTest::newRow("like the status's place") << "key=%3Cb%3E";
        QTest::newRow("below the status's place") << "key=%2B1&page=2";
    }
    void theConsoleLineCarriesTheQueryAsSent() {
        QFETCH(QString, query);
        QStringList lines;
        m_front->onRequest = [&lines](const QString& line) { lines.append(line); };
        const Answer answer = fetch("GET", QStringLiteral("/public/api/home_search?") + query);
        // The callback holds a reference to the local list, so it must be gone before this method
        // returns.
        m_front->onRequest = {};
        // The expected line is joined with plus signs, as arg() would trip over the same percent
        // signs. Comparing whole lists also proves that one request prints one line.
        QCOMPARE(lines, QStringList{QStringLiteral("GET home_search?") + query + QStringLiteral(" -> ") +
                                    QString::number(answer.status)});
    }

    void marksTheRequestsNoRouteTook_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("loggedPath");
        QTest::addColumn<int>("status");
        // The pattern of the route that took the request, or JSON null when none did. Both
        // teachers/2 and teachers/999 give "teachers/:id", so a route's own 404 can be told from
        // that of an unknown path.
        QTest::addColumn<QJsonValue>("route");
        QTest::newRow("a route of the table")
            << QByteArray("GET") << "/public/api/teachers/2"
            << "teachers/2" << 200 << QJsonValue(QStringLiteral("teachers/:id"));
        QTest::newRow("a route's own 404")
            << QByteArray("GET") << "/public/api/teachers/999"
            << "teachers/999" << 404 << QJsonValue(QStringLiteral("teachers/:id"));
        QTest::newRow("a route that refuses the caller")
            << QByteArray("GET") << "/public/api/user/my_profile"
            << "user/my_profile" << 401 << QJsonValue(QStringLiteral("user/my_profile"));
        QTest::newRow("an unknown path") << QByteArray("GET") << "/public/api/no/such/request"
                                         << "no/such/request" << 404 << QJsonValue();
        QTest::newRow("a known path, another method") << QByteArray("POST") << "/public/api/sections"
                                                      << "sections" << 405 << QJsonValue();
        QTest::newRow("a picture that does not exist") << QByteArray("GET") << "/media/not-a-picture.png"
                                                       << "/media/not-a-picture.png" << 404 << QJsonValue();
        QTest::newRow("a note's file")
            << QByteArray("GET") << "/files/notes-921.pdf"
            << "/files/notes-921.pdf" << 200 << QJsonValue(QStringLiteral("/files/"));
        QTest::newRow("the video player") << QByteArray("GET") << "/player/881"
                                          << "/player/881" << 200 << QJsonValue(QStringLiteral("/player/"));
    }
    void marksTheRequestsNoRouteTook() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, loggedPath);
        QFETCH(int, status);
        QFETCH(QJsonValue, route);
        QCOMPARE(fetch("DELETE", "/__sandbox/requests").status, 200);
        QCOMPARE(fetch(method, path, method == "POST" ? QByteArray("{}") : QByteArray()).status, status);
        const QJsonArray log = QJsonDocument::fromJson(fetch("GET", "/__sandbox/requests").body).array();
        QCOMPARE(log.size(), 1);
        const QJsonObject entry = log[0].toObject();
        QCOMPARE(entry["path"].toString(), loggedPath);
        QCOMPARE(entry["status"].toInt(), status);
        // A missing key would read as undefined, which is not the same as null, so the key has to
        // be there even when no route matched.
        QVERIFY(entry.contains(QLatin1String("route")));
        QCOMPARE(entry["route"], route);
    }

private:
    // Created in initTestCase() and handed to the front, hence a plain pointer that is not deleted
    // here.
    QTcpServer* m_tcp = nullptr;
    QString m_origin;
    sandbox::Pictures m_pictures;
    std::unique_ptr<sandbox::Sandbox> m_api;
    // Declared after m_pictures and m_api, which it is built on, and so destroyed before them.
    std::unique_ptr<sandbox::HttpFront> m_front;
    QNetworkAccessManager m_network;
};

QTEST_MAIN(SandboxHttp)
#include "tst_sandbox_http.moc"
