#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The route "/SeeAll" with the course binding. Its arguments are a list [title, isCourses,
// isPackages]; what is missing counts as false, and a missing title shows the list's own name.
std::vector<engine::RouteEntry> seeAllRoutes();
