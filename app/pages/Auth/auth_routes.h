#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The routes of the sign-in and registration pages, in the route table's order: "/Verification",
// "/Signup", "/SignUpForm", "/Login". `signInBinding` is the binding of "/Login".
std::vector<engine::RouteEntry> authRoutes(engine::Binding signInBinding);
