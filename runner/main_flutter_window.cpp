#include "main_flutter_window.h"

#include "plugin_registrant.h"
#include "view_controller.h"

#include <QVBoxLayout>

namespace runner {

MainFlutterWindow::MainFlutterWindow(const QRect& contentRect, Qt::WindowFlags styleMask)
    : QWidget(nullptr, styleMask) {
    setGeometry(contentRect);
}

void MainFlutterWindow::awakeFromNib(const QString& libraryDir) {
    auto* controller = new ViewController(this, libraryDir);
    const QRect frame = geometry();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controller);
    m_contentViewController = controller;
    // Installing the view may resize the window to the view; the library sizes it later.
    setGeometry(frame);
    registerGeneratedPlugins(*controller->plugins(), this);
}

} // namespace runner
