/*
 * Starts the sandbox server, with the RTMP ingest before it if one is configured, and learns their
 * addresses from the lines they print. Tests then talk to the server over HTTP: askLog() serves
 * the sandbox's own control paths, such as its request list, while tokenOf(), getAs() and postAs()
 * use the API as a signed-in user. The calls look synchronous because they spin an event loop
 * until the reply is finished. They need a successful start() first, since the URLs are resolved
 * against the address it stores.
 */
#include "support/e2e_sandbox.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <memory>

namespace testing {

namespace {

const QString addressPrefix = QStringLiteral("VASK_SANDBOX_API=");

// Members missing from the entry become empty strings, an empty object or 0, as QJsonValue's
// conversions give them.
SandboxRequest fromEntry(const QJsonObject& entry) {
    SandboxRequest r;
    r.method = entry[QLatin1String("method")].toString();
    r.path = entry[QLatin1String("path")].toString();
    r.query = entry[QLatin1String("query")].toString();
    r.locale = entry[QLatin1String("locale")].toString();
    r.caller = entry[QLatin1String("caller")].toString();
    r.body = entry[QLatin1String("body")].toObject();
    r.status = entry[QLatin1String("status")].toInt();
    r.route = entry[QLatin1String("route")].toString();
    // Tested for presence, so that a request without a user keeps an unset userId and does not
    // look like one from user 0.
    if (entry.contains(QLatin1String("user_id")))
        r.userId = entry[QLatin1String("user_id")].toInt();
    r.entry = entry;
    return r;
}

} // namespace

// For "version=12&page=1" and the key "page" this gives "1". The first of several items with the
// same key wins. An item without "=" matches by its whole text, because left(-1) returns all of
// it, and gives an empty string that is not null, so it can be told from an absent key.
QString SandboxRequest::queryValue(const QString& key) const {
    for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (item.left(equals) == key)
            return equals < 0 ? QStringLiteral("") : item.mid(equals + 1);
    }
    return {};
}

QString SandboxRequest::describe() const {
    return QStringLiteral("%1 %2%3 -> %4")
        .arg(method, path, query.isEmpty() ? QString() : QLatin1Char('?') + query)
        .arg(status);
}

E2eSandbox::E2eSandbox(Options options)
    : m_options(std::move(options)) {
    // Requests go straight to the sandbox's loopback address, whatever proxy the machine has set.
    m_network.setProxy(QNetworkProxy::NoProxy);
}

bool E2eSandbox::startIngest() {
    if (!m_ingest.start(m_options.ingestProgram, {}, QProcessEnvironment::systemEnvironment())) {
        m_failure = m_ingest.failure();
        return false;
    }
    const QRegularExpressionMatch address = m_ingest.waitForLine(
        QRegularExpression(QStringLiteral("^VASK_RTMP_BASE=(\\S+)$")), m_options.startTimeout);
    if (!address.hasMatch()) {
        m_failure =
            QStringLiteral("vask-rtmp-ingest printed no address; it printed:\n%1").arg(m_ingest.output());
        // Stopped after the message has taken its output, so that a failed start leaves no ingest
        // running.
        m_ingest.stop();
        return false;
    }
    m_rtmpBase = address.captured(1);
    return true;
}

bool E2eSandbox::start() {
    // Port 0 lets the system pick a free port, so the real one is known from the printed address
    // line.
    QStringList arguments{QStringLiteral("--port"), QStringLiteral("0")};
    if (!m_options.seedDir.isEmpty())
        arguments << QStringLiteral("--seed") << m_options.seedDir;
    // The ingest comes first because its address is one of the sandbox's arguments. When it fails,
    // startIngest() has already set the failure text.
    if (!m_options.ingestProgram.isEmpty()) {
        if (!startIngest())
            return false;
        arguments << QStringLiteral("--rtmp-base") << m_rtmpBase;
    }
    auto environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets the sandbox run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!m_process.start(m_options.program, arguments, environment)) {
        m_failure = m_process.failure();
        return false;
    }
    const QRegularExpressionMatch address = m_process.waitForLine(
        QRegularExpression(QLatin1Char('^') + addressPrefix + QStringLiteral("(\\S+)$")),
        m_options.startTimeout);
    if (!address.hasMatch()) {
        // Built before stop(), while it can still be told whether the sandbox was running or had
        // ended. The console text goes in last, so a "%1" within it is not replaced by a later
        // arg().
        m_failure = QStringLiteral("vask-sandbox printed no address line within %1 ms (%2); it printed:\n%3")
                        .arg(m_options.startTimeout.count())
                        .arg(m_process.isRunning()
                                 ? QStringLiteral("still running")
                                 : QStringLiteral("it ended, exit code %1").arg(m_process.exitCode()))
                        .arg(m_process.output());
        m_process.stop();
        return false;
    }
    m_apiBase = QUrl(address.captured(1));
    return true;
}

// Sends one request to the sandbox and returns the raw reply. An empty reply is still a value;
// nullopt means that the request failed.
std::optional<QByteArray> E2eSandbox::askLog(const QByteArray& method, const QString& path) {
    if (m_apiBase.isEmpty()) {
        m_failure = QStringLiteral("vask-sandbox is not started");
        return std::nullopt;
    }
    // A path with a leading slash replaces the base's whole path: "/__sandbox/requests" lands
    // beside "/public/api/", not below it. A path such as "login" is added below it.
    QNetworkRequest request(m_apiBase.resolved(QUrl(path)));
    request.setTransferTimeout(10000);
    std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, method));
    // If the reply had already finished, its signal would not come again and the loop would not
    // end. The transfer time-out makes a stalled request finish with an error.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (reply->error() != QNetworkReply::NoError) {
        m_failure = QStringLiteral("vask-sandbox's request list (%1): %2")
                        .arg(QString::fromLatin1(method), reply->errorString());
        return std::nullopt;
    }
    return reply->readAll();
}

namespace {

// Waits for the reply; its JSON object, or nullopt with `failure` set.
std::optional<QJsonObject> finish(QNetworkReply* reply, const QString& what, QString& failure) {
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The network error is not checked by itself: an HTTP error status with a JSON object as its
    // body is returned like a success, so the caller has to look at the content. A reply without
    // such a body, as after a lost connection, ends in the failure below.
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    if (!document.isObject()) {
        failure = QStringLiteral("vask-sandbox's reply to %1 is no JSON object (%2)")
                      .arg(what, reply->errorString());
        return std::nullopt;
    }
    return document.object();
}

} // namespace

// Signs in anew on each call, so getAs() and postAs() each cost two requests, the sign-in and
// their own.
QByteArray E2eSandbox::tokenOf(const QString& phone, const QString& password) {
    if (m_apiBase.isEmpty()) {
        m_failure = QStringLiteral("vask-sandbox is not started");
        return {};
    }
    QNetworkRequest login(m_apiBase.resolved(QUrl(QStringLiteral("login"))));
    login.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    login.setTransferTimeout(10000);
    const QJsonObject body{{"phone", phone}, {"phone_code", "965"}, {"password", password}};
    std::unique_ptr<QNetworkReply> signIn(m_network.post(login, QJsonDocument(body).toJson()));
    const std::optional<QJsonObject> session = finish(signIn.get(), QStringLiteral("login"), m_failure);
    if (!session)
        return {};
    // A missing "data" or "token" ends as an empty string here, so a refusal in any JSON form is
    // caught by the check below.
    const QString token = session->value("data").toObject().value("token").toString();
    if (token.isEmpty())
        m_failure = QStringLiteral("vask-sandbox refused the sign-in of %1").arg(phone);
    return token.toUtf8();
}

std::optional<QJsonObject> E2eSandbox::getAs(const QString& phone, const QString& password,
                                             const QString& path) {
    const QByteArray token = tokenOf(phone, password);
    if (token.isEmpty())
        return std::nullopt;
    QNetworkRequest request(m_apiBase.resolved(QUrl(path)));
    request.setRawHeader("Authorization", "Bearer " + token);
    request.setTransferTimeout(10000);
    // finish() sets the failure text if the reply holds no JSON object.
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    return finish(reply.get(), path, m_failure);
}

std::optional<QJsonObject> E2eSandbox::postAs(const QString& phone, const QString& password,
                                              const QString& path, const QJsonObject& body) {
    const QByteArray token = tokenOf(phone, password);
    if (token.isEmpty())
        return std::nullopt;
    QNetworkRequest request(m_apiBase.resolved(QUrl(path)));
    request.setRawHeader("Authorization", "Bearer " + token);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(10000);
    std::unique_ptr<QNetworkReply> reply(m_network.post(request, QJsonDocument(body).toJson()));
    return finish(reply.get(), path, m_failure);
}

std::optional<QList<SandboxRequest>> E2eSandbox::requests() {
    const std::optional<QByteArray> body = askLog("GET");
    if (!body)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*body, &error);
    if (!document.isArray()) {
        m_failure =
            QStringLiteral("vask-sandbox's request list is no JSON array: %1").arg(error.errorString());
        return std::nullopt;
    }
    QList<SandboxRequest> list;
    for (const QJsonValue& entry : document.array())
        list.append(fromEntry(entry.toObject()));
    return list;
}

// An empty list can also mean that the sandbox could not be asked.
QList<SandboxRequest> E2eSandbox::requestsTo(const QString& path, const QString& method) {
    QList<SandboxRequest> matching;
    for (const SandboxRequest& r : requests().value_or(QList<SandboxRequest>{}))
        if (r.path == path && (method.isEmpty() || r.method == method))
            matching.append(r);
    return matching;
}

std::optional<QList<SandboxRequest>> E2eSandbox::unexpectedRequests() {
    const std::optional<QList<SandboxRequest>> all = requests();
    if (!all)
        return std::nullopt;
    QList<SandboxRequest> out;
    for (const SandboxRequest& r : *all)
        if (r.unexpected())
            out.append(r);
    return out;
}

// The reply's content does not matter, just that the request succeeded.
bool E2eSandbox::clearRequests() {
    return askLog("DELETE").has_value();
}

// For "login" and 1500 ms this posts to "/__sandbox/hold?path=login&ms=1500". QUrlQuery encodes
// the path, so that characters such as "&" in it do not split the query.
bool E2eSandbox::holdNextReply(const QString& path, std::chrono::milliseconds late) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("path"), path);
    query.addQueryItem(QStringLiteral("ms"), QString::number(late.count()));
    return askLog("POST", QStringLiteral("/__sandbox/hold?") + query.toString(QUrl::FullyEncoded))
        .has_value();
}

// Fetches the whole list on each poll. Requests listed before the call count as well, so a test
// waiting for a new one to the same path has to call clearRequests() first.
std::optional<SandboxRequest>
E2eSandbox::waitForRequest(const QString& path, std::chrono::milliseconds timeout, const QString& method) {
    std::optional<SandboxRequest> found;
    E2eProcess::waitUntil(
        [&] {
            const QList<SandboxRequest> matching = requestsTo(path, method);
            if (!matching.isEmpty())
                found = matching.first();
            // Gives up early when the sandbox has ended, since no request can be listed any more;
            // the result is then nullopt, as on a time-out.
            return found.has_value() || !isRunning();
        },
        timeout);
    return found;
}

std::optional<QStringList> E2eSandbox::liveStreamKeys() {
    const std::optional<QByteArray> body = askLog("GET", QStringLiteral("/__sandbox/live"));
    if (!body)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*body);
    if (!document.isArray()) {
        m_failure = QStringLiteral("vask-sandbox's live keys are no JSON array");
        return std::nullopt;
    }
    QStringList keys;
    for (const QJsonValue& key : document.array())
        keys.append(key.toString());
    return keys;
}

} // namespace testing
