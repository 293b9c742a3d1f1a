#include "constants/app_state.h"

#include <QtGlobal>

QString builtInApiBaseUrl() {
    return QStringLiteral("https://api.vask.example/public/api/");
}

namespace {
QString initialApiBaseUrl() {
    const QString fromEnvironment = qEnvironmentVariable("VASK_API_BASE");
    if (fromEnvironment.isEmpty())
        return builtInApiBaseUrl();
    return fromEnvironment.endsWith(u'/') ? fromEnvironment : fromEnvironment + u'/';
}
} // namespace

QString apiBaseUrl = initialApiBaseUrl();
std::optional<QSizeF> lockedWindowSize;
