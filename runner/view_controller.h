#pragma once

#include "engine/channel/binary_messenger.h"
#include "engine/host/host_view.h"
#include "engine/host/plugin_registry.h"

#include <QWidget>

namespace runner {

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
