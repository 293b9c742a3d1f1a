#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The student's profile and the four steps of its wizard.
std::vector<engine::RouteEntry> profileRoutes();
