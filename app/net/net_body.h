#pragma once

#include <QByteArray>

#include <memory>

class QNetworkReply;

// A reply's body, taken from the reply as it arrives so that it is held once, and never beyond a
// limit: once the reply is known to be longer (by its Content-Length, or by the bytes received), it
// is aborted and nothing of it is kept.
struct LimitedBody {
    QByteArray bytes;
    bool tooLarge = false;
};

// Starts reading `reply`, which must not have emitted anything yet.
std::shared_ptr<LimitedBody> readLimited(QNetworkReply* reply, qint64 limit);

// The whole body of a finished reply that was not too large.
QByteArray takeBody(LimitedBody& body, QNetworkReply* reply);
