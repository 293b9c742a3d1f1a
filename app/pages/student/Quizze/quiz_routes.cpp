/*
 * Turns route names into quiz pages. quizPageFor knows five names, and quizRoutes enters the score
 * page and the two review pages in a route table, each with a builder that calls back into
 * quizPageFor.
 */
#include "pages/student/Quizze/quiz_routes.h"

#include "Controller/quizze_controller.h"
#include "binding/quizze_controller_binding.h"
#include "constants/route_names.h"
#include "pages/student/Quizze/quiz_parts.h"
#include "pages/student/Quizze/quiz_question_pages.h"
#include "pages/student/Quizze/quiz_score_pages.h"

// The page comes back without a parent, so the caller has to take ownership. The controller is
// fetched first, and registered if need be, even when the name matches no page.
QWidget* quizPageFor(const QString& route) {
    const std::shared_ptr<QuizzeController> quiz = quiz_parts::registeredQuiz();
    if (route == RouteName::chooseTherRight)
        return new chooseTherRight(quiz->lectureName(), quiz->quizName());
    if (route == RouteName::rightAndWrong)
        return new RightAndWrong(quiz->lectureName(), quiz->quizName());
    if (route == RouteName::passQuizze)
        return new PassQuizze;
    if (route == RouteName::chooseTherRightReview)
        return new chooseTherRightReview;
    if (route == RouteName::rightAndWrongReview)
        return new rightAndWrongReview;
    return nullptr;
}

std::vector<engine::RouteEntry> quizRoutes() {
    std::vector<engine::RouteEntry> routes;
    for (QLatin1StringView name :
         {RouteName::passQuizze, RouteName::chooseTherRightReview, RouteName::rightAndWrongReview}) {
        // The builder captures its own copy of the name, and the page is made when the builder
        // runs, not when the table is.
        const QString route(name);
        routes.push_back(
            {route, [route] { return quizPageFor(route); }, bindingOf<QuizzeControllerBinding>()});
    }
    return routes;
}
