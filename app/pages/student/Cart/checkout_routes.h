#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The checkout's routes: the instalment plans page.
std::vector<engine::RouteEntry> checkoutRoutes();
