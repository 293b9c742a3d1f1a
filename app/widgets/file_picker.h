#pragma once

#include "Controller/controller_views.h"

#include <QCoro/QCoroTask>

#include <optional>

// The application's own file dialog (never the desktop's, so that it looks and answers the same
// everywhere) over the window, for one existing file of `kind`; none when it is cancelled.
[[nodiscard]] QCoro::Task<std::optional<PickedFile>> pickFileInDialog(PickKind kind);
