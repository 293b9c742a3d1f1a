#pragma once

#include "sandbox/pictures.h"
#include "sandbox/sandbox.h"

#include <QAbstractHttpServer>
#include <QHash>

#include <functional>

namespace sandbox {

// The sandbox on HTTP. "/public/api/…" goes to the API; "/media/<key>.png" serves the generated
// pictures; "/pages/<name>", "/player/<id>" and "/downloads/<file>" serve small stand-ins for the
// links of the seed; "/uploads/<file>" the files teachers sent; "/__sandbox/requests" lists the API requests
// answered so far (DELETE empties the list); a POST of "/__sandbox/hold?path=<api path>&ms=<n>"
// sends the next reply to that path n ms late (a slow server, for tests that act meanwhile).
class HttpFront final : public QAbstractHttpServer {
public:
    HttpFront(Sandbox& sandbox, const Pictures& pictures, QObject* parent = nullptr);

    // Called once per API request with a one-line summary, for the console.
    std::function<void(const QString&)> onRequest;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static void send(const QHttpServerRequest& request, QTcpSocket* socket, int status,
                     const QByteArray& type, const QByteArray& body);
    static void sendLater(QTcpSocket* socket, const Reply& reply, int ms);

    Sandbox& m_sandbox;
    const Pictures& m_pictures;
    // API paths whose next reply is held, with the milliseconds it waits.
    QHash<QString, int> m_holds;
};

// The request as the API handlers see it.
Request toApiRequest(const QHttpServerRequest& request, const QString& path);

} // namespace sandbox
