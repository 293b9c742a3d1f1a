#include "main.h"

#include "engine/host/host_view.h"
#include "widgets/app_fonts.h"

namespace {
// Reading the font configuration is the longest step before the first frame: it starts on its own
// thread as soon as the host has loaded this library, before the entry point's turn comes.
[[maybe_unused]] const bool fontConfigurationStarted = (warmUpFontConfiguration(), true);
} // namespace

// The one symbol the host program resolves in this library.
extern "C" __attribute__((visibility("default"))) void vaskAppMain(engine::HostView* host) {
    appMain(host);
}
