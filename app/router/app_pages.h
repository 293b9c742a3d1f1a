#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The client's route table: every named route with its page and binding, in the order a name is
// matched against them.
class AppPages {
public:
    // Built at its first use and kept for the process.
    static const std::vector<engine::RouteEntry>& routes();
    // Run once when the root object starts, so that its controllers can be looked up from the first
    // page on.
    static engine::Binding initialBinding();
};
