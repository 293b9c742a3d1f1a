#pragma once

#include <QCoro/QCoroTask>

namespace engine {

// Completes on a later turn of the event loop: what a test double of an asynchronous service awaits
// before it answers, so that the suites pass the same suspension points as the program.
[[nodiscard]] QCoro::Task<> laterTurn();

} // namespace engine
