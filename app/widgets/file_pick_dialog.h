#pragma once

#include "Controller/controller_views.h"

#include <QCoro/QCoroTask>

#include <optional>

// The system's file dialog (Qt's own, not the platform's) over the main window, for one existing
// file of `kind`; none when the teacher cancels. It opens without blocking the event loop.
[[nodiscard]] QCoro::Task<std::optional<PickedFile>> pickWithFileDialog(PickKind kind);
