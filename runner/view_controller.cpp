/*
 * Loads the App library in the constructor but only records a failure there; run() then either
 * reports it or schedules the entry point.
 */
#include "view_controller.h"

#include "engine/host/own_library.h"

#include <QCoreApplication>
#include <QTimer>

namespace runner {

ViewController::ViewController(QWidget* window, const QString& libraryDir)
    : QWidget(window)
    , m_window(window)
    , m_messenger(new engine::LocalMessenger(this)) {
    const QString dir = libraryDir.isEmpty() ? QCoreApplication::applicationDirPath() : libraryDir;
    m_entryPoint = reinterpret_cast<engine::EntryPoint>(
        engine::loadLibrarySymbol(dir, QStringLiteral("App"), engine::EntryPointSymbol, m_loadError));
}

void ViewController::run() {
    if (!m_entryPoint) {
        qCritical().noquote() << "Vask: cannot start the App library:" << m_loadError;
        // Posted, not called directly: exit() has no effect before exec() has started the loop.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    QTimer::singleShot(0, this, [this] { m_entryPoint(this); });
}

} // namespace runner
