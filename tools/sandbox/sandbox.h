#pragma once

#include "sandbox/router.h"
#include "sandbox/state.h"

#include <QJsonArray>

namespace sandbox {

// The API stand-in without its transport: a request in, a reply out. It keeps a record of every
// request it answered, which end-to-end tests read back through "/__sandbox/requests".
class Sandbox {
public:
    explicit Sandbox(Seed seed);

    State& state() { return m_state; }
    Reply handle(const Request& request);

    // Records a request outside the API that nothing here serves (a picture that does not exist):
    // its method, its whole path ("/media/x.png"), 404 and no route.
    void noteUnserved(const QByteArray& method, const QString& path);
    // Records a request outside the API that was served, so that a test sees the client fetch it
    // (a note's PDF, the hosted-video player): its method, its whole path ("/files/notes-921.pdf"),
    // 200 and the route that took it ("/files/", "/player/"), with the members of `extra` (the
    // gateway's "amount").
    void noteServed(const QByteArray& method, const QString& path, const QString& route,
                    const QJsonObject& extra = {});

    // One entry per answered request: method, path, query, "locale", who called ("bearer",
    // "guest", "none"), the user id, the body with passwords and codes masked, the status, and the
    // route that took it ("route", null when none did: a request no one expected).
    const QJsonArray& requests() const { return m_requests; }
    void clearRequests() { m_requests = {}; }

private:
    State m_state;
    Router m_router;
    QJsonArray m_requests;
};

} // namespace sandbox
