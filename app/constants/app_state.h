#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

// Process-wide values shared by every subsystem; read and written on the UI event loop only.

// Base of every request address; ends in "/public/api/". VASK_API_BASE in the environment overrides
// the built-in address.
extern QString apiBaseUrl;

// The fixed window size, written once by the window set-up.
extern std::optional<QSizeF> lockedWindowSize;

// The built-in API base, before any override.
QString builtInApiBaseUrl();
