#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The account menu, "/setting", as the student's side menu opens it.
std::vector<engine::RouteEntry> settingRoutes();
