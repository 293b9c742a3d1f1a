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

    // One entry per answered request: method, path, query, "locale", who called ("bearer",
    // "guest", "none"), the user id, the body with passwords and codes masked, and the status.
    const QJsonArray& requests() const { return m_requests; }
    void clearRequests() { m_requests = {}; }

private:
    State m_state;
    Router m_router;
    QJsonArray m_requests;
};

} // namespace sandbox
