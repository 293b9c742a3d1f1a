/*
 * Sends messages unquoted to Qt's info and critical output; with writesEvents false both bodies
 * are empty.
 */
#include "services/log_service.h"

#include <QDebug>

void LogService::i([[maybe_unused]] const QString& message) const {
    if constexpr (writesEvents)
        qInfo().noquote() << message;
}

void LogService::wtf([[maybe_unused]] const QString& message) const {
    if constexpr (writesEvents)
        qCritical().noquote() << message;
}
