#include "view_controller.h"

#include "engine/host/own_library.h"

#include "engine/host/startup_trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>

namespace runner {

QString programFolder() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

EarlyLibraryLoad::EarlyLibraryLoad(const QString& dir)
    : m_thread([path = QDir(dir).absoluteFilePath(QStringLiteral("App"))] {
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        library.load();
        engine::startupMark("library loaded early");
    }) {}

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
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    QTimer::singleShot(0, this, [this] { m_entryPoint(this); });
}

} // namespace runner
