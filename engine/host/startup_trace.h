#pragma once

#include <QtGlobal>

#include <cstdio>
#include <ctime>

namespace engine {

// With VASK_STARTUP_TRACE set, prints `what` with the time since boot in milliseconds, so that the
// steps of start-up can be timed against each other. Costs one flag test otherwise.
inline void startupMark(const char* what) {
    static const bool on = qEnvironmentVariableIsSet("VASK_STARTUP_TRACE");
    if (!on)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "startup %12.3f %s\n", double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6, what);
}

} // namespace engine
