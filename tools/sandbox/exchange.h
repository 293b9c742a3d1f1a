#pragma once

#include "sandbox/multipart.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrlQuery>

namespace sandbox {

// One request as the API sees it: the path below the API base ("home", "teachers/follow/3"), the
// query, the headers with lower-case names and the body decoded from JSON or a form. A multipart
// body's text fields go into `body` too, as texts; its files into `files`.
struct Request {
    QByteArray method = "GET";
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;
    QJsonObject body;
    QList<MultipartPart> files;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    QString queryValue(const QString& key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
};

// One reply: a status and a body with its content type.
struct Reply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    // The pattern of the route that took the request ("teachers/follow/:id"); empty when none of the
    // table did (the router's own 404 or 405), which end-to-end tests treat as a request no one expected.
    QString route;

    // The decoded envelope (const, so that chained lookups read instead of insert).
    const QJsonObject json() const;
};

// The envelope every API reply carries: {"success", "message", "data"}.
Reply envelope(int status, bool success, const QString& message, const QJsonValue& data = {});
inline Reply ok(const QJsonValue& data, const QString& message = {}) {
    return envelope(200, true, message, data);
}
inline Reply refuse(const QString& message, int status = 200) {
    return envelope(status, false, message);
}

} // namespace sandbox
