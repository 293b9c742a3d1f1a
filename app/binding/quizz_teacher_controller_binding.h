#pragma once

#include "binding/lazy_binding.h"

class QuizzTeacherController;

// Route "/NewQuizzes" and the quiz editor pushed by the course pages.
class QuizzTeacherControllerBinding : public LazyBinding<QuizzTeacherController> {};
