#pragma once

#include "engine/channel/binary_messenger.h"
#include "engine/channel/method_codec.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

using MethodResultCallback = std::function<void(const MethodResult&)>;
using MethodCallHandler = std::function<void(const MethodCall& call, MethodResultCallback result)>;

// A named channel of method calls over a messenger. Holds no state but its name; the messenger
// keeps the handler for as long as it lives.
class MethodChannel {
public:
    MethodChannel(QString name, BinaryMessenger* messenger);

    const QString& name() const { return m_name; }

    // The reply arrives on a later turn of the event loop, exactly once.
    void invokeMethod(const QString& method, const QVariant& arguments, MethodResultCallback onResult) const;
    // Awaitable form of invokeMethod.
    [[nodiscard]] QCoro::Task<MethodResult> invoke(QString method, QVariant arguments = {}) const;
    // As invoke, but gives up after `timeout`: empty when no reply came in time (a later reply is dropped).
    [[nodiscard]] QCoro::Task<std::optional<MethodResult>> invoke(QString method, QVariant arguments,
                                                                  std::chrono::milliseconds timeout) const;

    // Every call reaches `handler`; a handler that never answers leaves the call "not implemented".
    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    QString m_name;
    BinaryMessenger* m_messenger;
};

} // namespace engine
