/*
 * Resumes the waiters in the order they began waiting, one queued call apiece on the application
 * object's thread.
 */
#include "engine/async/in_flight.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace engine {

void InFlight::wake(std::vector<std::coroutine_handle<>> waiting) {
    for (std::coroutine_handle<> waiter : waiting)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

} // namespace engine
