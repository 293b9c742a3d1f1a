#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The route of the student home, "/home"; its binding registers CourseController lazily.
std::vector<engine::RouteEntry> homeRoutes();
