#include "main.h"

#include "engine/host/host_view.h"

// The one symbol the host program resolves in this library.
extern "C" __attribute__((visibility("default"))) void vaskAppMain(engine::HostView* host) {
    appMain(host);
}
