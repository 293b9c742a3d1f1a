/*
 * Writes replies as compact JSON and reads them back; a body that is no JSON object reads as an
 * empty object.
 */
#include "sandbox/exchange.h"

#include <QJsonDocument>

namespace sandbox {

const QJsonObject Reply::json() const {
    return QJsonDocument::fromJson(body).object();
}

Reply envelope(int status, bool success, const QString& message, const QJsonValue& data) {
    QJsonObject o{{"success", success}, {"message", message}, {"data", data}};
    return Reply{status, "application/json", QJsonDocument(o).toJson(QJsonDocument::Compact)};
}

} // namespace sandbox
