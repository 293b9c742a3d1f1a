#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The teacher's routes of the table: the teacher home "/HomePageTeacher", the full list
// "/SeeAllTeacher" and the course and term pages "/DetailsCourse" and "/DetailsSubCourse", all with
// the binding of the teacher home controller.
std::vector<engine::RouteEntry> teacherRoutes();
