/*
 * Answers every HTTP request of the sandbox by trying the path against a fixed series of branches.
 * API calls become a Request for the Sandbox, whose Reply is written at once or, when a hold was
 * set for the path, after a delay. The other branches serve pictures, videos, small HTML pages and
 * files, partly from the same Sandbox state that the API works on, so a payment ended on the
 * gateway page changes what that state holds. A branch that finds nothing returns false, and Qt
 * then calls missingHandler for the 404.
 */
#include "sandbox/http_front.h"

#include "sandbox/videos.h"

#include "sandbox/files.h"
#include "sandbox/money.h"
#include "sandbox/uploads.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace sandbox {
namespace {

// The slash at the end belongs to the prefix: cutting it off "/public/api/home" leaves "home",
// without a leading slash, which is the form of Request::path and of the keys in m_holds.
const QString apiPrefix = QStringLiteral("/public/api/");

// The names are upper case, as in Request's default. A method outside the list becomes "OTHER"
// rather than an empty name, so log lines and the request list still show something.
QByteArray methodName(QHttpServerRequest::Method m) {
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    default:
        break;
    }
    return "OTHER";
}

// Callers pass parts of the address as the title, so both texts are escaped before they go into
// the HTML. Both are filled in by one arg call, so a "%2" inside the title stays as it is.
QByteArray page(const QString& title, const QString& text) {
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><link rel=\"icon\" "
                          "href=\"data:,\"><title>%1</title></head>"
                          "<body style=\"font-family:sans-serif;margin:3em\"><h1>%1</h1><p>%2</p>"
                          "</body></html>")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped())
        .toUtf8();
}

// A stand-in of the hosted-video player: its control bar with the progress slider and, when a
// recorded video has played (a live one never ends; a recorded one lasts 8 s here), its replay
// button, under the class names the client looks for. The slider holds the share played
// (aria-valuenow) and, for a recorded video, how far it has played as the player writes it, in
// double quotes (aria-valuetext): the client must take the quotes off before it reports the time.
// The sandbox pages name an empty icon, so that a web view asks for no "/favicon.ico".
QByteArray playerPage(const QString& video) {
    // The kind of video is read from the id alone: one that starts with "live" counts as a
    // broadcast. Its slider then stays at 0 without a text, because show() returns before it sets
    // them, and its timer runs on without end.
    const bool live = video.startsWith(QLatin1String("live"));
    // The markers are the escaped id, the label on the screen and the script's true or false.
    // Remainder signs in the script are followed by a space, so arg takes none of them for a
    // marker. After 3 of the 8 seconds of a recorded video, aria-valuenow is 37.5 and
    // aria-valuetext is "00:00:03 of 00:00:08" with its quotes.
    return QStringLiteral(
               "<!doctype html><html><head><meta charset=\"utf-8\"><link rel=\"icon\" href=\"data:,\">"
               "<title>Video %1</title></head>"
               "<body style=\"margin:0;background:#000;color:#fff;font-family:sans-serif\">"
               "<div id=\"screen\" style=\"position:absolute;inset:0;display:flex;align-items:center;"
               "justify-content:center;font-size:2em\">%2</div>"
               "<div class=\"ControlBar_module_controlBarWrapper__843f6260\" "
               "style=\"position:absolute;left:0;"
               "right:0;bottom:0;padding:1em;background:#333\">&#9654; <span id=\"time\">0:00</span>"
               "<div id=\"progress\" role=\"slider\" aria-label=\"Progress Bar\" aria-valuemin=\"0\" "
               "aria-valuemax=\"100\" aria-valuenow=\"0\" style=\"height:4px;background:#555\"></div>"
               "<button aria-label=\"Enter Picture-in-Picture\">PiP</button>"
               "<button aria-label=\"Choose captions\">CC</button>"
               "<button aria-label=\"Transcript\">T</button></div>"
               "<script>(() => {"
               "  const live = %3, length = 8; let seconds = 0;"
               "  const slider = document.getElementById('progress');"
               "  const hms = s => [Math.floor(s / 3600), Math.floor(s % 3600 / 60), s % 60]"
               "    .map(n => String(n).padStart(2, '0')).join(':');"
               "  const show = () => {"
               "    document.getElementById('time').textContent = '0:' + String(seconds).padStart(2, '0');"
               "    if (live) return;"
               "    slider.setAttribute('aria-valuenow', String(Math.min(100, seconds * 100 / length)));"
               "    slider.setAttribute('aria-valuetext', '\"' + hms(seconds) + ' of ' + hms(length) + '\"');"
               "  };"
               "  show();"
               "  const timer = setInterval(() => {"
               "    seconds += 1;"
               "    show();"
               "    if (!live && seconds >= length) {"
               "      clearInterval(timer);"
               "      const replay = document.createElement('div');"
               "      replay.className = 'PlayButton_module_replayIcon__fc6bec57';"
               "      replay.textContent = '\u21BB';"
               "      document.getElementById('screen').replaceChildren(replay);"
               "    }"
               "  }, 1000);"
               "})();</script></body></html>")
        .arg(video.toHtmlEscaped(), live ? QStringLiteral("&#9679; LIVE") : QStringLiteral("&#9654;"),
             live ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

// A stand-in of the payment gateway: the amount and "Pay", "Decline" and "Cancel". Paying leads to
// an address that contains "completed", which the client's payment view takes as a finished
// payment; declining leads to ".../failed" and cancelling to ".../cancelled", which it does not.
QByteArray gatewayPage(const QString& token, const GatewayPayment& payment) {
    // Each button is a form of its own that sends a GET to the token's address with the outcome as
    // last segment. The gateway branch of handleRequest reads that segment, so the three words
    // here and there must stay the same.
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><link rel=\"icon\" "
                          "href=\"data:,\"><title>Payment</title></head>"
                          "<body style=\"font-family:sans-serif;margin:3em\"><h1>Payment</h1>"
                          "<p>%1</p><p id=\"amount\">%2 KD</p>"
                          "<form action=\"/gateway/%3/completed\" method=\"get\">"
                          "<button type=\"submit\" id=\"pay\">Pay</button></form>"
                          "<form action=\"/gateway/%3/failed\" method=\"get\">"
                          "<button type=\"submit\" id=\"decline\">Decline</button></form>"
                          "<form action=\"/gateway/%3/cancelled\" method=\"get\">"
                          "<button type=\"submit\" id=\"cancel\">Cancel</button></form></body></html>")
        .arg(payment.what.toHtmlEscaped(), kd(payment.fils), token.toHtmlEscaped())
        .toUtf8();
}

} // namespace

// Writes a whole reply in one go through Qt's responder. Held replies do not pass here, since
// sendLater writes to the socket itself.
void HttpFront::send(const QHttpServerRequest& request, QTcpSocket* socket, int status,
                     const QByteArray& type, const QByteArray& body) {
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(body, type, static_cast<QHttpServerResponder::StatusCode>(status));
}

// The path comes in with the API prefix already cut off; everything else is read from the request.
// The content type decides how the body is decoded.
Request toApiRequest(const QHttpServerRequest& request, const QString& path) {
    Request r;
    r.method = methodName(request.method());
    r.path = path;
    r.query = QUrlQuery(request.url());
    // Names are stored in lower case because Request::header lowers the name it looks up. Of a
    // header sent twice, the last value stays.
    for (const auto& [name, value] : request.headers())
        r.headers.insert(name.toLower(), value);
    const QByteArray body = request.body();
    const QByteArray type = r.header("content-type");
    if (type.startsWith("application/x-www-form-urlencoded")) {
        // Names and values are percent-decoded and kept as texts, so a number in a form reaches
        // the handler as a string. A repeated key keeps its last value.
        const QUrlQuery form(QString::fromUtf8(body));
        for (const auto& [key, value] : form.queryItems(QUrl::FullyDecoded))
            r.body.insert(key, value);
    } else if (type.toLower().startsWith("multipart/form-data")) {
        // A body that is no well-formed form reaches the route with no fields at all.
        for (const FormPart& part : parseMultipart(type, body).value_or(QList<FormPart>())) {
            if (part.isFile())
                r.files.append(part);
            else
                r.body.insert(part.name, QString::fromUtf8(part.data));
        }
    } else if (!body.isEmpty()) {
        // Every other content type, or none, is read as JSON. Text that does not parse, or whose
        // top level is no object, gives an empty body and no error here.
        r.body = QJsonDocument::fromJson(body).object();
    }
    return r;
}

// Both references are kept, not copied, so the sandbox and the pictures must outlive this object.
HttpFront::HttpFront(Sandbox& sandbox, const Pictures& pictures, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_sandbox(sandbox)
    , m_pictures(pictures) {}

// True means the request is answered or will be by sendLater; false passes it to missingHandler. A
// branch must therefore not write a reply and then return false.
bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    if (path.startsWith(apiPrefix)) {
        const Request api = toApiRequest(request, path.mid(apiPrefix.size()));
        const Reply reply = m_sandbox.handle(api);
        // One pass of .arg(): a second one would fill the "%3" of an encoded query in as well.
        if (onRequest)
            onRequest(
                QStringLiteral("%1 %2 -> %3")
                    .arg(QString::fromLatin1(api.method),
                         api.query.isEmpty() ? api.path : api.path + QLatin1Char('?') + api.query.toString(),
                         QString::number(reply.status)));
        // take() removes the entry, so a hold delays one reply only. After a POST to
        // "/__sandbox/hold?path=home&ms=1500" the next "home" comes 1.5 seconds late and the one
        // after it at once. A path without a hold gives 0, and the method and query play no part
        // in the match.
        if (const int hold = m_holds.take(api.path); hold > 0) {
            sendLater(socket, reply, hold);
            return true;
        }
        send(request, socket, reply.status, reply.contentType, reply.body);
        return true;
    }
    if (path == QLatin1String("/__sandbox/hold") && request.method() == QHttpServerRequest::Method::Post) {
        const QUrlQuery query(request.url());
        const int ms = query.queryItemValue(QStringLiteral("ms")).toInt();
        // The path is decoded because it is compared with the decoded path of later requests. A
        // second hold for the same path replaces the first, and a time that is no number reads as
        // 0, which holds nothing.
        m_holds.insert(query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded), ms);
        send(request, socket, 200, "application/json", "{}");
        return true;
    }
    if (path == QLatin1String("/__sandbox/live")) {
        send(request, socket, 200, "application/json",
             QJsonDocument(QJsonArray::fromStringList(m_sandbox.state().liveStreamKeys))
                 .toJson(QJsonDocument::Compact));
        return true;
    }
    if (path == QLatin1String("/__sandbox/requests")) {
        // The list is cleared before the answer is built, so a DELETE returns the list as it
        // stands afterwards.
        if (request.method() == QHttpServerRequest::Method::Delete)
            m_sandbox.clearRequests();
        send(request, socket, 200, "application/json",
             QJsonDocument(m_sandbox.requests()).toJson(QJsonDocument::Compact));
        return true;
    }
    if (path.startsWith(QLatin1String("/media/")) && path.endsWith(QLatin1String(".png"))) {
        // Cuts "/media/" (7 characters) and ".png" (4): "/media/cover.png" asks for the key
        // "cover". No bytes for a key means a 404.
        const QByteArray png = m_pictures.png(path.mid(7).chopped(4));
        if (png.isEmpty())
            return false;
        send(request, socket, 200, "image/png", png);
        return true;
    }
    if (isVideoFilePath(path)) {
        // The video code gets the responder itself instead of going through send(), and its result
        // decides whether the request counts as answered.
        QHttpServerResponder responder = makeResponder(request, socket);
        return serveVideoFile(request, responder);
    }
    if (path.startsWith(QLatin1String("/pages/"))) {
        send(request, socket, 200, "text/html; charset=utf-8",
             page(path.mid(7), QStringLiteral("A page of the Vask sandbox.")));
        return true;
    }
    if (path.startsWith(QLatin1String("/gateway/"))) {
        // "/gateway/abc/completed" leaves "abc/completed" here, and cutting at the last slash
        // below gives the token "abc". Without one of the three endings the rest is the token as
        // it stands, and the payment page is shown.
        QString token = path.mid(9);
        const bool completed = token.endsWith(QLatin1String("/completed"));
        const bool failed = token.endsWith(QLatin1String("/failed"));
        const bool cancelled = token.endsWith(QLatin1String("/cancelled"));
        if (completed || failed || cancelled)
            token.truncate(token.lastIndexOf(u'/'));
        auto payment = m_sandbox.state().gateway.find(token);
        if (payment == m_sandbox.state().gateway.end())
            return false;
        // The amount asked for is logged with the page: a test compares it with what the client showed.
        m_sandbox.noteServed(methodName(request.method()), path, QStringLiteral("/gateway/"),
                             QJsonObject{{"amount", kd(payment->fils)}});
        // Must be read before endGatewayPayment runs, as that call may change the payment. It
        // tells a payment that had ended unpaid before this request from one that this request
        // ends.
        const bool endedUnpaid = payment->ended && !payment->paid;
        if (completed || failed || cancelled)
            m_sandbox.state().endGatewayPayment(token, completed);
        // Looked up again because the iterator from before the call need not be valid after the
        // state has changed.
        payment = m_sandbox.state().gateway.find(token);
        // The payment page is the default; an ending replaces it. The closed case is tested first,
        // so opening ".../completed" for a payment that had already ended unpaid does not report
        // it as paid, while reopening a paid one shows the completed page again.
        QByteArray body = gatewayPage(token, *payment);
        if (completed && endedUnpaid)
            body = page(QStringLiteral("Payment closed"), QStringLiteral("This payment is no longer open."));
        else if (completed)
            body = page(QStringLiteral("Payment completed"),
                        QStringLiteral("%1 KD paid. You can go back to Vask.").arg(kd(payment->fils)));
        else if (failed)
            body = page(QStringLiteral("Payment failed"),
                        QStringLiteral("The card was declined. Nothing was paid."));
        else if (cancelled)
            body = page(QStringLiteral("Payment cancelled"), QStringLiteral("Nothing was paid."));
        send(request, socket, 200, "text/html; charset=utf-8", body);
        return true;
    }
    if (path.startsWith(QLatin1String("/player/"))) {
        // The full path is noted together with the prefix that served it, which stands in for the
        // route pattern an API reply carries.
        m_sandbox.noteServed(methodName(request.method()), path, QStringLiteral("/player/"));
        send(request, socket, 200, "text/html; charset=utf-8", playerPage(path.mid(8)));
        return true;
    }
    // This and serveFile get the whole path and decide themselves whether it is theirs; an empty
    // result lets the next branch try. Only a file that was found is noted as served.
    if (const std::optional<ServedFile> file = serveUpload(m_sandbox.state(), path)) {
        m_sandbox.noteServed(methodName(request.method()), path, uploadsPrefix);
        send(request, socket, 200, file->type, file->body);
        return true;
    }
    if (const std::optional<ServedFile> file = serveFile(m_sandbox.state().seed(), path)) {
        m_sandbox.noteServed(methodName(request.method()), path, QStringLiteral("/files/"));
        send(request, socket, 200, file->type, file->body);
        return true;
    }
    if (path.startsWith(QLatin1String("/uploads/"))) {
        // The state knows these files by the name after "/uploads/", which is 9 characters long.
        const std::optional<ServedFile> file = m_sandbox.state().upload(path.mid(9));
        if (!file)
            return false;
        m_sandbox.noteServed(methodName(request.method()), path, QStringLiteral("/uploads/"));
        send(request, socket, 200, file->type, file->body);
        return true;
    }
    if (path.startsWith(QLatin1String("/downloads/"))) {
        send(request, socket, 200, "text/plain; charset=utf-8",
             "This is where the sandbox offers the newest build of Vask.\n");
        return true;
    }
    return false;
}

// The answer is written as raw HTTP text, so its length must be counted from the body here. "Held"
// is only the reason phrase; clients go by the status number.
void HttpFront::sendLater(QTcpSocket* socket, const Reply& reply, int ms) {
    // The request was handled (and listed) at once; only its answer is late. The connection is
    // closed after it, so nothing else of the server's waits on this socket meanwhile.
    const QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) +
                              " Held\r\nContent-Type: " + reply.contentType +
                              "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + reply.body;
    QPointer<QTcpSocket> to(socket);
    // The answer is captured by value because the caller's reply is gone when the timer fires.
    // With the socket as context, the timer's call is dropped if the client hangs up and the
    // socket is deleted first.
    QTimer::singleShot(ms, socket, [to, answer] {
        if (!to)
            return;
        to->write(answer);
        // Closes only after the bytes just written have gone out.
        to->disconnectFromHost();
    });
}

// Qt calls this when handleRequest returned false. Unknown API paths do not come here, since the
// API branch answers whatever the Sandbox replies. The refusal is noted apart from served requests
// and has the same JSON envelope as an API error.
void HttpFront::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    m_sandbox.noteUnserved(methodName(request.method()), request.url().path());
    if (onRequest)
        onRequest(QStringLiteral("%1 %2 -> 404")
                      .arg(QString::fromLatin1(methodName(request.method())), request.url().path()));
    send(request, socket, 404, "application/json", refuse(QStringLiteral("Not found"), 404).body);
}

} // namespace sandbox
