#pragma once

#include "binding/lazy_binding.h"

class NewCourseController;
class ManagerInnerElementLectureController;

// The teacher's course, term and lecture forms: the controller that holds their fields and the one
// of the lecture's element sheets, each made at its first lookup and removed with the route.
class NewCourseBinding : public LazyBinding<NewCourseController, ManagerInnerElementLectureController> {};
