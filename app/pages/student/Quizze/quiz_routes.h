#pragma once

#include "engine/navigation/navigator.h"

#include <vector>

class QWidget;

// "/PassQuizze", "/chooseTherRightReview" and "/rightAndWrongReview" over the registered
// QuizzeController.
std::vector<engine::RouteEntry> quizRoutes();

// The quiz page of a route name (question, score or review page), named after the controller's
// lecture and quiz; null for another name.
QWidget* quizPageFor(const QString& route);
