#pragma once

#include "binding/lazy_binding.h"

class CourseController;

// Routes "/home", "/CourseDetails", "/SubCourseDetails" and the pages pushed with the course
// controller.
class CourseBinding : public LazyBinding<CourseController> {};
