#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "models/answers.h"
#include "models/lecture_details.h"
#include "models/question.h"
#include "models/quizze.h"
#include "models/score_quizze.h"
#include "models/show_question.h"

#include <QMap>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The server's grading of the answer given to the displayed question, as its answer reply says.
struct AnswerGrade {
    qint64 chosenAnswer = 0;
    // The reply has come; until then the page shows only which answer was chosen.
    bool received = false;
    // The chosen answer was right ("student_answer" "correct" 1); none when the reply left it out.
    std::optional<bool> chosenCorrect;
    // Each answer's "correct" from the reply's "answers" list; none when the reply had no list.
    std::optional<QMap<qint64, bool>> answers;

    bool operator==(const AnswerGrade&) const = default;
};

// How an answer row of a question page looks.
enum class AnswerLook { Open, Chosen, Right, Wrong };

// The student's quiz being taken: the current question the server holds, the one on screen, the
// score and the reviewed question, and the four quiz requests. One instance serves every quiz of a
// lecture view, one after the other.
class QuizzeController : public SendingController {
    Q_OBJECT

public:
    using Question = models::question::Question;

    QProperty<bool> answered{false};
    QProperty<bool> quizLoading{true};
    // What the last successful current-question request returned; its id goes with an answer.
    QProperty<Question> currentQuestion;
    // What the question pages show; it stays on the answered question until "Next".
    QProperty<Question> displayedQuestion;
    QProperty<models::Quizze> activeQuiz;
    QProperty<models::lecture_details::LectureDetailsModel> quizLecture;
    QProperty<models::ScoreQuizze> quizScore;
    // The score page offers "Return": cleared when a quiz starts, set from the server at its end.
    QProperty<bool> repeatAllowed{false};
    QProperty<models::ShowQuestion> reviewedQuestion;
    // The grading of the answer on the displayed question; none before an answer.
    QProperty<std::optional<AnswerGrade>> grade;

    // Loads the question the server holds as current. With `first` the quiz starts: the busy
    // overlay, the fields of the last quiz cleared and, once the question came, its page pushed over
    // the view that opened it. True when the question came.
    [[nodiscard]] QCoro::Task<bool> getCurrentQuession(models::Quizze quiz,
                                                       models::lecture_details::LectureDetailsModel lecture,
                                                       bool first = false);
    // Sends the answer chosen on the displayed question, once per question. A refused or lost answer
    // clears `answered`, so the student can answer again on the same page.
    [[nodiscard]] QCoro::Task<> postAnswer(models::Answers answer);
    // "Next": the question the server now holds, or after the last one (by the counters, or as
    // the server holds no other question) the score page. Does nothing before an answer.
    [[nodiscard]] QCoro::Task<> nextPage(Question question);
    // Loads the score; true when it came.
    [[nodiscard]] QCoro::Task<bool> getQuizzeScore();
    // Loads the review of one question and shows its review page.
    [[nodiscard]] QCoro::Task<> showQuestion(qint64 questionId);
    // A tap on the quiz's row: a finished quiz (every question answered) opens its score, any
    // other starts or resumes at the question the server holds (`getCurrentQuession` first).
    [[nodiscard]] QCoro::Task<> openQuiz(models::Quizze quiz,
                                         models::lecture_details::LectureDetailsModel lecture);
    // "Return" on the score page: a new attempt's question page over the score page, once the
    // server gave its question.
    [[nodiscard]] QCoro::Task<> retake();
    // "I'm done": reloads the lecture and returns to the page that opened the quiz. A failed reload
    // leaves the quiz page where it is.
    [[nodiscard]] QCoro::Task<> finish();
    // The quiz pages' back arrow: back to the page that opened the quiz, whose lecture loads again.
    void backToLecture();

    // The lecture's and the quiz's names in the current language, as the quiz pages' bar shows them.
    QString lectureName() const;
    QString quizName() const;
    // How answer `answer` of the displayed question looks now.
    AnswerLook lookOf(const models::Answers& answer) const;

    // The route names of the question pages by kind, and of the review pages.
    static QString questionRoute(const Question& question);
    static QString reviewRoute(const Question& question);

private:
    // getCurrentQuession; `speak` says a failure in a snack bar.
    [[nodiscard]] QCoro::Task<bool> loadCurrent(models::Quizze quiz,
                                                models::lecture_details::LectureDetailsModel lecture,
                                                bool first, bool speak);
    // Shows the page of `route`, pushed or in place of the top page; nothing when it is on top.
    void showPage(const QString& route, bool replace);
    // Shows `question` on the question pages: answered, with its grade, when the server already
    // holds the student's answer to it.
    void display(const Question& question);
    // Closes the quiz pages above the page that opened the quiz.
    void returnToOpener();

    engine::InFlight m_answering;
    engine::InFlight m_next;
    engine::InFlight m_finishing;
    engine::InFlightKeys m_loads;
    // The question after the answered one came (the answer's follow-up load went through).
    bool m_nextLoaded = false;
    // What the score reply said of a retake, when it said anything.
    std::optional<bool> m_scoreCanRepeat;
    // How deep the page stack was under the first question page: "I'm done" returns there.
    int m_openerDepth = 0;
};
