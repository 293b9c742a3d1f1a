#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The sub-course page's route.
std::vector<engine::RouteEntry> subCourseRoutes();
