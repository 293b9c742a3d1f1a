#pragma once

#include "sandbox/multipart.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <memory>
#include <unordered_map>
#include <utility>

class QTcpServer;
class QTcpSocket;

namespace testing {

// Header fields in the order they went over the wire, names spelled as sent.
using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// What the server does with one request to a path.
struct ScriptedReply {
    enum class Action {
        Answer, // send status, headers and body
        // Close the connection without a reply. QNetworkAccessManager resends a request once, on a
        // new connection, when a connection closes before any reply byte: script a drop twice (or as
        // the last reply of a queue) for the client to see RemoteHostClosedError.
        Drop,
        Stall, // keep the connection open and never answer
    };

    Action action = Action::Answer;
    int status = 200;
    HeaderList headers; // sent before Content-Length (none with Transfer-Encoding), in this order
    QByteArray body;
    std::chrono::milliseconds delay{0}; // before the action is taken

    static ScriptedReply json(int status, const QByteArray& body);
    static ScriptedReply text(int status, const QByteArray& body);
    static ScriptedReply dropped();
    static ScriptedReply stalled();
    // A chunked reply whose body goes out as one chunk and that never ends: no length is declared,
    // and the connection stays open after the body.
    static ScriptedReply unending(int status, const QByteArray& body);

    ScriptedReply withHeader(const QByteArray& name, const QByteArray& value) const;
    ScriptedReply delayedBy(std::chrono::milliseconds wait) const;
};

struct RecordedRequest {
    int connection = 0;  // 1 for the first connection the server accepted, 2 for the next, ...
    QByteArray method;   // as sent, e.g. "GET"
    QByteArray target;   // the request line's target, e.g. "/public/api/x?a=%20b"
    QByteArray rawPath;  // target up to '?', still percent-encoded
    QString path;        // rawPath decoded
    QByteArray rawQuery; // target after '?', as sent; empty if none
    QUrlQuery query;     // rawQuery split into items; read them with QUrl::FullyDecoded
    QByteArray version;  // "HTTP/1.1"
    HeaderList headers;  // in order, duplicates kept
    QByteArray body;     // raw bytes; chunked bodies are joined

    // The first value of a header, the name matched without regard to case; null if absent.
    QByteArray header(QByteArrayView name) const;
    QList<QByteArray> headerNames() const;
    // A query item's value, fully decoded; null if absent.
    QString queryValue(const QString& key) const;
    // The parts of a multipart body in the order sent; none for any other body.
    QList<sandbox::FormPart> parts() const;
};

// An HTTP/1.1 server on 127.0.0.1 that answers each path as the test scripted it and records every
// request. Built on raw sockets: the header order and spelling a client sends are part of what is
// tested, and higher-level servers hand headers over as a map.
class ScriptedServer : public QObject {
    Q_OBJECT

public:
    enum class Transport { Http, Https };

    // Listens on an ephemeral port at once; Https uses the test certificate of tests/data/tls.
    explicit ScriptedServer(Transport transport = Transport::Http, QObject* parent = nullptr);
    ~ScriptedServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>/public/api/" (https:// in Https mode).
    QUrl baseUrl() const;
    // baseUrl() resolved with path, e.g. url("courses?page=2").
    QUrl url(const QString& path) const;

    // Paths without a leading '/' are relative to baseUrl()'s path; a query never takes part in the
    // match. Each reply of a queue answers one request; the last one answers every request after it.
    // Scripting a path again replaces its queue.
    void on(const QString& path, const ScriptedReply& reply);
    void on(const QString& path, const QList<ScriptedReply>& replies);

    // Every complete request, in the order they arrived, scripted or not.
    const QList<RecordedRequest>& requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    // One line per request that had no scripted reply ("GET /public/api/x?y=1"), and per request
    // that could not be parsed ("malformed request: ..."). Such requests are answered 404 or 400.
    QStringList unexpected() const { return m_unexpected; }

    // Spins the event loop until at least count requests arrived; false on time-out.
    bool waitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // The certificate served in Https mode, for a client that is told to trust it.
    static QSslCertificate certificate();

signals:
    void requestReceived(const testing::RecordedRequest& request);

private:
    struct Connection;

    void accept(qintptr descriptor);
    void onReadyRead(QTcpSocket* socket);
    void pump(QTcpSocket* socket);
    void dispatch(Connection& connection, RecordedRequest request);
    void perform(QTcpSocket* socket, const ScriptedReply& reply);
    void fail(Connection& connection, const QByteArray& reason);
    void forget(QTcpSocket* socket);
    QString key(const QString& path) const;

    Transport m_transport;
    std::unique_ptr<QTcpServer> m_listener;
    std::unordered_map<QTcpSocket*, std::unique_ptr<Connection>> m_connections;
    int m_connectionCount = 0;
    QHash<QString, QList<ScriptedReply>> m_script;
    QList<RecordedRequest> m_requests;
    QStringList m_unexpected;
};

} // namespace testing
