#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The route of the notifications history, "/NotificationsHistory", with its binding. Building it
// also lets the home app bar's bell open the history (kitPages().pushNotifications), unless
// something else did already.
std::vector<engine::RouteEntry> discoveryRoutes();

// The bell's way into the notifications history; discoveryRoutes() installs it.
void installDiscoveryPages();
