#include "net/net_body.h"

#include <QNetworkReply>

#include <utility>

std::shared_ptr<LimitedBody> readLimited(QNetworkReply* reply, qint64 limit) {
    auto body = std::make_shared<LimitedBody>();
    const auto refuse = [reply, body] {
        body->tooLarge = true;
        body->bytes = QByteArray();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, body, limit, refuse] {
        bool declared = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&declared);
        if (declared && length > limit && !body->tooLarge)
            refuse();
    });
    // Drained at each arrival, so that the reply's own buffer never holds the body as well. The
    // bytes count as they are handed over, decompressed: a compressed body is held to the limit too.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, limit, refuse] {
        if (body->tooLarge)
            return;
        if (body->bytes.size() + reply->bytesAvailable() > limit) {
            refuse();
            return;
        }
        body->bytes += reply->readAll();
    });
    return body;
}

QByteArray takeBody(LimitedBody& body, QNetworkReply* reply) {
    if (reply->isOpen() && reply->bytesAvailable() > 0)
        body.bytes += reply->readAll();
    return std::exchange(body.bytes, QByteArray());
}
