#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The teacher's routes of the table: the teacher home "/HomePageTeacher" and the full list
// "/SeeAllTeacher", both with the binding of the teacher home controller.
std::vector<engine::RouteEntry> teacherRoutes();
