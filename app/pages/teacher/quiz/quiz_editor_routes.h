#pragma once

#include "engine/navigation/navigator.h"

#include <QtGlobal>

#include <optional>
#include <vector>

// The quiz editor "/NewQuizzes", with the binding of its controller; its argument is the id of the
// quiz to edit, and without one it makes a new quiz.
std::vector<engine::RouteEntry> quizEditorRoutes();

// Opens the quiz editor: a new quiz, or `quizzId` in edit mode.
void openQuizEditor(std::optional<qint64> quizzId);
// The question editors over the quiz page: to write a new question (no id), or to edit the saved
// question `questionId`, which the controller has filled them with.
void openRightAndWrongQuestion(std::optional<qint64> questionId);
void openChooseTheAnswerQuestion(std::optional<qint64> questionId);
// The question-kind sheet over the current page.
void openQuizzeTypeSheet();
