#pragma once

#include <QObject>

#include <memory>

namespace engine {

class Registry;

// Base of every screen controller. Owned by std::shared_ptr through the registry; a coroutine of a
// controller takes `auto self = shared_from_this();` first, so the controller outlives a request that
// is still running when its route closes, and checks isClosed() before it touches anything shown.
class Controller : public QObject, public std::enable_shared_from_this<Controller> {
    Q_OBJECT
public:
    Controller();
    ~Controller() override;

    // True once the registry removed the controller (onClose has run).
    bool isClosed() const { return m_closed; }

protected:
    // Right after the instance is created, before anyone else receives it.
    virtual void onInit() {}
    // On the next turn of the event loop after onInit, unless closed before.
    virtual void onReady() {}
    // When the registry removes the controller.
    virtual void onClose() {}

private:
    friend class Registry;
    void start();
    void close();

    bool m_started = false;
    bool m_closed = false;
};

} // namespace engine
