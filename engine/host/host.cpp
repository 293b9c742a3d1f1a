/*
 * Keeps the current host, which it does not own, and a window manager built over that host's
 * window.
 */
#include "engine/host/host.h"

#include "engine/window/window_manager.h"

#include <QWidget>

#include <memory>

namespace engine {

namespace {
HostView* g_host = nullptr;
std::unique_ptr<WindowManager> g_windowManager;
} // namespace

void attachHost(HostView* host) {
    // Destroyed first, while the old host is still the current one.
    g_windowManager.reset();
    g_host = host;
    if (host && host->window())
        g_windowManager = std::make_unique<WindowManager>(host->window());
}

HostView* host() {
    return g_host;
}

WindowManager* windowManager() {
    return g_windowManager.get();
}

} // namespace engine
