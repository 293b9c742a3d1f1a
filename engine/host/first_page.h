#pragma once

#include <QCoro/QCoroTask>

namespace engine {

// Start-up work that the first page need not wait for (a keyring, a connectivity backend) waits for
// this instead, so that it cannot hold up the first frame.
// Completes once the first page has been shown (at once after that).
[[nodiscard]] QCoro::Task<> firstPageShown();
// Said once by the first page when it is shown; later calls do nothing.
void markFirstPageShown();
bool isFirstPageShown();

} // namespace engine
