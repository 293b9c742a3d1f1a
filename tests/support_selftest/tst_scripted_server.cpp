/*
 * Exercises the scripted server from both ends: each test scripts a path, sends requests, then
 * compares what the client got with what the server recorded. Most tests go through a
 * QNetworkAccessManager by way of fetch() and finish(), while RawClient writes exact bytes where
 * framing matters. Client and server share the test's thread, so a wait has to run the event loop
 * or neither side would progress: finish() does so through QCoro::waitFor(), the raw tests through
 * the QTRY macros and waitForRequests(). A new server is built for each data row, so recordings
 * and connection numbers start afresh.
 */
#include "support/scripted_server.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTest>

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>

#include <memory>

using namespace std::chrono_literals;
using testing::RecordedRequest;
using testing::ScriptedReply;
using testing::ScriptedServer;

// QTest::addColumn() needs a registered type, and holdsRepliesBackAsScripted_data() has a
// ScriptedReply column. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ScriptedReply)

namespace {

// Holds copies of what the tests compare, so it stays valid after finish() has deleted the reply.
struct Outcome {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no status line arrived, as after a drop, because an unset attribute converts to
    // 0.
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray probe; // the value of the reply header X-Probe
};

[[nodiscard]] QCoro::Task<Outcome> awaitReply(QNetworkReply* reply) {
    // The 20 s bound keeps a hanging reply from blocking the run. When it expires the outcome is
    // built from whatever the reply holds by then, and the caller's comparisons decide.
    auto finished = qCoro(reply).waitForFinished(20s);
    co_await finished;
    // A reply aborted by the transfer timeout is already closed, and reading a closed device gives
    // only a warning, so its body is taken as empty.
    co_return Outcome{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->isOpen() ? reply->readAll() : QByteArray(), reply->rawHeader("Content-Type"),
                      reply->rawHeader("X-Probe")};
}

// Takes ownership of the reply and deletes it before returning, along with its children. Callers
// must copy anything else they need from it beforehand.
Outcome finish(QNetworkReply* started) {
    const std::unique_ptr<QNetworkReply> reply(started);
    return QCoro::waitFor(awaitReply(reply.get()));
}

// The method is sent as given, so GET, POST, PUT and DELETE rows share one path. The manager has
// to outlive the call, which returns only once the reply is done or the wait has expired.
Outcome fetch(QNetworkAccessManager& nam, const QNetworkRequest& request, const QByteArray& method = "GET",
              const QByteArray& body = {}) {
    return finish(nam.sendCustomRequest(request, method, body));
}

// A plain socket for what the network access manager never sends: exact bytes, split or joined.
struct RawClient {
    QTcpSocket socket;
    QByteArray received;

    // Connecting only starts here. QTcpSocket buffers what is written meanwhile, so tests may
    // write at once, and the bytes go out when the connection is up.
    explicit RawClient(const ScriptedServer& server) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, server.port());
    }
    // Counts final replies by their status lines. An interim 100 matches both patterns and cancels
    // out: a 100 followed by a 200 gives 2 - 1 = 1. A scripted body must not contain the counted
    // text.
    int responses() const { return int(received.count("HTTP/1.1 ") - received.count("HTTP/1.1 100 ")); }
};

} // namespace

class TestScriptedServer : public QObject {
    Q_OBJECT

private slots:
    void answersAsScripted_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("probe");
        QTest::addColumn<int>("error");
        QTest::newRow("ok with a body")
            << 200 << QByteArray(R"({"status":true})") << QByteArray() << int(QNetworkReply::NoError);
        QTest::newRow("created, with a reply header")
            << 201 << QByteArray(R"({"id":7})") << QByteArray("seven") << int(QNetworkReply::NoError);
        // The reply is still made by ScriptedReply::json(), so the test expects the JSON content
        // type here too, even with no body.
        QTest::newRow("no content") << 204 << QByteArray() << QByteArray() << int(QNetworkReply::NoError);
        QTest::newRow("unauthorized with a body")
            << 401 << QByteArray(R"({"message":"Unauthenticated."})") << QByteArray()
            << int(QNetworkReply::AuthenticationRequiredError);
        // QNetworkReply has no error code of its own for 422, so it reports the general one for
        // 4xx statuses.
        QTest::newRow("unprocessable") << 422 << QByteArray(R"({"errors":{}})") << QByteArray("x")
                                       << int(QNetworkReply::UnknownContentError);
        QTest::newRow("server error")
            << 500 << QByteArray("oops") << QByteArray() << int(QNetworkReply::InternalServerError);
    }
    void answersAsScripted() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, probe);
        QFETCH(int, error);
        ScriptedServer server;
        QVERIFY(server.isListening());
        ScriptedReply reply = ScriptedReply::json(status, body);
        // An empty probe means the header is not sent at all. The comparison below serves both
        // cases, because rawHeader() returns an empty array for a missing header.
        if (!probe.isEmpty())
            reply = reply.withHeader("X-Probe", probe);
        server.on(QStringLiteral("courses/7"), reply);

        QNetworkAccessManager nam;
        const Outcome outcome = fetch(nam, QNetworkRequest(server.url(QStringLiteral("courses/7"))));

        QCOMPARE(int(outcome.error), error);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.body, body);
        QCOMPARE(outcome.contentType, QByteArray("application/json"));
        QCOMPARE(outcome.probe, probe);
        // An empty list shows that the request was matched to its script and did not end in the
        // fallback 404.
        QCOMPARE(server.unexpected(), QStringList());
    }

    void recordsWhatTheClientSent_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::addColumn<QString>("queryKey");
        QTest::addColumn<QString>("queryValue");
        // The escapes are UTF-8, two bytes for each of the three Arabic letters, then %20 for the
        // space. rawQuery must keep them as sent while queryValue() returns the decoded text.
        QTest::newRow("get with an encoded query")
            << QByteArray("GET") << QStringLiteral("search?q=%D8%B2%D9%8A%D8%AF%20x&page=2") << QByteArray()
            << QStringLiteral("/public/api/search") << QByteArray("q=%D8%B2%D9%8A%D8%AF%20x&page=2")
            << QStringLiteral("q") << QStringLiteral("زيد x");
        // The query has to be split before it is decoded. Decoding first would turn this into
        // q=a&b=c, which is two items, instead of one item q with the value "a&b=c".
        QTest::newRow("encoded reserved characters")
            << QByteArray("GET") << QStringLiteral("search?q=a%26b%3Dc") << QByteArray()
            << QStringLiteral("/public/api/search") << QByteArray("q=a%26b%3Dc") << QStringLiteral("q")
            << QStringLiteral("a&b=c");
        // An empty queryKey makes the test skip the query lookup, while rawQuery is still expected
        // to be empty.
        QTest::newRow("post with a form body")
            << QByteArray("POST") << QStringLiteral("login") << QByteArray("email=a%40b.c&password=p")
            << QStringLiteral("/public/api/login") << QByteArray() << QString() << QString();
        QTest::newRow("put with a json body")
            << QByteArray("PUT") << QStringLiteral("profile") << QByteArray(R"({"name":"Zed"})")
            << QStringLiteral("/public/api/profile") << QByteArray() << QString() << QString();
        QTest::newRow("delete") << QByteArray("DELETE") << QStringLiteral("cart/3?all=1") << QByteArray()
                                << QStringLiteral("/public/api/cart/3") << QByteArray("all=1")
                                << QStringLiteral("all") << QStringLiteral("1");
    }
    void recordsWhatTheClientSent() {
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(QString, path);
        QFETCH(QByteArray, rawQuery);
        QFETCH(QString, queryKey);
        QFETCH(QString, queryValue);
        ScriptedServer server;
        // The path column starts with '/', so it is matched as it stands and not taken relative to
        // the base URL.
        server.on(path, ScriptedReply::json(200, "{}"));

        QNetworkAccessManager nam;
        // The target is appended as text and parsed strictly, so the escapes reach the wire as the
        // row spells them and a badly written row fails isValid() instead of being repaired.
        const QUrl url = QUrl(server.url(QString()).toString() + target, QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(fetch(nam, QNetworkRequest(url), method, body).status, 200);

        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& request = server.requests().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        QCOMPARE(request.rawQuery, rawQuery);
        if (!queryKey.isEmpty())
            QCOMPARE(request.queryValue(queryKey), queryValue);
        QCOMPARE(request.body, body);
        // The name is asked for in lower case to go through the lookup that ignores case, however
        // the client spelled it.
        if (!body.isEmpty())
            QCOMPARE(request.header("content-length"), QByteArray::number(body.size()));
        QCOMPARE(server.requestsTo(path).size(), 1);
    }

    void keepsTheClientsHeaderOrderAndSpelling() {
        ScriptedServer server;
        server.on(QStringLiteral("me"), ScriptedReply::json(200, "{}"));
        // Deliberately not in alphabetical order, with one name in lower case.
        const QList<QByteArray> names{"X-Zeta", "Authorization", "x-lower", "Accept", "X-Alpha"};
        QNetworkRequest request(server.url(QStringLiteral("me")));
        for (const QByteArray& name : names)
            request.setRawHeader(name, "v-" + name);

        QNetworkAccessManager nam;
        QCOMPARE(fetch(nam, request).status, 200);

        QCOMPARE(server.requests().size(), 1);
        QList<QByteArray> ours;
        // The client adds headers of its own, such as Host, so only the five set here are
        // collected. The match is by exact bytes: a respelled name would be left out of the list,
        // a repeated one would appear twice, and either would fail the final comparison.
        for (const auto& [name, value] : server.requests().first().headers) {
            if (names.contains(name)) {
                ours.append(name);
                QCOMPARE(value, "v-" + name);
            }
        }
        QCOMPARE(ours, names);
    }

    void parsesRequestsByteForByte_data() {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<bool>("oneByteAtATime");
        QTest::addColumn<QList<QByteArray>>("bodies");
        QTest::addColumn<QList<QByteArray>>("firstHeaderNames");
        // The body "abc" runs straight into the next request line, so the parser has to stop after
        // exactly three bytes and keep the rest for the second request.
        const QByteArray twoRequests =
            "POST /public/api/a HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nabc"
            "GET /public/api/a HTTP/1.1\r\nHost: h\r\n\r\n";
        // The header values vary in their surrounding spaces, which must not disturb the names.
        // The single empty string in bodies stands for one request without a body, not for no
        // request.
        QTest::newRow("repeated and odd-cased header names kept in order")
            << QByteArray("GET /public/api/a HTTP/1.1\r\nhost: h\r\nX-B: 1\r\nx-a:2\r\nX-B:   3  \r\n\r\n")
            << false << QList<QByteArray>{""} << QList<QByteArray>{"host", "X-B", "x-a", "X-B"};
        // Chunk sizes are hexadecimal: E is 14 bytes, made of " in" (3), two line breaks (4) and
        // "chunks." (7). The blank line inside that chunk must not end anything. Neither the
        // extension after the first size nor the trailer may show up in the body, and the trailer
        // is not among the expected header names.
        QTest::newRow("chunked body with an extension and a trailer")
            << QByteArray(
                   "POST /public/api/a HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
                   "4;name=x\r\nWiki\r\n5\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n0\r\nX-Trailer: t\r\n\r\n")
            << false << QList<QByteArray>{"Wikipedia in\r\n\r\nchunks."}
            << QList<QByteArray>{"Host", "Transfer-Encoding"};
        // Arriving in single bytes, the input can pause anywhere, even between CR and LF or inside
        // a size line, so parsing has to resume from any such point.
        QTest::newRow("chunked body one byte at a time")
            << QByteArray("POST /public/api/a HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n")
            << true << QList<QByteArray>{"abcde"} << QList<QByteArray>{"Host", "Transfer-Encoding"};
        QTest::newRow("two pipelined requests in one write")
            << twoRequests << false << QList<QByteArray>{"abc", ""}
            << QList<QByteArray>{"Host", "Content-Length"};
        QTest::newRow("two requests one byte at a time")
            << twoRequests << true << QList<QByteArray>{"abc", ""}
            << QList<QByteArray>{"Host", "Content-Length"};
    }
    void parsesRequestsByteForByte() {
        QFETCH(QByteArray, wire);
        QFETCH(bool, oneByteAtATime);
        QFETCH(QList<QByteArray>, bodies);
        QFETCH(QList<QByteArray>, firstHeaderNames);
        ScriptedServer server;
        server.on(QStringLiteral("a"), ScriptedReply::text(200, "fine"));
        RawClient client(server);
        // The loop below counts on each flush() reaching the network, which needs an established
        // connection. Before that the bytes would pile up in the buffer and leave together.
        QTRY_COMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
        if (oneByteAtATime) {
            for (char byte : wire) {
                client.socket.write(&byte, 1);
                client.socket.flush();
                // Runs the event loop so that the server can read this byte before the next one is
                // written.
                QTest::qWait(1);
            }
        } else {
            client.socket.write(wire);
        }

        // This wait is met by at least the expected number of requests, so the exact count is
        // compared again below, once the replies have come in too.
        QVERIFY(server.waitForRequests(int(bodies.size())));
        QTRY_COMPARE(client.responses(), bodies.size());
        QCOMPARE(server.requests().size(), bodies.size());
        for (qsizetype i = 0; i < bodies.size(); ++i)
            QCOMPARE(server.requests().at(i).body, bodies.at(i));
        QCOMPARE(server.requests().first().headerNames(), firstHeaderNames);
        QCOMPARE(server.unexpected(), QStringList());
    }

    void refusesMalformedRequestsAndSaysSo_data() {
        QTest::addColumn<QByteArray>("wire");
        // HTTP/1.1 requires a Host header, so this otherwise well-formed request is refused.
        QTest::newRow("no host") << QByteArray("GET /public/api/a HTTP/1.1\r\n\r\n");
        QTest::newRow("garbage request line") << QByteArray("hello\r\n\r\n");
        QTest::newRow("absolute target") << QByteArray("GET http://x/ HTTP/1.1\r\nHost: h\r\n\r\n");
        // A line that starts with a space would continue the previous header, a form the server
        // refuses instead of joining the two.
        QTest::newRow("folded header")
            << QByteArray("GET /public/api/a HTTP/1.1\r\nHost: h\r\n  more\r\n\r\n");
        // The two headers give different ends for the body, one byte against the chunked
        // terminator, so neither is chosen.
        QTest::newRow("length and chunked together")
            << QByteArray("POST /public/api/a HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n");
        QTest::newRow("two different lengths")
            << QByteArray("POST /public/api/a HTTP/1.1\r\nHost: h\r\n"
                          "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab");
        QTest::newRow("bad chunk size") << QByteArray(
            "POST /public/api/a HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n");
        // With size 1 the data is "a", and a line break has to follow. The "b" found there makes
        // the framing invalid.
        QTest::newRow("chunk longer than its size")
            << QByteArray("POST /public/api/a HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "1\r\nab\r\n0\r\n\r\n");
        // No blank line ever ends this head, so the refusal can only come from a limit on its
        // size, which 70000 bytes must exceed. Without one the server would wait for more and the
        // test would time out.
        QTest::newRow("endless head")
            << "GET /public/api/a HTTP/1.1\r\nHost: h\r\nX: " + QByteArray(70000, 'x');
    }
    void refusesMalformedRequestsAndSaysSo() {
        QFETCH(QByteArray, wire);
        ScriptedServer server;
        server.on(QStringLiteral("a"), ScriptedReply::text(200, "fine"));
        RawClient client(server);
        client.socket.write(wire);

        // The constructor has already moved the socket out of this state by starting to connect,
        // so reaching it again means the connection was closed after the refusal.
        QTRY_COMPARE(client.socket.state(), QAbstractSocket::UnconnectedState);
        QVERIFY2(client.received.startsWith("HTTP/1.1 400 "), client.received.constData());
        // A malformed request is reported once in unexpected() and is not recorded as a request,
        // although the path it names is scripted.
        QCOMPARE(server.requests().size(), 0);
        QCOMPARE(server.unexpected().size(), 1);
        QVERIFY(server.unexpected().first().startsWith(QStringLiteral("malformed request: ")));
    }

    void sendsContinueBeforeTheBodyWhenAsked() {
        ScriptedServer server;
        server.on(QStringLiteral("upload"), ScriptedReply::text(200, "stored"));
        RawClient client(server);
        client.socket.write("POST /public/api/upload HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\n"
                            "Content-Length: 5\r\n\r\n");
        // The body is withheld until the interim reply arrives, as a client sending Expect would
        // do. The request must not be recorded yet, since only complete ones are.
        QTRY_COMPARE(client.received, QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
        QCOMPARE(server.requests().size(), 0);

        client.socket.write("hello");
        QTRY_COMPARE(client.responses(), 1);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().body, QByteArray("hello"));
    }

    void answersAQueueInOrderThenRepeatsItsLast() {
        ScriptedServer server;
        server.on(QStringLiteral("wallet"), {ScriptedReply::json(500, "{}"), ScriptedReply::json(503, "{}"),
                                             ScriptedReply::json(200, R"({"balance":3})")});
        QNetworkAccessManager nam;
        QList<int> statuses;
        // Four requests meet three replies, so the fourth shows the last one being repeated: 500,
        // 503, 200, then 200 again.
        for (int i = 0; i < 4; ++i)
            statuses.append(fetch(nam, QNetworkRequest(server.url(QStringLiteral("wallet")))).status);

        QCOMPARE(statuses, (QList<int>{500, 503, 200, 200}));
        QCOMPARE(server.requestsTo(QStringLiteral("wallet")).size(), 4);
    }

    void scriptingAPathAgainReplacesItsReplies() {
        ScriptedServer server;
        server.on(QStringLiteral("x"), {ScriptedReply::json(500, "{}"), ScriptedReply::json(200, "{}")});
        // The status 201 is in neither entry of the first queue. Had this reply been appended
        // instead, the first request would have got 500.
        server.on(QStringLiteral("x"), ScriptedReply::json(201, "{}"));
        QNetworkAccessManager nam;
        QCOMPARE(fetch(nam, QNetworkRequest(server.url(QStringLiteral("x")))).status, 201);
    }

    void holdsRepliesBackAsScripted_data() {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<int>("clientTimeoutMs");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("delayed, within the client's patience")
            << ScriptedReply::text(200, "late").delayedBy(50ms) << 20000 << int(QNetworkReply::NoError)
            << QByteArray("late");
        // The client's patience is long enough for the request to reach the server on a loaded
        // machine: a shorter one gave up before it connected, and the server saw nothing.
        QTest::newRow("delayed beyond the client's patience")
            << ScriptedReply::text(200, "late").delayedBy(60s) << 1000
            << int(QNetworkReply::OperationCanceledError) << QByteArray();
        // Nothing is ever sent back, so the client's own transfer timeout ends the request, which
        // Qt reports as a cancelled operation.
        QTest::newRow("stalled") << ScriptedReply::stalled() << 1000
                                 << int(QNetworkReply::OperationCanceledError) << QByteArray();
        // The client resends once after a drop. A queue of one reply repeats it, so the second
        // attempt is dropped as well and the error reaches the caller.
        QTest::newRow("dropped") << ScriptedReply::dropped() << 20000
                                 << int(QNetworkReply::RemoteHostClosedError) << QByteArray();
        QTest::newRow("dropped after a delay") << ScriptedReply::dropped().delayedBy(50ms) << 20000
                                               << int(QNetworkReply::RemoteHostClosedError) << QByteArray();
    }
    void holdsRepliesBackAsScripted() {
        QFETCH(ScriptedReply, reply);
        QFETCH(int, clientTimeoutMs);
        QFETCH(int, error);
        QFETCH(QByteArray, body);
        ScriptedServer server;
        server.on(QStringLiteral("slow"), reply);
        QNetworkRequest request(server.url(QStringLiteral("slow")));
        // This timeout is what ends the stalled and the 60 s rows. In the other rows it is 20 s,
        // far beyond the 50 ms delay, so that the server's action decides the outcome.
        request.setTransferTimeout(clientTimeoutMs);

        QNetworkAccessManager nam;
        const Outcome outcome = fetch(nam, request);

        QCOMPARE(int(outcome.error), error);
        QCOMPARE(outcome.body, body);
        // The number of requests is not fixed, because a dropped one is sent twice. It is enough
        // that the server saw the request, which tells a late reply from a client that never got
        // through.
        QVERIFY(!server.requestsTo(QStringLiteral("slow")).isEmpty());
        QCOMPARE(server.unexpected(), QStringList());
    }

    void sendsAnUnendingReplyAsOneChunkAndKeepsTheConnectionOpen() {
        ScriptedServer server;
        server.on(QStringLiteral("endless"), ScriptedReply::unending(200, "abcdefghijklmnopq"));
        RawClient client(server);
        client.socket.write("GET /public/api/endless HTTP/1.1\r\nHost: h\r\n\r\n");

        // The body has 17 bytes, which is 11 in hexadecimal. Ending right after the chunk's line
        // break shows that no zero-size chunk follows, so a client has to regard the reply as
        // unfinished.
        QTRY_VERIFY(client.received.endsWith("\r\n\r\n11\r\nabcdefghijklmnopq\r\n"));
        QVERIFY(client.received.startsWith("HTTP/1.1 200 "));
        QVERIFY(client.received.contains("\r\nTransfer-Encoding: chunked\r\n"));
        QVERIFY(!client.received.contains("Content-Length"));
        QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
    }

    void answersAnUnknownPathWithNotFoundAndRecordsIt() {
        ScriptedServer server;
        server.on(QStringLiteral("known"), ScriptedReply::json(200, "{}"));
        QNetworkAccessManager nam;
        QCOMPARE(fetch(nam, QNetworkRequest(server.url(QStringLiteral("known")))).status, 200);
        // One path is scripted and already answered, so this shows that a script for one path does
        // not serve another.
        const Outcome outcome =
            fetch(nam, QNetworkRequest(server.url(QStringLiteral("unknown?x=1"))), "POST");

        QCOMPARE(outcome.status, 404);
        QVERIFY2(outcome.body.contains("no scripted reply for POST /public/api/unknown"), outcome.body);
        // The recorded line keeps the method and the query, although the query plays no part in
        // matching. Both requests are counted below, the unscripted one included.
        QCOMPARE(server.unexpected(), QStringList{QStringLiteral("POST /public/api/unknown?x=1")});
        QCOMPARE(server.requests().size(), 2);
    }

    void keepsTheConnectionAliveUnlessAskedToClose_data() {
        QTest::addColumn<QByteArray>("connectionHeader");
        QTest::addColumn<QByteArray>("replyConnectionHeader");
        QTest::addColumn<int>("connections");
        QTest::newRow("kept alive") << QByteArray() << QByteArray() << 1;
        // Each of the three requests then needs a new connection, whichever side asks for the
        // close, while the kept-alive row stays on one.
        QTest::newRow("client asks to close") << QByteArray("close") << QByteArray() << 3;
        QTest::newRow("reply closes") << QByteArray() << QByteArray("close") << 3;
    }
    void keepsTheConnectionAliveUnlessAskedToClose() {
        QFETCH(QByteArray, connectionHeader);
        QFETCH(QByteArray, replyConnectionHeader);
        QFETCH(int, connections);
        ScriptedServer server;
        ScriptedReply reply = ScriptedReply::json(200, "{}");
        if (!replyConnectionHeader.isEmpty())
            reply = reply.withHeader("Connection", replyConnectionHeader);
        server.on(QStringLiteral("ping"), reply);
        QNetworkRequest request(server.url(QStringLiteral("ping")));
        if (!connectionHeader.isEmpty())
            request.setRawHeader("Connection", connectionHeader);

        // One manager has to serve all three requests, because idle connections are kept for reuse
        // per manager. A new one each time would give three connections in every row.
        QNetworkAccessManager nam;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(fetch(nam, request).status, 200);

        QSet<int> seen;
        for (const RecordedRequest& recorded : server.requests())
            seen.insert(recorded.connection);
        QCOMPARE(server.requests().size(), 3);
        QCOMPARE(seen.size(), connections);
    }

    void recordsALargeMultipartUploadWhole() {
        ScriptedServer server;
        server.on(QStringLiteral("upload"), ScriptedReply::json(200, "{}"));
        QByteArray payload;
        payload.reserve(3 * 1024 * 1024);
        // Each round adds a line break and two dashes, the way a multipart delimiter begins, plus
        // a zero byte and non-text bytes. The explicit length 6 keeps the zero byte from ending
        // the literal. The size is tested before each append, so the payload ends slightly above 3
        // MiB.
        for (int i = 0; payload.size() < 3 * 1024 * 1024; ++i)
            payload += "line " + QByteArray::number(i) + QByteArray("\r\n--\0\xff", 6) + char(i % 256);

        auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart title;
        title.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="title")");
        title.setBody("Lesson 1");
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       R"(form-data; name="video"; filename="lesson.bin")");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
        file.setBody(payload);
        multiPart->append(title);
        multiPart->append(file);
        // The boundary is generated, so the expected bytes have to be built from it. It is copied
        // now because finish() deletes the reply and this object with it.
        const QByteArray boundary = multiPart->boundary();

        QNetworkAccessManager nam;
        QNetworkReply* reply = nam.post(QNetworkRequest(server.url(QStringLiteral("upload"))), multiPart);
        // post() does not take ownership, and the parts are read while the upload runs. As a child
        // of the reply the object lives exactly as long as needed.
        multiPart->setParent(reply);
        QCOMPARE(finish(reply).status, 200);

        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& request = server.requests().first();
        QVERIFY(request.header("Content-Type").contains(boundary));
        QCOMPARE(request.header("Content-Length"), QByteArray::number(request.body.size()));
        QVERIFY(request.body.startsWith("--" + boundary + "\r\n"));
        QVERIFY(request.body.endsWith("\r\n--" + boundary + "--\r\n"));
        // The file is the last part, so the closing delimiter with its trailing dashes follows the
        // payload. The title comes before it and is followed by an ordinary delimiter.
        QVERIFY(request.body.contains("\r\n\r\n" + payload + "\r\n--" + boundary + "--\r\n"));
        QVERIFY(request.body.contains("\r\n\r\nLesson 1\r\n--" + boundary + "\r\n"));
    }

    void servesTlsOnlyToAClientThatTrustsTheTestCertificate_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("untrusted") << QStringLiteral("127.0.0.1") << false;
        QTest::newRow("trusted, by address") << QStringLiteral("127.0.0.1") << true;
        // The certificate has to be valid for the name as well as for the address, since the
        // client checks it against the host in the URL.
        QTest::newRow("trusted, by name") << QStringLiteral("localhost") << true;
    }
    void servesTlsOnlyToAClientThatTrustsTheTestCertificate() {
        QFETCH(QString, host);
        QFETCH(bool, trusted);
        ScriptedServer server(ScriptedServer::Transport::Https);
        QVERIFY(server.isListening());
        server.on(QStringLiteral("me"), ScriptedReply::json(200, R"({"secure":true})"));
        QUrl url = server.url(QStringLiteral("me"));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        url.setHost(host);
        QNetworkRequest request(url);
        if (trusted) {
            // Starts from the default settings and adds the certificate for this request alone, so
            // the untrusted row is not affected by the others.
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificate(ScriptedServer::certificate());
            request.setSslConfiguration(tls);
        }

        QNetworkAccessManager nam;
        const Outcome outcome = fetch(nam, request);

        if (trusted) {
            QCOMPARE(outcome.error, QNetworkReply::NoError);
            QCOMPARE(outcome.body, QByteArray(R"({"secure":true})"));
            QCOMPARE(server.requests().size(), 1);
        } else {
            // The client rejects the certificate during the handshake, before any HTTP is sent.
            // The server therefore has nothing to record, and the failed handshake must not appear
            // as a malformed request either.
            QCOMPARE(outcome.error, QNetworkReply::SslHandshakeFailedError);
            QCOMPARE(server.requests().size(), 0);
        }
        QCOMPARE(server.unexpected(), QStringList());
    }
};

// Sets up a QCoreApplication, which gives the event loop that sockets and timers need without
// requiring a display.
QTEST_GUILESS_MAIN(TestScriptedServer)
#include "tst_scripted_server.moc"
