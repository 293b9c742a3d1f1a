#pragma once

#include "binding/lazy_binding.h"

class HomeTeacherController;
class CourseTeacherController;

// Routes "/HomePageTeacher", "/SeeAllTeacher" and the teacher's course pages: the one
// HomeTeacherController and the course tree's controller, each registered when none is.
class HomeTeacherControllerBinding : public LazyBinding<HomeTeacherController, CourseTeacherController> {};
