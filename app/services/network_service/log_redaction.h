#pragma once

#include "models/json_value.h"
#include "net/net_face.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// What the REST client writes to the console, with every secret masked: tokens ("token",
// "device_token", "guest" and any key holding "token"), every key holding "password" or "code",
// the stream key and RTMP address of a live lecture, and a payment link (the gateway's address
// carries the payment's token: whoever has it may pay or see the payment). Applied in every build.

inline const QString maskedValue = QStringLiteral("********");
// How much of a reply body a log line carries.
inline constexpr qsizetype shownBodyChars = 2048;

// True for a member, field, header or query key whose value must never be logged.
bool isSecretKey(QStringView key);
bool isSecretKey(QLatin1StringView key);

// Compact JSON of `value`, each secret member's value (at any depth) replaced by maskedValue.
QString redacted(const models::JsonValue& value);
// A reply or request body: redacted JSON, or only its size when it is not JSON.
QString redactedBody(const QByteArray& body);
// The start of `value` as redacted compact JSON, at most shownBodyChars of it, followed by the body's
// size when there is more: `{"data":[{"id":1},… (52428800 bytes)`. Only the part shown is written out.
QString redactedStart(const models::JsonValue& value, qsizetype bodyBytes);
// "{Accept: application/json, Authorization: ********, locale: en}".
QString redactedHeaders(const HeaderSet& headers);
// "{phone: 96550001234, password: ********}".
QString redactedFields(const QList<std::pair<QString, QString>>& fields);
// The address with the values of secret query items masked.
QString redactedUrl(const QUrl& url);
