#include "view_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace runner {

ViewController::ViewController(QWidget* window, const QString& libraryDir)
    : QWidget(window)
    , m_window(window)
    , m_messenger(new engine::LocalMessenger(this)) {
    const QString dir = libraryDir.isEmpty() ? QCoreApplication::applicationDirPath() : libraryDir;
    // Only the program's own folder is searched, never the library path of the environment.
    m_library.setFileName(QDir(dir).absoluteFilePath(QStringLiteral("App")));
    // The library stays loaded for the life of the process.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load()) {
        m_loadError = m_library.errorString();
        return;
    }
    m_entryPoint = reinterpret_cast<engine::EntryPoint>(m_library.resolve(engine::EntryPointSymbol));
    if (!m_entryPoint)
        m_loadError = m_library.errorString();
}

void ViewController::run() {
    if (!m_entryPoint) {
        qCritical().noquote() << "Vask: cannot start the App library:" << m_loadError;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    QTimer::singleShot(0, this, [this] { m_entryPoint(this); });
}

} // namespace runner
