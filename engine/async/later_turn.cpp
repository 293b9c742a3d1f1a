/*
 * A timer sleep of zero length suspends the awaiting coroutine until the event loop runs again.
 */
#include "engine/async/later_turn.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace engine {

[[nodiscard]] QCoro::Task<> laterTurn() {
    auto waiting = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await waiting;
}

} // namespace engine
