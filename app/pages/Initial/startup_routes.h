#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The routes of the start-up pages, in the order of the route table: "/InitialSettings",
// "/Splash", "/Versioning". None has a binding: the splash registers what they use.
std::vector<engine::RouteEntry> startupRoutes();
