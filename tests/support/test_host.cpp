/*
 * Builds a hidden 800 by 600 window whose layout lets one child view fill it without margins, and
 * detaches itself from the engine on destruction.
 */
#include "support/test_host.h"

#include "engine/host/host.h"

#include <QVBoxLayout>

namespace testing {

TestHost::TestHost()
    : m_window(std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint |
                                                      Qt::WindowCloseButtonHint |
                                                      Qt::WindowMaximizeButtonHint))
    , m_view(new QWidget(m_window.get()))
    , m_messenger(std::make_unique<engine::LocalMessenger>())
    , m_plugins(std::make_unique<engine::PluginRegistry>()) {
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_window->setGeometry(0, 0, 800, 600);
}

TestHost::~TestHost() {
    // Another host may have been attached since, and clearing unconditionally would detach that
    // one.
    if (engine::host() == this)
        engine::attachHost(nullptr);
}

} // namespace testing
