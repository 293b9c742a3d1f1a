/*
 * Runs an HTTP server on the loopback address that records the requests it can parse and answers
 * them from replies scripted by path. The listener hands a raw descriptor to accept(), which wraps
 * it in a plain or TLS socket. Arriving bytes join that connection's buffer; pump() feeds them to
 * its parser, and dispatch() and perform() answer one request before the next is parsed.
 * Connections are keyed by socket in m_connections, and code that runs later looks them up again,
 * since a drop or disconnect erases them. A path needs its script before the request arrives, or
 * it gets a 404.
 */
#include "support/scripted_server.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace testing {

namespace {

// The slash at the end matters: url() resolves relative paths against this, and without it
// "courses" would replace "api" instead of going below it.
const QString basePath = QStringLiteral("/public/api/");

// Enough for any header set a client of ours sends; a longer head is a fault worth seeing.
constexpr qsizetype maxHeadBytes = 64 * 1024;
// Bounds a chunk's size line, and also the wait for the line end that must follow a chunk's data.
constexpr qsizetype maxChunkLineBytes = 1024;

bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

// Looks for a token in a comma-separated header value, ignoring case: "Keep-Alive, Upgrade" holds
// "keep-alive".
bool hasToken(QByteArrayView list, QByteArrayView token) {
    for (const QByteArray& item : list.toByteArray().split(','))
        if (sameName(item.trimmed(), token))
            return true;
    return false;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 413:
        return "Content Too Large";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        // A status without a phrase here can still be scripted; 418 goes out as "418 Scripted".
        return "Scripted";
    }
}

QSslKey privateKey() {
    QFile file(QStringLiteral(VASK_TEST_DATA_DIR "/tls/server.key"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return QSslKey(file.readAll(), QSsl::Rsa, QSsl::Pem);
}

// Reads one request at a time from a connection's bytes, as they arrive.
class RequestParser {
public:
    enum class Result { NeedMore, Complete, Failed };

    // Consumes what it used of buffer; stops after one complete request so that the rest waits for
    // the reply to this one.
    Result feed(QByteArray& buffer) {
        // run() moves pos past the bytes it has used, and just those are removed. An unfinished
        // line does not move pos, so it stays in the buffer and is scanned again when more bytes
        // come.
        qsizetype pos = 0;
        const Result result = run(buffer, pos);
        buffer.remove(0, pos);
        return result;
    }

    RecordedRequest take() {
        // The request is moved out before the whole parser is reset, which also clears
        // closeAfter(), the head byte count and the error. Whoever needs closeAfter() must read it
        // before this call.
        RecordedRequest done = std::move(m_request);
        *this = RequestParser();
        return done;
    }

    QByteArray error() const { return m_error; }
    bool closeAfter() const { return m_closeAfter; }
    // True once, when the head asked for "100 Continue" before its body.
    bool takeContinueRequest() { return std::exchange(m_wantsContinue, false); }

private:
    // A request goes from RequestLine through Headers to FixedBody, ChunkSize or straight to Done.
    // Chunked bodies go round ChunkSize, ChunkData and ChunkEnd until a zero size leads to
    // Trailers.
    enum class Stage { RequestLine, Headers, FixedBody, ChunkSize, ChunkData, ChunkEnd, Trailers, Done };

    Result fail(const QByteArray& why) {
        m_error = why;
        return Result::Failed;
    }

    // A line ended by LF (a CR before it dropped); nullopt while incomplete.
    std::optional<QByteArray> takeLine(const QByteArray& buffer, qsizetype& pos, qsizetype limit) {
        const qsizetype end = buffer.indexOf('\n', pos);
        if (end < 0) {
            // The limit is tested just for a line whose LF has not come yet; a complete line is
            // returned whatever its length. That is why run() checks the total of the head again
            // after taking a line.
            m_lineTooLong = buffer.size() - pos > limit;
            return std::nullopt;
        }
        QByteArray line = buffer.mid(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = end + 1;
        return line;
    }

    void takeBody(const QByteArray& buffer, qsizetype& pos) {
        // Takes what is there, up to what is still due: with 10 bytes remaining and 4 in the
        // buffer it appends 4 and leaves 6 for the next feed.
        const qsizetype n = qMin<qint64>(m_remaining, buffer.size() - pos);
        m_request.body.append(buffer.constData() + pos, n);
        pos += n;
        m_remaining -= n;
    }

    Result run(const QByteArray& buffer, qsizetype& pos) {
        // Turns until a stage lacks bytes, fails or is Done. The stage and the counters are
        // members, so a request split at any byte goes on where it stopped.
        for (;;) {
            switch (m_stage) {
            case Stage::RequestLine:
            case Stage::Headers: {
                const qsizetype start = pos;
                const auto line = takeLine(buffer, pos, maxHeadBytes - m_headBytes);
                if (!line)
                    return m_lineTooLong ? fail("request head too long") : Result::NeedMore;
                // Counts the line ends too, and the request line together with the headers, so
                // that many short headers reach the limit as one long one does.
                m_headBytes += pos - start;
                if (m_headBytes > maxHeadBytes)
                    return fail("request head too long");
                if (m_stage == Stage::RequestLine) {
                    if (line->isEmpty())
                        continue; // a stray CRLF between requests is allowed
                    if (!parseRequestLine(*line))
                        return fail("bad request line: " + *line);
                    m_stage = Stage::Headers;
                } else if (line->isEmpty()) {
                    // startBody() has set the next stage; its NeedMore just means that nothing
                    // failed, and the loop goes on with bytes already in the buffer.
                    if (const Result r = startBody(); r == Result::Failed)
                        return r;
                } else if (!parseHeader(*line)) {
                    return fail("bad header line: " + *line);
                }
                break;
            }
            case Stage::FixedBody:
            case Stage::ChunkData:
                takeBody(buffer, pos);
                if (m_remaining > 0)
                    return Result::NeedMore;
                // Chunk data is followed by a line end that is not part of the body, while a fixed
                // body ends at its last byte.
                m_stage = m_stage == Stage::FixedBody ? Stage::Done : Stage::ChunkEnd;
                break;
            case Stage::ChunkSize: {
                const auto line = takeLine(buffer, pos, maxChunkLineBytes);
                if (!line)
                    return m_lineTooLong ? fail("chunk size line too long") : Result::NeedMore;
                // An extension after the semicolon is ignored and the size is hexadecimal:
                // "1a;x=1" gives 26 bytes.
                const qsizetype semicolon = line->indexOf(';');
                const QByteArray digits = (semicolon < 0 ? *line : line->left(semicolon)).trimmed();
                bool ok = false;
                m_remaining = digits.toLongLong(&ok, 16);
                if (!ok || digits.isEmpty() || m_remaining < 0)
                    return fail("bad chunk size: " + *line);
                m_stage = m_remaining == 0 ? Stage::Trailers : Stage::ChunkData;
                break;
            }
            case Stage::ChunkEnd: {
                const auto line = takeLine(buffer, pos, maxChunkLineBytes);
                if (!line)
                    return m_lineTooLong ? fail("chunk longer than its size") : Result::NeedMore;
                // After the counted bytes the rest of the line must be empty. For "5", then
                // "hello!", the "!" is left over here and the request fails.
                if (!line->isEmpty())
                    return fail("chunk longer than its size");
                m_stage = Stage::ChunkSize;
                break;
            }
            case Stage::Trailers: {
                const auto line = takeLine(buffer, pos, maxHeadBytes);
                if (!line)
                    return m_lineTooLong ? fail("trailer too long") : Result::NeedMore;
                // Trailer lines are read and dropped, not added to the recorded headers; the empty
                // line ends the request.
                if (line->isEmpty())
                    m_stage = Stage::Done;
                break;
            }
            case Stage::Done:
                return Result::Complete;
            }
        }
    }

    bool parseRequestLine(const QByteArray& line) {
        // Needs exactly three parts with single spaces between them; a doubled space makes a
        // fourth, empty part and is refused.
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3 || parts[0].isEmpty() || !parts[1].startsWith('/'))
            return false;
        m_request.method = parts[0];
        m_request.target = parts[1];
        m_request.version = parts[2];
        const qsizetype question = m_request.target.indexOf('?');
        // The raw forms keep what was sent, while path is percent-decoded: "/public/api/a%20b?x=1"
        // gives the path "/public/api/a b" and the raw query "x=1". Scripts are matched against
        // the decoded path.
        m_request.rawPath = question < 0 ? m_request.target : m_request.target.left(question);
        m_request.rawQuery = question < 0 ? QByteArray() : m_request.target.mid(question + 1);
        m_request.path = QUrl::fromPercentEncoding(m_request.rawPath);
        m_request.query.setQuery(QString::fromUtf8(m_request.rawQuery));
        return m_request.version == "HTTP/1.1" || m_request.version == "HTTP/1.0";
    }

    bool parseHeader(const QByteArray& line) {
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon and one with an empty name, where the colon comes first.
        if (colon <= 0)
            return false;
        const QByteArray name = line.left(colon);
        // Whitespace in a name, or a folded continuation line, is refused by any careful server.
        if (name.contains(' ') || name.contains('\t'))
            return false;
        m_request.headers.append({name, line.mid(colon + 1).trimmed()});
        return true;
    }

    // Decides from the complete headers how the body is framed and whether the connection closes
    // after the reply. It sets the next stage and returns Failed when the headers contradict each
    // other.
    Result startBody() {
        const bool http11 = m_request.version == "HTTP/1.1";
        QList<QByteArray> lengths;
        QByteArray codings;
        // Repeated headers are gathered first: lengths to be compared with each other, codings
        // joined with commas as if they had come in one header.
        for (const auto& [name, value] : m_request.headers) {
            if (sameName(name, "Content-Length"))
                lengths.append(value);
            else if (sameName(name, "Transfer-Encoding"))
                codings += (codings.isEmpty() ? "" : ",") + value;
        }
        if (http11 && m_request.header("Host").isNull())
            return fail("no Host header");

        const QByteArray connection = m_request.header("Connection");
        // HTTP/1.1 stays open unless the client says "close"; HTTP/1.0 closes unless it says
        // "keep-alive".
        m_closeAfter = hasToken(connection, "close") || (!http11 && !hasToken(connection, "keep-alive"));

        if (!codings.isEmpty()) {
            if (!lengths.isEmpty())
                return fail("both Transfer-Encoding and Content-Length");
            // The last coding must be chunked, because that is what marks the end of the body. A
            // coding before it is not undone, so the body is recorded still encoded.
            if (!sameName(codings.split(',').last().trimmed(), "chunked"))
                return fail("unsupported Transfer-Encoding: " + codings);
            m_stage = Stage::ChunkSize;
        } else if (!lengths.isEmpty()) {
            bool ok = false;
            m_remaining = lengths.first().toLongLong(&ok);
            // Repeated lengths pass if their bytes are the same: "5" and "5" do, "5" and "6" do
            // not.
            if (!ok || m_remaining < 0 || lengths.count(lengths.first()) != lengths.size())
                return fail("bad Content-Length");
            m_stage = m_remaining > 0 ? Stage::FixedBody : Stage::Done;
        } else {
            m_stage = Stage::Done;
        }
        // Must come after the stage is chosen: a request that has no body to wait for gets no
        // interim reply.
        m_wantsContinue =
            http11 && m_stage != Stage::Done && sameName(m_request.header("Expect"), "100-continue");
        return Result::NeedMore;
    }

    Stage m_stage = Stage::RequestLine;
    RecordedRequest m_request;
    qsizetype m_headBytes = 0;
    // Bytes still to come of the fixed body or of the current chunk.
    qint64 m_remaining = 0;
    // Written each time takeLine() finds no line end, so it holds for the miss just before it is
    // read.
    bool m_lineTooLong = false;
    bool m_closeAfter = false;
    bool m_wantsContinue = false;
    QByteArray m_error;
};

// Passes on the raw descriptor in place of the socket QTcpServer would make, so that accept() can
// choose between a plain and a TLS one.
class Listener final : public QTcpServer {
public:
    explicit Listener(std::function<void(qintptr)> onIncoming)
        : m_onIncoming(std::move(onIncoming)) {}

protected:
    void incomingConnection(qintptr descriptor) override { m_onIncoming(descriptor); }

private:
    std::function<void(qintptr)> m_onIncoming;
};

} // namespace

ScriptedReply ScriptedReply::json(int status, const QByteArray& body) {
    return ScriptedReply{.status = status, .headers = {{"Content-Type", "application/json"}}, .body = body};
}

ScriptedReply ScriptedReply::text(int status, const QByteArray& body) {
    return ScriptedReply{
        .status = status, .headers = {{"Content-Type", "text/plain; charset=utf-8"}}, .body = body};
}

// Closes the connection without sending a byte of reply.
ScriptedReply ScriptedReply::dropped() {
    return ScriptedReply{.action = Action::Drop};
}

// Sends nothing and leaves the connection open and busy, so the client waits until it gives up.
ScriptedReply ScriptedReply::stalled() {
    return ScriptedReply{.action = Action::Stall};
}

ScriptedReply ScriptedReply::unending(int status, const QByteArray& body) {
    // The body goes out as one finished chunk, but the zero-size chunk that would end it is never
    // sent. A body of 26 bytes is written as "1a", the body and a line end, and the client goes on
    // waiting for more.
    return ScriptedReply{.status = status,
                         .headers = {{"Content-Type", "application/json"}, {"Transfer-Encoding", "chunked"}},
                         .body = QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n"};
}

ScriptedReply ScriptedReply::withHeader(const QByteArray& name, const QByteArray& value) const {
    ScriptedReply copy = *this;
    // Appends and does not replace: a header that the reply already has is then sent twice.
    copy.headers.append({name, value});
    return copy;
}

ScriptedReply ScriptedReply::delayedBy(std::chrono::milliseconds wait) const {
    ScriptedReply copy = *this;
    copy.delay = wait;
    return copy;
}

// Names are compared without case and the first match wins; a header that was not sent gives a
// null value, which startBody() relies on for Host.
QByteArray RecordedRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name))
            return value;
    return {};
}

QList<QByteArray> RecordedRequest::headerNames() const {
    QList<QByteArray> names;
    for (const auto& header : headers)
        names.append(header.first);
    return names;
}

QList<sandbox::FormPart> RecordedRequest::parts() const {
    // An empty list stands both for a form without parts and for a body that could not be parsed
    // as one.
    return sandbox::parseMultipart(header("content-type"), body).value_or(QList<sandbox::FormPart>());
}

QString RecordedRequest::queryValue(const QString& key) const {
    // A missing key gives a null string. Percent escapes are decoded, but a "+" stays a "+".
    if (!query.hasQueryItem(key))
        return {};
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

struct ScriptedServer::Connection {
    QTcpSocket* socket = nullptr;
    int id = 0;
    QByteArray buffer;
    RequestParser parser;
    bool busy = false;    // the reply to the last request is not sent yet
    bool closing = false; // nothing more is read from this connection
    // Copied from the parser before it is reset for the next request, as the reply may be sent
    // much later.
    bool closeAfterReply = false;
    bool headRequest = false;
};

ScriptedServer::ScriptedServer(Transport transport, QObject* parent)
    : QObject(parent)
    , m_transport(transport)
    , m_listener(std::make_unique<Listener>([this](qintptr descriptor) { accept(descriptor); })) {
    // No port is given, so the system picks a free one, which port() and baseUrl() then report. A
    // failure just warns; isListening() tells a test about it.
    if (!m_listener->listen(QHostAddress::LocalHost))
        qWarning("scripted server cannot listen: %s", qPrintable(m_listener->errorString()));
}

ScriptedServer::~ScriptedServer() {
    m_listener->close();
    for (auto& [socket, connection] : m_connections) {
        // Disconnected before the abort, whose disconnected signal would otherwise call forget()
        // and erase from the map this loop walks. Deleting the socket also cancels a delayed
        // reply, whose timer has it as context.
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    m_connections.clear();
}

bool ScriptedServer::isListening() const {
    return m_listener->isListening();
}

quint16 ScriptedServer::port() const {
    return m_listener->serverPort();
}

QUrl ScriptedServer::baseUrl() const {
    QUrl url;
    url.setScheme(m_transport == Transport::Https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setPath(basePath);
    return url;
}

QUrl ScriptedServer::url(const QString& path) const {
    return baseUrl().resolved(QUrl(path));
}

void ScriptedServer::on(const QString& path, const ScriptedReply& reply) {
    on(path, QList{reply});
}

void ScriptedServer::on(const QString& path, const QList<ScriptedReply>& replies) {
    m_script.insert(key(path), replies);
}

QList<RecordedRequest> ScriptedServer::requestsTo(const QString& path) const {
    // The path goes through the same key() as a script's does, so "courses?page=2" finds the
    // requests to "courses" with any query.
    const QString wanted = key(path);
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : m_requests)
        if (request.path == wanted)
            found.append(request);
    return found;
}

bool ScriptedServer::waitForRequests(int count, std::chrono::milliseconds timeout) {
    // Counts all requests in the record, also those without a script. The wait runs the event
    // loop, which the server needs to read its sockets; it returns false when the time runs out.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, int(timeout.count()));
}

QSslCertificate ScriptedServer::certificate() {
    // Read once and kept for the process; the file must hold exactly one certificate.
    static const QSslCertificate certificate = [] {
        const QList<QSslCertificate> found =
            QSslCertificate::fromPath(QStringLiteral(VASK_TEST_DATA_DIR "/tls/server.crt"));
        if (found.size() != 1)
            qFatal("cannot read the test certificate");
        return found.first();
    }();
    return certificate;
}

QString ScriptedServer::key(const QString& path) const {
    // Drops the query and puts the base path before a relative path: "courses?page=2" becomes
    // "/public/api/courses", while "/other" stays. Nothing is percent-decoded here, so a script
    // for "a%20b" has to be given as "a b".
    const QString withoutQuery = path.section(QLatin1Char('?'), 0, 0);
    return withoutQuery.startsWith(QLatin1Char('/')) ? withoutQuery : basePath + withoutQuery;
}

void ScriptedServer::accept(qintptr descriptor) {
    QTcpSocket* socket = nullptr;
    QSslSocket* tls = nullptr;
    if (m_transport == Transport::Https)
        socket = tls = new QSslSocket(this);
    else
        socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->id = ++m_connectionCount;
    // Entered in the map before the signals are connected, as both handlers find the connection
    // there.
    m_connections.emplace(socket, std::move(connection));
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
    if (tls) {
        static const QSslKey key = privateKey();
        // Certificate and key must be set before the handshake starts. VerifyNone means that the
        // client is not asked for a certificate of its own.
        tls->setLocalCertificate(certificate());
        tls->setPrivateKey(key);
        tls->setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->startServerEncryption();
    }
}

void ScriptedServer::onReadyRead(QTcpSocket* socket) {
    const auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->second->closing) {
        // Bytes on a closing connection are read and thrown away, so that nothing sent after the
        // last reply is taken for a request.
        socket->readAll();
        return;
    }
    it->second->buffer += socket->readAll();
    pump(socket);
}

void ScriptedServer::pump(QTcpSocket* socket) {
    for (;;) {
        // Looked up afresh each turn: a reply may have dropped the connection.
        const auto it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        Connection& connection = *it->second;
        // While a reply is pending, further requests stay in the buffer. This keeps replies in the
        // order of their requests, and it is what makes a stalled connection stay silent.
        if (connection.busy || connection.closing)
            return;
        const auto result = connection.parser.feed(connection.buffer);
        const bool wantsContinue = connection.parser.takeContinueRequest();
        if (result == RequestParser::Result::NeedMore) {
            // Sent just while the body is still incomplete. A body that came together with its
            // head needs no interim reply, and the flag has been cleared either way.
            if (wantsContinue)
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        }
        if (result == RequestParser::Result::Failed) {
            fail(connection, connection.parser.error());
            return;
        }
        // Must be read before take(), which resets the parser.
        connection.closeAfterReply = connection.parser.closeAfter();
        dispatch(connection, connection.parser.take());
    }
}

void ScriptedServer::dispatch(Connection& connection, RecordedRequest request) {
    request.connection = connection.id;
    connection.headRequest = request.method == "HEAD";
    connection.busy = true;

    ScriptedReply reply;
    // An empty list of replies counts as no script. The unexpected request is noted for the test
    // and still recorded below like the others.
    const auto script = m_script.find(request.path);
    if (script == m_script.end() || script->isEmpty()) {
        const QString line =
            QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path +
            (request.rawQuery.isEmpty() ? QString() : QLatin1Char('?') + QString::fromUtf8(request.rawQuery));
        m_unexpected.append(line);
        reply = ScriptedReply::text(404, "no scripted reply for " + line.toUtf8());
    } else {
        // Replies are used up in order and the last one stays: a script of 500 and 200 answers
        // 500, 200, 200 and so on.
        reply = script->size() > 1 ? script->takeFirst() : script->first();
    }

    m_requests.append(std::move(request));
    QTcpSocket* socket = connection.socket;
    // The reply is already chosen here, so a slot that changes the script affects the next request
    // and not this one.
    emit requestReceived(m_requests.last());

    if (reply.delay > std::chrono::milliseconds::zero()) {
        // Requests that arrive during the delay are held back by busy, so pump() has to run once
        // the reply is out. Without a delay the loop in pump() goes on by itself.
        QTimer::singleShot(reply.delay, socket, [this, socket, reply] {
            perform(socket, reply);
            pump(socket);
        });
    } else {
        perform(socket, reply);
    }
}

void ScriptedServer::perform(QTcpSocket* socket, const ScriptedReply& reply) {
    // The client may have left during a delay, and then there is nothing to answer.
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection& connection = *it->second;

    switch (reply.action) {
    case ScriptedReply::Action::Stall:
        return;
    case ScriptedReply::Action::Drop:
        // forget() erases the connection, so the reference above must not be used after it. The
        // socket itself lives until deleteLater() takes effect and can still be aborted.
        forget(socket);
        socket->abort();
        return;
    case ScriptedReply::Action::Answer:
        break;
    }

    const int status = reply.status;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    bool hasLength = false;
    bool hasConnection = false;
    bool close = connection.closeAfterReply;
    for (const auto& [name, value] : reply.headers) {
        out += name + ": " + value + "\r\n";
        // A scripted Transfer-Encoding also rules out an added length: the body is then written as
        // it stands and must already be in chunks.
        hasLength = hasLength || sameName(name, "Content-Length") || sameName(name, "Transfer-Encoding");
        if (sameName(name, "Connection")) {
            hasConnection = true;
            close = close || hasToken(value, "close");
        }
    }
    // These statuses carry neither a body nor an added length. A reply to HEAD differs: it still
    // tells the length of the body it leaves out.
    const bool bodyless = status / 100 == 1 || status == 204 || status == 304;
    if (!hasLength && !bodyless)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (close && !hasConnection)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (!bodyless && !connection.headRequest)
        out += reply.body;

    socket->write(out);
    connection.busy = false;
    if (close) {
        // Set before the disconnect, which can finish at once and erase the connection through
        // forget(). Data already written is still sent before the socket closes.
        connection.closing = true;
        socket->disconnectFromHost();
    }
}

void ScriptedServer::fail(Connection& connection, const QByteArray& reason) {
    m_unexpected.append(QStringLiteral("malformed request: ") + QString::fromUtf8(reason));
    const QByteArray body = "malformed request: " + reason;
    // The parser cannot find the start of the next request after a malformed one, so the
    // connection ends with this reply.
    connection.closing = true;
    connection.socket->write("HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain; charset=utf-8\r\n"
                             "Content-Length: " +
                             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    connection.socket->disconnectFromHost();
}

void ScriptedServer::forget(QTcpSocket* socket) {
    // A second call for the same socket ends here, so it is not scheduled for deletion twice.
    if (m_connections.erase(socket) == 0)
        return;
    socket->disconnect(this);
    // Deleted later because this can run inside the socket's own disconnected signal.
    socket->deleteLater();
}

} // namespace testing
