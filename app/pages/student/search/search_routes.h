#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The routes of the search pages, in the order of the route table: "/Search", "/SearchAdv",
// "/SearchTeacherPage".
std::vector<engine::RouteEntry> searchRoutes();
