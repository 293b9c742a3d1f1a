#include "Controller/quizze_controller.h"

#include "Controller/controller_views.h"
#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "models/question_kind.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "utils/translation.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;

namespace {

QString idText(const std::optional<qint64>& id) {
    return QString::number(id.value_or(0));
}

// A "correct" as the server writes it: 1 or true.
bool isCorrect(const models::JsonValue& value) {
    return value.isBool() ? value.toBool() : value.isInteger() && value.toInteger() == 1;
}

// What the answer reply says of the answer: "student_answer" and the "answers" list.
AnswerGrade gradeOf(const models::JsonValue& data, qint64 chosen) {
    AnswerGrade grade;
    grade.chosenAnswer = chosen;
    grade.received = true;
    if (!data.isObject())
        return grade;
    if (const models::JsonValue* given = data.member(u"student_answer"); given && given->isObject()) {
        if (const models::JsonValue* correct = given->member(u"correct"); correct && !correct->isNull())
            grade.chosenCorrect = isCorrect(*correct);
        if (const models::JsonValue* answer = given->member(u"quizz_answer_id");
            answer && answer->isInteger())
            grade.chosenAnswer = answer->toInteger();
    }
    if (const models::JsonValue* list = data.member(u"answers"); list && list->isArray()) {
        QMap<qint64, bool> answers;
        for (const models::JsonValue& item : list->array()) {
            if (!item.isObject())
                continue;
            const models::JsonValue* id = item.member(u"id");
            const models::JsonValue* correct = item.member(u"correct");
            if (id && id->isInteger())
                answers.insert(id->toInteger(), correct && isCorrect(*correct));
        }
        grade.answers = answers;
    }
    return grade;
}

// The grade a question carries when the server already holds the student's answer to it (a quiz
// opened again after its last answer); none for a question still open.
std::optional<AnswerGrade> storedGrade(const models::question::Question& question) {
    const models::StudentAnswer& given = question.studentAnswer;
    if (!given.quizzAnswerId || (given.quizzQuestionId && given.quizzQuestionId != question.id))
        return std::nullopt;
    AnswerGrade grade;
    grade.chosenAnswer = *given.quizzAnswerId;
    grade.received = true;
    if (given.correct)
        grade.chosenCorrect = *given.correct == 1;
    QMap<qint64, bool> answers;
    for (const models::Answers& answer : question.answers.value_or(QList<models::Answers>()))
        if (answer.id && answer.correct)
            answers.insert(*answer.id, *answer.correct == 1);
    if (!answers.isEmpty())
        grade.answers = answers;
    return grade;
}

void sayFailure(std::exception_ptr error) {
    engine::showSnackBar(Translation::translate(failureMessage(error)), true);
}

// A reply that is neither a success nor a refusal with a message (a status the client does not
// map) says nothing by itself: the student is told it failed. A refusal's message is on screen
// already, shown by the REST client.
void sayIfUnsaid(const ApiResponse& reply) {
    if (reply && !succeeded(reply) && envelope::refusal(reply).isEmpty())
        engine::showSnackBar(Translation::translate(QStringLiteral("Something went wrong")), true);
}

} // namespace

QString QuizzeController::questionRoute(const Question& question) {
    return isMultipleChoice(question.multi) ? QString(RouteName::chooseTherRight)
                                            : QString(RouteName::rightAndWrong);
}

QString QuizzeController::reviewRoute(const Question& question) {
    return isMultipleChoice(question.multi) ? QString(RouteName::chooseTherRightReview)
                                            : QString(RouteName::rightAndWrongReview);
}

QString QuizzeController::lectureName() const {
    return quizLecture.value().lecture.name.translated();
}

QString QuizzeController::quizName() const {
    return activeQuiz.value().name.translated();
}

AnswerLook QuizzeController::lookOf(const models::Answers& answer) const {
    if (!answered.value())
        return AnswerLook::Open;
    const qint64 id = answer.id.value_or(0);
    const std::optional<AnswerGrade> given = grade.value();
    if (!given || !given->received)
        return given && id == given->chosenAnswer ? AnswerLook::Chosen : AnswerLook::Open;
    bool right = false;
    if (given->answers)
        right = given->answers->value(id, false);
    else if (id == given->chosenAnswer && given->chosenCorrect)
        right = *given->chosenCorrect;
    else
        right = answer.correct.value_or(0) == 1; // the reply confirmed the answer but left the list out
    if (right)
        return AnswerLook::Right;
    // Only the student's own wrong answer is marked wrong; the other wrong ones stay as they were.
    return id == given->chosenAnswer ? AnswerLook::Wrong : AnswerLook::Open;
}

void QuizzeController::display(const Question& question) {
    displayedQuestion = question;
    grade = storedGrade(question);
    answered = grade.value().has_value();
    // An answered question the server holds as current has nothing after it to load.
    m_nextLoaded = answered.value();
}

void QuizzeController::showPage(const QString& route, bool replace) {
    if (isClosed())
        return;
    const auto& make = controllerViews().quizPage;
    if (!make)
        return;
    engine::Navigator& navigator = engine::navigator();
    // A page of the same kind on top stays and shows the new question.
    if (navigator.currentRoute() == route)
        return;
    auto factory = [make, route] { return make(route); };
    engine::detach(nullptr,
                   replace ? navigator.replacePage(route, factory) : navigator.pushPage(route, factory));
}

QCoro::Task<bool> QuizzeController::getCurrentQuession(models::Quizze quiz,
                                                       models::lecture_details::LectureDetailsModel lecture,
                                                       bool first) {
    return loadCurrent(std::move(quiz), std::move(lecture), first, true);
}

QCoro::Task<bool> QuizzeController::loadCurrent(models::Quizze quiz,
                                                models::lecture_details::LectureDetailsModel lecture,
                                                bool first, bool speak) {
    auto self = shared_from_this();
    auto flight = m_loads.enter(QStringLiteral("current"));
    if (!flight)
        co_return false;
    quizLoading = true;
    activeQuiz = quiz;
    quizLecture = lecture;
    if (first) {
        // A new quiz starts: nothing of the last one carries over.
        repeatAllowed = false;
        answered = false;
        grade = std::nullopt;
        m_nextLoaded = false;
        engine::showBusy();
    }
    bool loaded = false;
    const auto ending = engine::finalStep([this] {
        quizLoading = false;
        engine::hideBusy();
    });
    auto request = network.getwithToken(
        withQuery(QStringLiteral("quizz"), {{QStringLiteral("quizz_id"), idText(quiz.id)}}));
    try {
        const ApiResponse reply = co_await request;
        // A refusal's message is on screen already (the REST client's snack bar).
        if (succeeded(reply)) {
            Question question = Question::fromJson(dataOf(reply));
            currentQuestion = question;
            loaded = true;
            if (first) {
                display(question);
                engine::hideBusy();
                engine::Navigator& navigator = engine::navigator();
                m_openerDepth = navigator.depth();
                showPage(questionRoute(question), false);
            }
        } else if (speak) {
            sayIfUnsaid(reply);
        }
    } catch (...) {
        qInfo().noquote() << "quizz: the current question did not come";
        if (speak)
            sayFailure(std::current_exception());
    }
    co_return loaded;
}

QCoro::Task<> QuizzeController::postAnswer(models::Answers answer) {
    auto self = shared_from_this();
    if (answered.value())
        co_return; // one answer a question
    auto flight = m_answering.enter();
    if (!flight)
        co_return;
    const qint64 chosen = answer.id.value_or(0);
    answered = true;
    AnswerGrade waiting;
    waiting.chosenAnswer = chosen;
    grade = waiting;
    m_nextLoaded = false;
    engine::showBusy();
    const auto ending = engine::finalStep([this] {
        quizLoading = false;
        engine::hideBusy();
    });
    const QString path = withQuery(QStringLiteral("quizz/answer"),
                                   {{QStringLiteral("question_id"), idText(currentQuestion.value().id)},
                                    {QStringLiteral("quizz_id"), idText(activeQuiz.value().id)},
                                    {QStringLiteral("answer_id"), QString::number(chosen)}});
    bool taken = false;
    auto request = network.postwithtoken(path, JsonBody{});
    try {
        const ApiResponse reply = co_await request;
        if (succeeded(reply)) {
            grade = gradeOf(dataOf(reply), chosen);
            taken = true;
        } else {
            sayIfUnsaid(reply);
        }
    } catch (...) {
        sayFailure(std::current_exception());
    }
    if (!taken) {
        // The page stays on the question, open to another answer.
        answered = false;
        grade = std::nullopt;
        co_return;
    }
    // The question after this one, quietly: "Next" asks again when it did not come.
    auto next = loadCurrent(activeQuiz.value(), quizLecture.value(), false, false);
    const bool came = co_await next;
    m_nextLoaded = came;
}

QCoro::Task<> QuizzeController::nextPage(Question question) {
    auto self = shared_from_this();
    // Before an answer, or while it is on its way, there is nothing to go on to.
    if (!answered.value() || m_answering.running())
        co_return;
    auto flight = m_next.enter();
    if (!flight)
        co_return;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    const bool last = question.currentQuestion && question.totalQuestion &&
                      *question.currentQuestion == *question.totalQuestion;
    if (!last) {
        if (!m_nextLoaded) {
            // The question after this one did not come with the answer: ask again.
            auto again = getCurrentQuession(activeQuiz.value(), quizLecture.value(), false);
            const bool came = co_await again;
            m_nextLoaded = came;
            if (!came)
                co_return;
        }
        // The server still holds the answered question: nothing follows it, whatever the counters
        // said, and the attempt ends in its score.
        if (currentQuestion.value().id != question.id) {
            display(currentQuestion.value());
            showPage(questionRoute(displayedQuestion.value()), true);
            co_return;
        }
    }
    auto score = getQuizzeScore();
    const bool came = co_await score;
    if (!came)
        co_return; // the last question stays, and "Next" can be pressed again
    repeatAllowed = m_scoreCanRepeat.value_or(question.hasNext.value_or(false));
    showPage(QString(RouteName::passQuizze), true);
}

QCoro::Task<bool> QuizzeController::getQuizzeScore() {
    auto self = shared_from_this();
    auto flight = m_loads.enter(QStringLiteral("score"));
    if (!flight)
        co_return false;
    quizLoading = true;
    const auto ending = engine::finalStep([this] { quizLoading = false; });
    bool loaded = false;
    auto request = network.getwithToken(withQuery(
        QStringLiteral("quizz_score"), {{QStringLiteral("quizz_id"), idText(activeQuiz.value().id)}}));
    try {
        const ApiResponse reply = co_await request;
        if (succeeded(reply)) {
            const models::JsonValue& data = dataOf(reply);
            quizScore = models::ScoreQuizze::fromJson(data);
            m_scoreCanRepeat.reset();
            if (const models::JsonValue* repeat = data.isObject() ? data.member(u"can_repeat") : nullptr;
                repeat && (repeat->isBool() || repeat->isInteger()))
                m_scoreCanRepeat = repeat->isBool() ? repeat->toBool() : repeat->toInteger() != 0;
            loaded = true;
        } else {
            sayIfUnsaid(reply);
        }
    } catch (...) {
        sayFailure(std::current_exception());
    }
    co_return loaded;
}

QCoro::Task<> QuizzeController::showQuestion(qint64 questionId) {
    auto self = shared_from_this();
    auto flight = m_loads.enter(QStringLiteral("review"));
    if (!flight)
        co_return;
    quizLoading = true;
    // The page takes no tap while its review comes ("I'm done" would race it).
    engine::showBusy();
    const auto ending = engine::finalStep([this] {
        engine::hideBusy();
        quizLoading = false;
    });
    auto request = network.getwithToken(withQuery(
        QStringLiteral("show_question"), {{QStringLiteral("question_id"), QString::number(questionId)}}));
    try {
        const ApiResponse reply = co_await request;
        if (succeeded(reply)) {
            models::ShowQuestion review = models::ShowQuestion::fromJson(dataOf(reply));
            reviewedQuestion = review;
            currentQuestion = review.question;
            showPage(reviewRoute(review.question), true);
        } else {
            sayIfUnsaid(reply);
        }
    } catch (...) {
        sayFailure(std::current_exception());
    }
}

QCoro::Task<> QuizzeController::openQuiz(models::Quizze quiz,
                                         models::lecture_details::LectureDetailsModel lecture) {
    auto self = shared_from_this();
    const qint64 total = quiz.totalQuestions.value_or(0);
    if (total <= 0 || quiz.answeredQuestions.value_or(0) < total) {
        answered = false;
        auto start = getCurrentQuession(std::move(quiz), std::move(lecture), true);
        co_await start;
        co_return;
    }
    // A finished quiz opens on its score: asking for its current question would start the retake.
    auto flight = m_loads.enter(QStringLiteral("open"));
    if (!flight)
        co_return;
    activeQuiz = quiz;
    quizLecture = lecture;
    repeatAllowed = false;
    answered = false;
    grade = std::nullopt;
    m_nextLoaded = false;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto score = getQuizzeScore();
    const bool came = co_await score;
    if (!came || isClosed())
        co_return;
    repeatAllowed = m_scoreCanRepeat.value_or(false);
    m_openerDepth = engine::navigator().depth();
    showPage(QString(RouteName::passQuizze), false);
}

QCoro::Task<> QuizzeController::retake() {
    auto self = shared_from_this();
    engine::showBusy(); // no other tap on the score page while the retake comes
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto again = getCurrentQuession(activeQuiz.value(), quizLecture.value(), false);
    const bool came = co_await again;
    // A refused retake keeps the score page; the server's message says why.
    if (!came || isClosed())
        co_return;
    repeatAllowed = false;
    display(currentQuestion.value());
    showPage(questionRoute(displayedQuestion.value()), false);
}

void QuizzeController::returnToOpener() {
    engine::Navigator& navigator = engine::navigator();
    if (m_openerDepth <= 0) {
        navigator.backUntil(QString(RouteName::lectureDetails));
        return;
    }
    while (navigator.depth() > m_openerDepth && navigator.depth() > 1)
        navigator.back();
}

QCoro::Task<> QuizzeController::finish() {
    auto self = shared_from_this();
    auto flight = m_finishing.enter();
    if (!flight)
        co_return;
    const qint64 lectureId = quizLecture.value().lecture.id.value_or(0);
    currentLectureId = int(lectureId);
    engine::showBusy(); // no "Next" or review goes out while the quiz is being left
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    if (engine::registry().isRegistered<CourseController>()) {
        const std::shared_ptr<CourseController> course = engine::registry().find<CourseController>();
        // No placeholder: the lecture views stay and show the new progress, rather than being made
        // again and reading the lecture once more.
        auto reload = course->getLectureDetails(lectureId, false);
        const bool loaded = co_await reload;
        if (!loaded) {
            // A reload that did not go through is said here; a refusal said its own message.
            if (const QString failure = course->pageRequestFailure.value(); !failure.isEmpty())
                engine::showSnackBar(Translation::translate(failure), true);
            co_return; // the quiz page stays where it is
        }
    }
    if (!isClosed())
        returnToOpener();
}

void QuizzeController::backToLecture() {
    const qint64 lectureId = quizLecture.value().lecture.id.value_or(0);
    currentLectureId = int(lectureId);
    returnToOpener();
    if (!engine::registry().isRegistered<CourseController>())
        return;
    const std::shared_ptr<CourseController> course = engine::registry().find<CourseController>();
    engine::detach(course.get(), course->getLectureDetails(lectureId, false)); // as finish() reads it
}
