#pragma once

#include "binding/lazy_binding.h"

class HomeTeacherController;

// Routes "/HomePageTeacher", "/SeeAllTeacher" and the teacher's course pages: the one
// HomeTeacherController, registered when none is.
class HomeTeacherControllerBinding : public LazyBinding<HomeTeacherController> {};
