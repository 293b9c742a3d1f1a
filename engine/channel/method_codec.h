#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace engine {

// One call on a method channel: a method name with its arguments.
struct MethodCall {
    QString method;
    QVariant arguments;
};

// The outcome of a call as the caller sees it.
struct MethodResult {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    QVariant value;       // the result on success, the details on error
    QString errorCode;    // on error
    QString errorMessage; // on error

    bool isSuccess() const { return kind == Kind::Success; }
    static MethodResult success(QVariant v) { return {Kind::Success, std::move(v), {}, {}}; }
    static MethodResult error(QString code, QString message, QVariant details = {}) {
        return {Kind::Error, std::move(details), std::move(code), std::move(message)};
    }
    static MethodResult notImplemented() { return {}; }
    // A one-line description for console messages.
    QString describe(const QString& channel, const QString& method) const;
};

// Encodes calls and replies as self-contained byte strings (CBOR), so that what crosses a channel
// is always a copy that belongs to the receiving side. An empty reply means "not implemented".
namespace MethodCodec {
QByteArray encodeCall(const MethodCall& call);
std::optional<MethodCall> decodeCall(const QByteArray& bytes);
QByteArray encodeResult(const MethodResult& result);
MethodResult decodeResult(const QByteArray& bytes);
} // namespace MethodCodec

} // namespace engine
