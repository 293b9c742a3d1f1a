#pragma once

#include "engine/host/host_view.h"

namespace engine {

class WindowManager;

// The host the library was started in. Set once by the entry point; tests attach a host of their own.
void attachHost(HostView* host);
HostView* host();
// The window manager over the host's window; null before a host is attached.
WindowManager* windowManager();

} // namespace engine
