#include "app_delegate.h"
#include "main_flutter_window.h"

#include "engine/host/startup_trace.h"

#include <QApplication>

int main(int argc, char** argv) {
    engine::startupMark("main");
    // No Qt::AA_ShareOpenGLContexts: it makes the application load the OpenGL driver, which under X
    // triples the time to the first frame. The library shares contexts when a web view first needs it.
    QApplication application(argc, argv);
    engine::startupMark("application");
    // The stores live under the standard folders of this name (XDG on Linux).
    QApplication::setApplicationName(QStringLiteral("Vask"));

    runner::AppDelegate delegate;
    // The initial frame only matters until the library sizes the window.
    runner::MainFlutterWindow window(QRect(0, 0, 800, 600),
                                     Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    window.awakeFromNib();
    engine::startupMark("library loaded, plugins registered");
    QApplication::setQuitOnLastWindowClosed(
        delegate.applicationShouldTerminateAfterLastWindowClosed(&application));
    delegate.applicationDidFinishLaunching(window);
    // 0 on a normal end; 1 when the library could not be started.
    return QApplication::exec();
}
