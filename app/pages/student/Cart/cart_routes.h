#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The cart page's route.
std::vector<engine::RouteEntry> cartRoutes();
