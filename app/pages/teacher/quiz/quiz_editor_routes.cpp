/*
 * Gives the quiz pages one place from which to open the editors and the sheet that picks a
 * question kind. The quiz editor goes through a named route and takes its id as a QVariant, while
 * the question editors are pushed directly with typed arguments. The quiz route and both question
 * pushes name the same controller binding.
 */
#include "pages/teacher/quiz/quiz_editor_routes.h"

#include "Controller/teacherController/quizz_teacher_controller.h"
#include "binding/quizz_teacher_controller_binding.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "pages/teacher/quiz/choose_the_answer_question.h"
#include "pages/teacher/quiz/new_quizzes.h"
#include "pages/teacher/quiz/quizze_type_bottom_sheet.h"
#include "pages/teacher/quiz/right_and_wrong_question.h"

std::vector<engine::RouteEntry> quizEditorRoutes() {
    return {
        {RouteName::newQuizzes,
         [] {
             const QVariant argument = engine::navigator().arguments();
             std::optional<qint64> id;
             bool isNumber = false;
             const qint64 value = argument.toLongLong(&isNumber);
             // Just a positive number becomes an id: 12 or the text "12" gives 12, while 0, -3,
             // "abc" or no argument leave it empty, which means a new quiz.
             if (argument.isValid() && isNumber && value > 0)
                 id = value;
             return static_cast<QWidget*>(new NewQuizzes(false, id));
         },
         bindingOf<QuizzTeacherControllerBinding>()},
    };
}

void openQuizEditor(std::optional<qint64> quizzId) {
    // No id travels as an invalid QVariant, which the route's builder turns back into an empty
    // optional.
    const QVariant argument = quizzId ? QVariant::fromValue(*quizzId) : QVariant();
    engine::detach(nullptr, engine::navigator().pushNamed(RouteName::newQuizzes,
                                                          argument)); // the page lives on the stack
}

void openRightAndWrongQuestion(std::optional<qint64> questionId) {
    engine::detach(nullptr,
                   engine::navigator().push<RightAndWrongQuestion>(
                       [questionId] { return new RightAndWrongQuestion(questionId.has_value(), questionId); },
                       {}, bindingOf<QuizzTeacherControllerBinding>()));
}

void openChooseTheAnswerQuestion(std::optional<qint64> questionId) {
    engine::detach(
        nullptr, engine::navigator().push<ChooseTheAnswerQuestion>(
                     [questionId] { return new ChooseTheAnswerQuestion(questionId.has_value(), questionId); },
                     {}, bindingOf<QuizzTeacherControllerBinding>()));
}

void openQuizzeTypeSheet() {
    engine::detach(nullptr, engine::navigator().showBottomSheet(
                                [] { return new QuizzeTypeBottomSheet; })); // completes when the sheet closes
}
