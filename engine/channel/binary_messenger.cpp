#include "engine/channel/binary_messenger.h"

#include <QPointer>

#include <memory>

namespace engine {

namespace {

// Shared by every copy of the reply callback a handler makes; answers once, on a later turn.
class PendingReply {
public:
    PendingReply(QPointer<QObject> context, BinaryReply onReply)
        : m_context(std::move(context))
        , m_onReply(std::move(onReply)) {}
    ~PendingReply() { deliver({}); }

    void deliver(const QByteArray& reply) {
        if (!m_onReply || !m_context)
            return;
        // A deep copy: the caller owns what it receives.
        QByteArray copy(reply.constData(), reply.size());
        QMetaObject::invokeMethod(
            m_context.data(), [onReply = std::move(m_onReply), copy] { onReply(copy); },
            Qt::QueuedConnection);
        m_onReply = nullptr;
    }

private:
    QPointer<QObject> m_context;
    BinaryReply m_onReply;
};

} // namespace

LocalMessenger::LocalMessenger(QObject* parent)
    : QObject(parent) {}

void LocalMessenger::send(const QString& channel, const QByteArray& message, BinaryReply onReply) {
    auto pending = std::make_shared<PendingReply>(QPointer<QObject>(this), std::move(onReply));
    QByteArray copy(message.constData(), message.size());
    QMetaObject::invokeMethod(
        this,
        [this, channel, copy, pending]() mutable {
            const auto handler = m_handlers.value(channel);
            if (!handler)
                return; // `pending` goes out of scope: answered as not implemented
            handler(copy, [pending](const QByteArray& reply) { pending->deliver(reply); });
        },
        Qt::QueuedConnection);
}

void LocalMessenger::setMessageHandler(const QString& channel, BinaryMessageHandler handler) {
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

} // namespace engine
