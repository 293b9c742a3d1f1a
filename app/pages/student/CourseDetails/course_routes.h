#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The route "/CourseDetails" with the course binding. Its argument is the course id; without one
// the page shows the current course.
std::vector<engine::RouteEntry> courseRoutes();
