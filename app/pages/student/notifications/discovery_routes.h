#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The route of the notifications history, "/NotificationsHistory", with its binding.
std::vector<engine::RouteEntry> discoveryRoutes();
