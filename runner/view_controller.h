#pragma once

#include "engine/channel/binary_messenger.h"
#include "engine/host/host_view.h"
#include "engine/host/plugin_registry.h"

#include <QString>
#include <QWidget>

#include <thread>

namespace runner {

// The folder of the running program, links resolved, as QCoreApplication::applicationDirPath() gives it
// once there is an application object.
QString programFolder();

// Loads App from `dir` on a thread of its own, begun before the application object is made: the
// library's loading and Qt's set-up of the display then take their milliseconds side by side, and the
// view's own load finds it loaded. The view is made after wait() (or this object's end). A library that
// does not load is left to the view to report.
class EarlyLibraryLoad {
public:
    explicit EarlyLibraryLoad(const QString& dir);
    EarlyLibraryLoad(const EarlyLibraryLoad&) = delete;
    EarlyLibraryLoad& operator=(const EarlyLibraryLoad&) = delete;
    ~EarlyLibraryLoad() { wait(); }

    void wait() {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

// The view that hosts the library: it loads App once from the program's own folder, owns the
// messenger and the plugin registry, and runs App's entry point when the host is ready.
class ViewController final : public QWidget, public engine::HostView {
public:
    // `libraryDir` is where App is looked for; the program's own folder unless a test says otherwise.
    explicit ViewController(QWidget* window, const QString& libraryDir = {});

    QWidget* window() const override { return m_window; }
    QWidget* view() const override { return const_cast<ViewController*>(this); }
    engine::BinaryMessenger* messenger() const override { return m_messenger; }
    engine::PluginRegistry* plugins() const override {
        return const_cast<engine::PluginRegistry*>(&m_plugins);
    }

    bool isLibraryLoaded() const { return m_entryPoint != nullptr; }
    QString loadError() const { return m_loadError; }

    // Runs the entry point on the next turn of the event loop; ends the program if App did not load.
    void run();

private:
    QWidget* m_window;
    engine::LocalMessenger* m_messenger;
    engine::PluginRegistry m_plugins;
    engine::EntryPoint m_entryPoint = nullptr;
    QString m_loadError;
};

} // namespace runner
