// The student's quiz against the scripted server: opening a quiz, answering right, wrong or refused,
// going on, the score, the review, the retake and the way back to the lecture, with their failures.
#include "quiz_fixture.h"

#include <QTest>

// Drives the student's quiz through its steps (open, answer, next, score, review or retake, leave)
// with the server's replies scripted beforehand. A test slot takes its rows from the slot of the
// same name ending in _data, builds a new fixture and registers the replies before open(), because
// opening already sends a request. It then awaits the quiz calls in the order a student would make
// them, since later steps need the state left by earlier ones. The outcome is checked in three
// places: the quiz's own values, the requests the server recorded, and the route, depth, busy flag
// and message held by the engine outside the fixture.
Q_DECLARE_METATYPE(testing::ScriptedReply)

using testing::QuizFixture;
using testing::ScriptedReply;

namespace {

QString snackBar() {
    return engine::currentSnackBar();
}

// A failure of the transport says why in the client's own words, whichever they are.
const QString anySnack = QStringLiteral("*");

// An empty expectation demands that no message is shown, while "*" accepts whatever text is there
// as long as there is some. A failed check returns from this helper only: the test is recorded as
// failed, but its body goes on after the call.
void checkSnack(const QString& expected) {
    if (expected == anySnack)
        QVERIFY(!snackBar().isEmpty());
    else
        QCOMPARE(snackBar(), expected);
}

} // namespace

// Qt Test finds the private slots by name and runs the one ending in _data first, to fill the
// table. A test renamed without its _data slot loses its rows, and QFETCH then has nothing to
// fetch.
class TestQuizProtocol : public QObject {
    Q_OBJECT

private slots:
    // The expected route also decides what open() must return: a row that ends on the lecture page
    // is one where no question came.
    void openingAQuiz_data() {
        QTest::addColumn<QList<ScriptedReply>>("replies");
        QTest::addColumn<bool>("timeouts");
        QTest::addColumn<QString>("route"); // on top afterwards
        QTest::addColumn<QString>("snack"); // empty: none
        const QString lecture(RouteName::lectureDetails);
        // The numbers given to questionJson are the question's id, its kind, its place in the quiz
        // and the total, so (1, 1, 1, 3) is question 1, multiple choice, 1 of 3. Kind 0 is right
        // or wrong, and -1 for both counters leaves them absent.
        QTest::newRow("multiple choice") << QList{testing::ok(testing::questionJson(1, 1, 1, 3))} << false
                                         << QString(RouteName::chooseTherRight) << QString();
        QTest::newRow("right or wrong") << QList{testing::ok(testing::questionJson(1, 0, 1, 3))} << false
                                        << QString(RouteName::rightAndWrong) << QString();
        // Kind 2 stands for values other than 0 and 1: a page choice that tested for 1 would pass
        // the two rows above and fail here.
        QTest::newRow("any multi but 0 is multiple choice")
            << QList{testing::ok(testing::questionJson(1, 2, 1, 3))} << false
            << QString(RouteName::chooseTherRight) << QString();
        QTest::newRow("refused: the server's message once")
            << QList{testing::refused()} << false << lecture << QStringLiteral("Not now");
        QTest::newRow("server error")
            << QList{ScriptedReply::json(500, "{}")} << false << lecture << anySnack;
        // A stalled reply ends only through the client's own time limit, which is why this row
        // alone asks for the short ones.
        QTest::newRow("time-out") << QList{ScriptedReply::stalled()} << true << lecture << anySnack;
    }
    void openingAQuiz() {
        QFETCH(QList<ScriptedReply>, replies);
        QFETCH(bool, timeouts);
        QFETCH(QString, route);
        QFETCH(QString, snack);
        QuizFixture f;
        // Has to come before open(), or the stalled request would be sent under the normal limits
        // and hold up the run.
        if (timeouts)
            QuizFixture::shortTimeouts();
        f.server.on(QStringLiteral("quizz"), replies);
        // Set to true so that the check after open() proves a reset. It holds for the refused and
        // failed rows too: opening has to clear the permission even when no question arrives.
        f.quiz->repeatAllowed = true; // left by another quiz of the view
        const bool came = f.open();
        QCOMPARE(came, route != RouteName::lectureDetails);
        // The route is polled, not read once, so that a page change finishing in the event loop
        // after open() has returned still counts.
        QTRY_COMPARE(f.route(), route);
        QVERIFY(!engine::isBusy());
        QVERIFY(!f.quiz->repeatAllowed.value());
        QVERIFY(!f.quiz->quizLoading.value());
        checkSnack(snack);
        const auto requests = f.sent(QStringLiteral("quizz"));
        // How many requests were made is left open here; the first one has to name quiz 5, the
        // fixture's quiz.
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.first().queryValue(QStringLiteral("quizz_id")), QStringLiteral("5"));
    }

    void answering_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("answered");
        // The looks are kept as plain ints, so the table needs no metatype for the enum; the test
        // converts lookOf() the same way before comparing.
        QTest::addColumn<QList<int>>("looks"); // of answers 11 and 12
        QTest::addColumn<QString>("snack");
        const int open = int(AnswerLook::Open), right = int(AnswerLook::Right),
                  wrong = int(AnswerLook::Wrong);
        // Only the student's own wrong answer is red: a right choice leaves the others as they were.
        QTest::newRow("right") << 11 << testing::graded(1, 11, 1) << true << QList{right, open} << QString();
        // graded takes the question's id, the answer given and whether it was correct. graded(1,
        // 12, 0) therefore turns 12 red, and 11 is expected to turn green although the student did
        // not choose it.
        QTest::newRow("wrong") << 12 << testing::graded(1, 12, 0) << true << QList{right, wrong} << QString();
        // The last argument drops the list of answers from the grading reply, so the green mark on
        // 11 has to come from the question fetched at the start.
        QTest::newRow("a reply without the list: the question's own marks")
            << 12 << testing::graded(1, 12, 0, false) << true << QList{right, wrong} << QString();
        QTest::newRow("refused: the page stays open to another answer")
            << 11 << testing::refused() << false << QList{open, open} << QStringLiteral("Not now");
        QTest::newRow("server error")
            << 11 << ScriptedReply::json(500, "{}") << false << QList{open, open} << anySnack;
    }
    // Follows one answer through its three states: nothing revealed, chosen while the request is
    // under way, then graded or open again.
    void answering() {
        QFETCH(int, chosen);
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, answered);
        QFETCH(QList<int>, looks);
        QFETCH(QString, snack);
        QuizFixture f;
        // Replies are used up in order: question 1 answers open(), and question 2 answers the
        // fetch that follows a taken answer. In the rows where the answer is not taken, the
        // current question has to remain 1.
        f.server.on(QStringLiteral("quizz"), {testing::ok(testing::questionJson(1, 1, 1, 3)),
                                              testing::ok(testing::questionJson(2, 1, 2, 3))});
        f.server.on(QStringLiteral("quizz/answer"), reply);
        QVERIFY(f.open());
        const QString page = f.route();
        // What came with the question is not shown before the answer.
        QCOMPARE(f.quiz->lookOf(f.answer(11)), AnswerLook::Open);
        QCOMPARE(f.quiz->lookOf(f.answer(12)), AnswerLook::Open);
        // The task is held and not awaited yet, so the next two checks run between the tap and the
        // server's grade. They rely on postAnswer marking the choice before it first waits;
        // awaiting here would skip that state.
        auto posting = f.quiz->postAnswer(f.answer(chosen));
        // Until the server graded it, only the chosen answer is marked.
        QCOMPARE(f.quiz->lookOf(f.answer(chosen)), AnswerLook::Chosen);
        QCOMPARE(f.quiz->lookOf(f.answer(chosen == 11 ? 12 : 11)), AnswerLook::Open);
        testing::await(std::move(posting));
        QCOMPARE(f.quiz->answered.value(), answered);
        QCOMPARE(int(f.quiz->lookOf(f.answer(11))), looks[0]);
        QCOMPARE(int(f.quiz->lookOf(f.answer(12))), looks[1]);
        QCOMPARE(f.route(), page);
        // The displayed and the current question are separate values: after a taken answer the
        // page still shows 1 while the current one is already 2. This lets the student see the
        // grade before going on.
        QCOMPARE(f.quiz->displayedQuestion.value().id, std::optional<qint64>(1));
        const auto sent = f.sent(QStringLiteral("quizz/answer"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(sent.first().queryValue(QStringLiteral("question_id")), QStringLiteral("1"));
        QCOMPARE(sent.first().queryValue(QStringLiteral("quizz_id")), QStringLiteral("5"));
        QCOMPARE(sent.first().queryValue(QStringLiteral("answer_id")), QString::number(chosen));
        checkSnack(snack);
        // Taken: the server's next current question is held, the answered one still shown.
        QCOMPARE(f.quiz->currentQuestion.value().id, std::optional<qint64>(answered ? 2 : 1));
        // A second answer to the same question sends nothing.
        if (answered) {
            // Answer 12 is another answer in the "right" row and the same one again in the "wrong"
            // rows, so both kinds of second tap are covered. The count has to stay at the one
            // request made above.
            testing::await(f.quiz->postAnswer(f.answer(12)));
            QCOMPARE(f.sent(QStringLiteral("quizz/answer")).size(), 1);
        }
    }

    void next_data() {
        QTest::addColumn<QList<ScriptedReply>>("questions"); // the first, then after the answer, ...
        QTest::addColumn<bool>("answerFirst");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("shown"); // the displayed question's id afterwards
        QTest::addColumn<bool>("answered");
        using testing::ok;
        using testing::questionJson;
        QTest::newRow("same kind: the page stays")
            << QList{ok(questionJson(1, 1, 1, 3)), ok(questionJson(2, 1, 2, 3))} << true
            << QString(RouteName::chooseTherRight) << 2 << false;
        QTest::newRow("other kind: the page is replaced")
            << QList{ok(questionJson(1, 1, 1, 3)), ok(questionJson(2, 0, 2, 3))} << true
            << QString(RouteName::rightAndWrong) << 2 << false;
        // When both counters are absent they are equal, just as in 3 of 3. A bare comparison of
        // place and total would end this quiz at its first question.
        QTest::newRow("two absent counters do not end the quiz")
            << QList{ok(questionJson(1, 1, -1, -1)), ok(questionJson(2, 1, -1, -1))} << true
            << QString(RouteName::chooseTherRight) << 2 << false;
        QTest::newRow("before an answer nothing happens")
            << QList{ok(questionJson(1, 1, 1, 3)), ok(questionJson(2, 0, 2, 3))} << false
            << QString(RouteName::chooseTherRight) << 1 << false;
        // The three replies serve open(), the fetch after the answer, which fails, and the fetch
        // nextPage makes because no next question is held. That last one brings question 2 of the
        // other kind, so the page changes too.
        QTest::newRow("the next question did not come: asked again")
            << QList{ok(questionJson(1, 1, 1, 3)), ScriptedReply::json(500, "{}"),
                     ok(questionJson(2, 0, 2, 3))}
            << true << QString(RouteName::rightAndWrong) << 2 << false;
        // The list ends with the failure, which then also answers the second try. Question 1 stays
        // on show as answered, so that "Next" can be pressed again.
        QTest::newRow("it does not come again either: the page stays")
            << QList{ok(questionJson(1, 1, 1, 3)), ScriptedReply::json(500, "{}")} << true
            << QString(RouteName::chooseTherRight) << 1 << true;
    }
    // Checks what nextPage does with the question fetched after the answer: show it, fetch it
    // again if it is missing, or do nothing if there was no answer.
    void next() {
        QFETCH(QList<ScriptedReply>, questions);
        QFETCH(bool, answerFirst);
        QFETCH(QString, route);
        QFETCH(int, shown);
        QFETCH(bool, answered);
        QuizFixture f;
        f.server.on(QStringLiteral("quizz"), questions);
        f.server.on(QStringLiteral("quizz/answer"), testing::graded(1, 11, 1));
        QVERIFY(f.open());
        if (answerFirst)
            testing::await(f.quiz->postAnswer(f.answer(11)));
        // The displayed question is passed, not the current one: after the answer the current one
        // may already be question 2, while the student is leaving question 1.
        testing::await(f.quiz->nextPage(f.quiz->displayedQuestion.value()));
        QTRY_COMPARE(f.route(), route);
        QCOMPARE(f.quiz->displayedQuestion.value().id, std::optional<qint64>(shown));
        QCOMPARE(f.quiz->answered.value(), answered);
        // A question shown unanswered must hold no grade, or the result of question 1 would be
        // carried over to question 2.
        if (!answered)
            QCOMPARE(f.quiz->grade.value(), std::optional<AnswerGrade>());
        // The depth tells a replaced page from a pushed one: going from question 1 to a question
        // of the other kind has to leave 3 pages, where a push would leave 4.
        QCOMPARE(engine::navigator().depth(), 3); // the home, the lecture page and one question page
        QVERIFY(!engine::isBusy());
    }

    void theLastQuestionEndsInTheScore_data() {
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<QJsonObject>("score");
        QTest::addColumn<int>("scoreStatus");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("repeat");
        QJsonObject repeatable = testing::scoreJson(66.666);
        repeatable.insert("can_repeat", 1);
        QJsonObject final = testing::scoreJson(80);
        // Here can_repeat is a bool and above it is the number 1, so both forms have to be
        // understood.
        final.insert("can_repeat", false);
        const QString score(RouteName::passQuizze);
        QTest::newRow("retake allowed by has_next") << true << testing::scoreJson(50) << 200 << score << true;
        QTest::newRow("no retake") << false << testing::scoreJson(50) << 200 << score << false;
        // has_next counts only when the score has no can_repeat. Here has_next is false and
        // can_repeat is 1, and the retake is allowed; the next row turns both round.
        QTest::newRow("the score's can_repeat wins") << false << repeatable << 200 << score << true;
        QTest::newRow("a refusing can_repeat wins too") << true << final << 200 << score << false;
        // has_next is true here, yet no retake is expected: the permission is given together with
        // a score that arrived, not by the question alone.
        QTest::newRow("the score fails: the last question stays")
            << true << testing::scoreJson(50) << 500 << QString(RouteName::chooseTherRight) << false;
    }
    // Answers question 3 of 3 and presses "Next", which has to ask for the score and not show
    // question 4, although the server has already delivered it.
    void theLastQuestionEndsInTheScore() {
        QFETCH(bool, hasNext);
        QFETCH(QJsonObject, score);
        QFETCH(int, scoreStatus);
        QFETCH(QString, route);
        QFETCH(bool, repeat);
        QuizFixture f;
        // The server still names a current question: the counters say this one was the last.
        f.server.on(QStringLiteral("quizz"), {testing::ok(testing::questionJson(3, 1, 3, 3, hasNext)),
                                              testing::ok(testing::questionJson(4, 1, 1, 3))});
        f.server.on(QStringLiteral("quizz/answer"), testing::graded(3, 12, 0));
        f.server.on(QStringLiteral("quizz_score"),
                    scoreStatus == 200 ? testing::ok(score) : ScriptedReply::json(scoreStatus, "{}"));
        QVERIFY(f.open());
        testing::await(f.quiz->postAnswer(f.answer(12)));
        testing::await(f.quiz->nextPage(f.quiz->displayedQuestion.value()));
        QTRY_COMPARE(f.route(), route);
        QCOMPARE(f.quiz->repeatAllowed.value(), repeat);
        QCOMPARE(f.sent(QStringLiteral("quizz_score")).first().queryValue(QStringLiteral("quizz_id")),
                 QStringLiteral("5"));
        if (scoreStatus == 200)
            QCOMPARE(f.quiz->quizScore.value().score, std::optional<double>(score.value("score").toDouble()));
        else
            QVERIFY(f.quiz->answered.value()); // "Next" can be pressed again
        QVERIFY(!engine::isBusy());
    }

    // A finished attempt leads to its score whatever the counters say, and a question the server
    // already holds an answer to shows that answer: "Next" goes on without a second answer.
    void aFinishedAttemptLeadsToItsScore_data() {
        QTest::addColumn<QList<ScriptedReply>>("questions"); // the first, then after each answer
        QTest::addColumn<bool>("answerFirst");
        using testing::ok;
        using testing::questionJson;
        // As the server gives a quiz whose last answer came before "I'm done": 2/2, answered wrong.
        QJsonObject held = questionJson(2, 0, 2, 2, true);
        // The stored answer names question 2, answer 12 and not correct. It gives the page all it
        // needs to show 12 in red without a grading reply.
        held.insert("student_answer",
                    QJsonObject{{"quizz_question_id", 2}, {"quizz_answer_id", 12}, {"correct", 0}});
        // The single reply is already answered, so this row posts nothing, and "Next" has to work
        // straight after open(). has_next is true here and still must not lead to another
        // question.
        QTest::newRow("reopened after its last answer") << QList{ok(held)} << false;
        // The server stays on the answered question, its counters short of the total or absent.
        QJsonObject short1 = questionJson(2, 1, 1, 3);
        short1.insert("student_answer", held.value("student_answer"));
        // After the answer the server sends question 2 again, now with the student's answer in it.
        // That has to end the attempt, since the counters say 1 of 3 and would ask for more.
        QTest::newRow("counters short of the total")
            << QList{ok(questionJson(2, 1, 1, 3)), ok(short1)} << true;
        QJsonObject absent = questionJson(2, 0, -1, -1);
        absent.insert("student_answer", held.value("student_answer"));
        QTest::newRow("absent counters") << QList{ok(questionJson(2, 0, -1, -1)), ok(absent)} << true;
    }
    void aFinishedAttemptLeadsToItsScore() {
        QFETCH(QList<ScriptedReply>, questions);
        QFETCH(bool, answerFirst);
        QuizFixture f;
        f.server.on(QStringLiteral("quizz"), questions);
        f.server.on(QStringLiteral("quizz/answer"), testing::graded(2, 12, 0));
        // can_repeat is set so that the retake is expected in each row, whatever has_next says.
        QJsonObject score = testing::scoreJson(50);
        score.insert("can_repeat", 1);
        f.server.on(QStringLiteral("quizz_score"), testing::ok(score));
        QVERIFY(f.open());
        if (answerFirst)
            testing::await(f.quiz->postAnswer(f.answer(12)));
        // Shown answered: the student's wrong answer red, the right one green.
        QVERIFY(f.quiz->answered.value());
        // In the reopened row these looks come from the stored answer alone, in the other two from
        // an answer posted just now; the result has to be the same.
        QCOMPARE(f.quiz->lookOf(f.answer(11)), AnswerLook::Right);
        QCOMPARE(f.quiz->lookOf(f.answer(12)), AnswerLook::Wrong);
        testing::await(f.quiz->nextPage(f.quiz->displayedQuestion.value()));
        QTRY_COMPARE(f.route(), QString(RouteName::passQuizze));
        QVERIFY(f.quiz->repeatAllowed.value());
        QCOMPARE(f.sent(QStringLiteral("quizz/answer")).size(), answerFirst ? 1 : 0);
        QCOMPARE(f.sent(QStringLiteral("quizz_score")).size(), 1);
        QVERIFY(!engine::isBusy());
    }

    void reviewAndRetake_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("depth");
        // The reply to a review wraps the question in an object beside the list of the score's
        // questions, unlike the quizz reply, which is the question itself.
        QJsonObject review{{"question", testing::questionJson(2, 0, 2, 2)},
                           {"questions", testing::scoreJson(50).value("questions")}};
        // The score page is at depth 3. A review takes its place and keeps that depth, while a
        // retake is put on top and makes it 4.
        QTest::newRow("review of a right-or-wrong question")
            << "review" << testing::ok(review) << QString(RouteName::rightAndWrongReview) << 3;
        QTest::newRow("review refused: the score stays")
            << "review" << testing::refused() << QString(RouteName::passQuizze) << 3;
        QTest::newRow("review lost: the score stays")
            << "review" << ScriptedReply::json(500, "{}") << QString(RouteName::passQuizze) << 3;
        QTest::newRow("retake: a question page over the score")
            << "retake" << testing::ok(testing::questionJson(1, 0, 1, 2)) << QString(RouteName::rightAndWrong)
            << 4;
        QTest::newRow("retake refused: the score stays")
            << "retake" << testing::refused() << QString(RouteName::passQuizze) << 3;
    }
    void reviewAndRetake() {
        QFETCH(QString, step);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, route);
        QFETCH(int, depth);
        QuizFixture f;
        // The first two replies serve open() and the fetch after the answer; being 2 of 2, they
        // lead to the score. The row's own reply comes third, for the retake, and is also set for
        // show_question, so one column serves both steps.
        f.server.on(QStringLiteral("quizz"), {testing::ok(testing::questionJson(2, 1, 2, 2, true)),
                                              testing::ok(testing::questionJson(2, 1, 2, 2, true)), reply});
        f.server.on(QStringLiteral("quizz/answer"), testing::graded(2, 11, 1));
        f.server.on(QStringLiteral("quizz_score"), testing::ok(testing::scoreJson(50)));
        f.server.on(QStringLiteral("show_question"), reply);
        QVERIFY(f.open());
        testing::await(f.quiz->postAnswer(f.answer(11)));
        testing::await(f.quiz->nextPage(f.quiz->displayedQuestion.value()));
        QTRY_COMPARE(f.route(), QString(RouteName::passQuizze));
        // Makes sure the retake is on offer before the step, so that its absence after a new
        // attempt shows a real reset.
        QVERIFY(f.quiz->repeatAllowed.value());
        if (step == u"review") {
            testing::await(f.quiz->showQuestion(2));
            QCOMPARE(
                f.sent(QStringLiteral("show_question")).first().queryValue(QStringLiteral("question_id")),
                QStringLiteral("2"));
        } else {
            testing::await(f.quiz->retake());
        }
        QTRY_COMPARE(f.route(), route);
        QCOMPARE(engine::navigator().depth(), depth);
        // Only the successful retake ends on this route; the review of the same kind of question
        // has a route of its own.
        if (route == RouteName::rightAndWrong) {
            // A new attempt: nothing answered, no retake offered until it ends.
            QVERIFY(!f.quiz->answered.value());
            QVERIFY(!f.quiz->repeatAllowed.value());
            QCOMPARE(f.quiz->displayedQuestion.value().id, std::optional<qint64>(1));
        }
    }

    void imDoneReturnsToThePageThatOpenedTheQuiz_data() {
        QTest::addColumn<bool>("retaken");
        QTest::addColumn<QList<ScriptedReply>>("lecture"); // empty: the lecture comes
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("asked");     // times the lecture is asked for
        QTest::addColumn<QString>("snack"); // empty: none
        QTest::newRow("from the question") << false << QList<ScriptedReply>{} << true << 1 << QString();
        QTest::newRow("from a retake over the score")
            << true << QList<ScriptedReply>{} << true << 1 << QString();
        QTest::newRow("the lecture does not load: the quiz stays")
            << false << QList{ScriptedReply::json(500, "{}")} << false << 1 << QString();
        // The 0 does not mean that no request is made: it tells the test to accept any number from
        // one up, as a dropped connection fixes no exact count.
        QTest::newRow("no connection: the quiz stays and says why")
            << false << QList{ScriptedReply::dropped()} << false << 0 << noInternetMessage;
    }
    void imDoneReturnsToThePageThatOpenedTheQuiz() {
        QFETCH(bool, retaken);
        QFETCH(QList<ScriptedReply>, lecture);
        QFETCH(bool, back);
        QFETCH(int, asked);
        QFETCH(QString, snack);
        QuizFixture f;
        // One reply serves all the quizz requests of a row: open(), the fetch after the answer and
        // the retake.
        f.server.on(QStringLiteral("quizz"), testing::ok(testing::questionJson(2, 1, 2, 2, true)));
        f.server.on(QStringLiteral("quizz/answer"), testing::graded(2, 11, 1));
        f.server.on(QStringLiteral("quizz_score"), testing::ok(testing::scoreJson(50)));
        // The table marks the normal case with an empty list, and the lecture's reply is filled in
        // here, before it is registered.
        if (lecture.isEmpty())
            lecture = {ScriptedReply::json(200, testing::courseEnvelope(testing::lectureData(31, 101, 7)))};
        f.server.on(QStringLiteral("lecture/31"), lecture);
        QVERIFY(f.open());
        // Builds the deepest stack: home, lecture, score and the retake's question on top. Leaving
        // from there has to remove two pages, not one.
        if (retaken) {
            testing::await(f.quiz->postAnswer(f.answer(11)));
            testing::await(f.quiz->nextPage(f.quiz->displayedQuestion.value()));
            QTRY_COMPARE(f.route(), QString(RouteName::passQuizze));
            testing::await(f.quiz->retake());
            QTRY_COMPARE(engine::navigator().depth(), 4);
        }
        const QString before = f.route();
        // Cleared so that the later check proves finish() sets it to 31, which is expected even
        // when the lecture does not load.
        currentLectureId = 0;
        // Held without awaiting, so that the busy flag can be read while the lecture is still
        // being fetched. finish() therefore has to raise the flag before it first waits.
        auto finishing = f.quiz->finish();
        // No other tap ("Next", a review) goes out while the quiz is being left.
        QVERIFY(engine::isBusy());
        testing::await(std::move(finishing));
        QVERIFY(!engine::isBusy());
        QCOMPARE(currentLectureId, 31);
        if (asked)
            QCOMPARE(f.sent(QStringLiteral("lecture/31")).size(), asked);
        else
            QVERIFY(!f.sent(QStringLiteral("lecture/31")).isEmpty());
        checkSnack(snack);
        QTRY_COMPARE(f.route(), back ? QString(RouteName::lectureDetails) : before);
        // Depth 2 is the home and the lecture. After a retake this means going from 4 to 2, so
        // neither the score nor the question page is left underneath; a failed return keeps the
        // depth it had.
        QCOMPARE(engine::navigator().depth(), back ? 2 : (retaken ? 4 : 3));
    }
};

// The test class is declared in this .cpp file, so the moc output has to be included after it.
// Without that include the class has no meta-object code and the program does not link.
QTEST_MAIN(TestQuizProtocol)
#include "tst_quiz_protocol.moc"
