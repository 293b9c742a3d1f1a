#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace engine {

using BinaryReply = std::function<void(const QByteArray& reply)>;
using BinaryMessageHandler = std::function<void(const QByteArray& message, BinaryReply reply)>;

// The messenger between the host program and the library. Abstract, so that the library calls the
// host's own instance through its virtual table and never through a second copy of the code.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    // Sends a copy of `message` to the channel's handler on a later turn of the event loop.
    // `onReply` runs exactly once, on a later turn too; an empty reply means nobody answered.
    virtual void send(const QString& channel, const QByteArray& message, BinaryReply onReply) = 0;
    // Replaces the channel's handler; an empty handler removes it.
    virtual void setMessageHandler(const QString& channel, BinaryMessageHandler handler) = 0;
};

// The in-process messenger that the host owns. Every call is answered once: a handler that drops its
// reply callback without calling it answers "not implemented", so a waiting caller is never stranded.
class LocalMessenger final : public QObject, public BinaryMessenger {
public:
    explicit LocalMessenger(QObject* parent = nullptr);
    void send(const QString& channel, const QByteArray& message, BinaryReply onReply) override;
    void setMessageHandler(const QString& channel, BinaryMessageHandler handler) override;

private:
    QHash<QString, BinaryMessageHandler> m_handlers;
};

} // namespace engine
