/*
 * Converts method calls and their results to CBOR and back. A call is a map with the keys "method"
 * and "args"; a result is an array led by a number that tells success from error, or no bytes at
 * all for "not implemented". Each encoder and its decoder must agree on that shape, so they change
 * together. Unreadable bytes give nullopt for a call and a "bad-envelope" error for a reply.
 */
#include "engine/channel/method_codec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

namespace engine {

namespace {
// Part of the encoded form: [0, value] is a success and [1, code, message, details] an error.
enum Envelope : qint64 { SuccessEnvelope = 0, ErrorEnvelope = 1 };
}

QString MethodResult::describe(const QString& channel, const QString& method) const {
    switch (kind) {
    case Kind::Success:
        return QStringLiteral("success");
    case Kind::Error:
        return QStringLiteral("PlatformException(%1, %2)").arg(errorCode, errorMessage);
    case Kind::NotImplemented:
        break;
    }
    return QStringLiteral("MissingPluginException(No implementation found for method %1 on channel %2)")
        .arg(method, channel);
}

namespace MethodCodec {

QByteArray encodeCall(const MethodCall& call) {
    QCborMap map;
    map.insert(QStringLiteral("method"), call.method);
    map.insert(QStringLiteral("args"), QCborValue::fromVariant(call.arguments));
    return QCborValue(map).toCbor();
}

std::optional<MethodCall> decodeCall(const QByteArray& bytes) {
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    const QCborMap map = value.toMap();
    const QCborValue method = map.value(QStringLiteral("method"));
    if (!method.isString())
        return std::nullopt;
    // Only the method name is required: without "args" the lookup gives an undefined value, which
    // becomes an invalid QVariant.
    return MethodCall{method.toString(), map.value(QStringLiteral("args")).toVariant()};
}

QByteArray encodeResult(const MethodResult& result) {
    QCborArray envelope;
    switch (result.kind) {
    case MethodResult::Kind::NotImplemented:
        return {};
    case MethodResult::Kind::Success:
        envelope << SuccessEnvelope << QCborValue::fromVariant(result.value);
        break;
    case MethodResult::Kind::Error:
        envelope << ErrorEnvelope << result.errorCode << result.errorMessage
                 << QCborValue::fromVariant(result.value);
        break;
    }
    return QCborValue(envelope).toCbor();
}

MethodResult decodeResult(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return MethodResult::notImplemented();
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    // toArray gives an empty array for a value of another type, so the isEmpty check below also
    // rejects a map or a bare number.
    const QCborArray envelope = value.toArray();
    if (error.error != QCborError::NoError || envelope.isEmpty())
        return MethodResult::error(QStringLiteral("bad-envelope"), QStringLiteral("unreadable reply"));
    // A first element that is no number reads as -1 and matches neither case. The size counts too:
    // [0, 5] is a success with the value 5, while [0] alone falls through to the error at the end.
    if (envelope.at(0).toInteger(-1) == SuccessEnvelope && envelope.size() == 2)
        return MethodResult::success(envelope.at(1).toVariant());
    if (envelope.at(0).toInteger(-1) == ErrorEnvelope && envelope.size() == 4)
        return MethodResult::error(envelope.at(1).toString(), envelope.at(2).toString(),
                                   envelope.at(3).toVariant());
    return MethodResult::error(QStringLiteral("bad-envelope"), QStringLiteral("unreadable reply"));
}

} // namespace MethodCodec
} // namespace engine
