#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

// The teacher's lecture page "/DetailsLecture", with the binding of the element sheets' controller;
// its argument is the lecture's id, and without one it shows the lecture teacherLectureId names.
std::vector<engine::RouteEntry> lectureRoutes();
