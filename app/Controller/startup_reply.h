#pragma once

#include "models/json_value.h"
#include "models/read_rules.h"
#include "services/network_service/api_response.h"

#include <QString>

#include <stdexcept>
#include <utility>

// Reading the "data" of a start-up or home reply.
namespace startup_reply {

// The reply's "data", or null when it has none.
inline const models::JsonValue& dataOf(const ApiResponse& reply) {
    static const models::JsonValue none;
    const models::JsonValue* data = reply.member(u"data");
    return data ? *data : none;
}

// True when the envelope says "success" true.
inline bool succeeded(const ApiResponse& reply) {
    const models::JsonValue* success = reply.member(u"success");
    return success && success->isBool() && success->toBool();
}

// The server's "message" of a reply that says "success" false; empty otherwise.
inline QString refusal(const ApiResponse& reply) {
    const models::JsonValue* success = reply.member(u"success");
    const models::JsonValue* message = reply.member(u"message");
    if (success && success->isBool() && !success->toBool() && message && message->isText())
        return message->text();
    return {};
}

// Why a reply that came back is no success, for the page to say: the server's message of a refusal,
// else the client's general text; empty for a success and for a reply a status handler took over.
inline QString failureOf(const ApiResponse& reply) {
    if (!reply || succeeded(reply))
        return {};
    const QString refused = refusal(reply);
    return refused.isEmpty() ? QStringLiteral("Something went wrong") : refused;
}

} // namespace startup_reply
