#pragma once

#include "engine/channel/binary_messenger.h"
#include "engine/host/host_view.h"
#include "engine/host/plugin_registry.h"

#include <QWidget>

#include <memory>

namespace testing {

// A host as the program gives it, without loading the library: a hidden main window, a view inside
// it, a messenger and a plugin registry. Attach it with engine::attachHost().
class TestHost final : public engine::HostView {
public:
    TestHost();
    ~TestHost() override;

    QWidget* window() const override { return m_window.get(); }
    QWidget* view() const override { return m_view; }
    engine::BinaryMessenger* messenger() const override { return m_messenger.get(); }
    engine::PluginRegistry* plugins() const override { return m_plugins.get(); }

private:
    std::unique_ptr<QWidget> m_window;
    QWidget* m_view;
    std::unique_ptr<engine::LocalMessenger> m_messenger;
    std::unique_ptr<engine::PluginRegistry> m_plugins;
};

} // namespace testing
