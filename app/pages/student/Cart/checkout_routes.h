#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The checkout's routes: the instalment plans page, the checkout and the due-instalment payment.
std::vector<engine::RouteEntry> checkoutRoutes();
