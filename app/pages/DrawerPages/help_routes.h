#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The student's reading pages of the side menu: favourites, help centre, contact page, QR pages.
std::vector<engine::RouteEntry> helpRoutes();
