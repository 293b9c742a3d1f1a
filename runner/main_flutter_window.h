#pragma once

#include <QWidget>

namespace runner {

class ViewController;

// The main window. It carries the view that hosts the library.
class MainFlutterWindow final : public QWidget {
public:
    MainFlutterWindow(const QRect& contentRect, Qt::WindowFlags styleMask);

    // Creates the view (which loads App), keeps the window's frame, installs the view and registers
    // the platform plugins. `libraryDir` as for ViewController.
    void awakeFromNib(const QString& libraryDir = {});

    ViewController* contentViewController() const { return m_contentViewController; }

private:
    ViewController* m_contentViewController = nullptr;
};

} // namespace runner
