#pragma once

#include "models/json_value.h"
#include "services/network_service/api_response.h"

#include <QString>
#include <QStringView>

// Reading the server's envelope {"success", "message", "data"} of a reply: the one reader every
// controller and service uses. The reply's status is its own `statusCode()`.
namespace envelope {

// The reply's "data", or null when it has none (or no reply came).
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

// The envelope's "message" when it is a text; empty otherwise.
inline QString messageOf(const models::JsonValue& envelope) {
    const models::JsonValue* message = envelope.member(u"message");
    return message && message->isText() ? message->text() : QString();
}
inline QString messageOf(const ApiResponse& reply) {
    return messageOf(reply.json());
}

// The "message", or `fallback` when the reply has none or only blanks.
inline QString messageOr(const ApiResponse& reply, const QString& fallback) {
    const QString message = messageOf(reply);
    return message.trimmed().isEmpty() ? fallback : message;
}

// The server's "message" of a reply that says "success" false; empty otherwise.
inline QString refusal(const ApiResponse& reply) {
    const models::JsonValue* success = reply.member(u"success");
    if (success && success->isBool() && !success->toBool())
        return messageOf(reply);
    return {};
}

// Why a reply that came back is no success, for the page to say: the server's message of a refusal,
// else the client's general text; empty for a success and for a reply nobody reads (a status
// handler took it over, or it came for a controller that is gone).
inline QString failureOf(const ApiResponse& reply) {
    if (!reply || succeeded(reply))
        return {};
    const QString refused = refusal(reply);
    return refused.isEmpty() ? QStringLiteral("Something went wrong") : refused;
}

// A member of `data` read as an integer: an integer as it is, a real without its fraction, a text
// of digits; `fallback` for anything else or none.
inline qint64 integerOf(const models::JsonValue& data, QStringView key, qint64 fallback) {
    const models::JsonValue* value = data.member(key);
    if (!value)
        return fallback;
    if (value->isInteger())
        return value->toInteger();
    if (value->isReal())
        return qint64(value->toReal());
    if (value->isText()) {
        bool ok = false;
        const qint64 parsed = value->text().toLongLong(&ok);
        return ok ? parsed : fallback;
    }
    return fallback;
}

} // namespace envelope
