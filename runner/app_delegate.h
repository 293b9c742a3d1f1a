#pragma once

class QCoreApplication;

namespace runner {

class MainFlutterWindow;
class ViewController;

class AppDelegate {
public:
    // Opens the screen-size channel, then starts the library.
    void applicationDidFinishLaunching(MainFlutterWindow& mainWindow);
    bool applicationShouldTerminateAfterLastWindowClosed(const QCoreApplication* sender) const;

    ViewController* flutterViewController = nullptr;
};

} // namespace runner
