#pragma once

#include "binding/lazy_binding.h"

class QuizzeController;

// The score and review routes: the quiz controller of the lecture view, or a fresh one.
class QuizzeControllerBinding : public LazyBinding<QuizzeController> {};
