// The sandbox's quizzes: a student's attempts (grading, score, review, retakes) and the teacher's
// quiz editor, with every reply read by the client's own readers.
#include "sandbox_client.h"

#include "models/json_value.h"
#include "models/lecture_details.h"
#include "models/question.h"
#include "models/read_rules.h"
#include "models/score_quizze.h"
#include "models/show_question.h"
#include "models/teacherModels/lecture_details_teacher.h"
#include "models/teacherModels/quizz_details.h"

#include <QBuffer>
#include <QImage>

using models::JsonValue;
using testing::SandboxClient;

namespace {

// Seeded on "Derivatives from first principles" (lecture 413): 962 mixes right-or-wrong and
// multiple-choice questions with equations, 963 has pictures, 961 Noura has finished once.
constexpr int lecture = 413;
// Must have no quizzes in the seed: teacherWritesQuiz() expects the lecture to list its own quiz
// alone, and nothing once that is deleted.
constexpr int freeLecture = 408; // the teacher writes his new quizzes here

// Runs the client's reader for one kind of reply over the data member and returns what it
// complained about, or an empty string when it read everything. A name that is not listed ends in
// the last branch, the teacher's quiz, so a misspelt reader in a row would be tried as that.
QString readError(const sandbox::Reply& reply, const QString& reader) {
    const std::optional<JsonValue> body = JsonValue::parse(reply.body);
    const JsonValue* data = body ? body->member(u"data") : nullptr;
    if (!data)
        return QStringLiteral("no data");
    // The readers report a bad reply by throwing. The model itself is not needed, hence the casts
    // to void.
    try {
        if (reader == u"lecture")
            (void)models::lecture_details::LectureDetailsModel::fromJson(*data);
        else if (reader == u"question")
            (void)models::question::Question::fromJson(*data);
        else if (reader == u"score")
            (void)models::ScoreQuizze::fromJson(*data);
        else if (reader == u"review")
            (void)models::ShowQuestion::fromJson(*data);
        else if (reader == u"teacher lecture")
            (void)models::lecture_details_teacher::LectureDetailsTeacher::fromJson(*data);
        else
            (void)models::quizz_details::QuizzDetails::fromJson(*data);
    } catch (const models::ReadError& e) {
        return e.message();
    }
    return {};
}

// Returned as const so that a subscript on the result uses the reading operator, which gives an
// undefined value for a missing key; the other one would insert the key. A reply without data
// gives an empty object.
const QJsonObject dataOf(const sandbox::Reply& reply) {
    return reply.json()["data"].toObject();
}

// The arguments run from quiz to answer, but the question comes first in the query:
// answerPath(962, 7101, 8101) gives quizz/answer?question_id=7101&quizz_id=962&answer_id=8101.
QString answerPath(int quiz, int question, int answer) {
    return QStringLiteral("quizz/answer?question_id=%1&quizz_id=%2&answer_id=%3")
        .arg(question)
        .arg(quiz)
        .arg(answer);
}

// The quiz row of a lecture page as the student sees it; empty when the lecture lists no such quiz.
QJsonObject quizRow(SandboxClient& client, int lectureId, int quiz) {
    // toArray() returns the array by value, and the loop keeps that copy alive, so the reply it
    // came from may be gone while the rows are read.
    for (const QJsonValue& row :
         dataOf(client.get(QStringLiteral("lecture/%1").arg(lectureId)))["quizzes"].toArray())
        if (row["id"].toInt() == quiz)
            return row.toObject();
    return {};
}

// A real picture that an image reader can decode. Repeated calls give the same bytes, which
// teacherWritesQuiz() relies on when it compares the stored file with a fresh call.
QByteArray png() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A multipart form as the client's upload sends it: text fields in the body, files beside it.
sandbox::Reply postForm(SandboxClient& client, const QString& path, const QJsonObject& fields,
                        const QList<sandbox::FormPart>& files = {}) {
    // The request is put together by hand and given to the sandbox directly, because it has to
    // carry files next to its fields. The locale and the token are taken from the client at the
    // time of the call, so changing them between two calls works here as well.
    sandbox::Request r;
    r.method = "POST";
    r.path = path;
    r.headers.insert("locale", client.locale);
    r.headers.insert("authorization", "Bearer " + client.token.toUtf8());
    r.body = fields;
    r.files = files;
    return client.api->handle(r);
}

// The type says PNG whatever the data holds, which lets pictureMustBeAnImage() send something else
// under it.
sandbox::FormPart imagePart(const QByteArray& data, const QString& fileName = QStringLiteral("image.png")) {
    return sandbox::FormPart{QStringLiteral("image"), fileName, "image/png", data};
}

// Lays out the answers as flat form fields. Each inner list holds the English text, the Arabic
// text, the equation and the id, in this order, and may stop early: {"a"} as second answer gives
// answer[1][name_en] = "a" and empty strings for the other three. The first answer in the list is
// marked as the right one, so callers choose the right answer by its position.
QJsonObject multiForm(const QJsonObject& head, const QList<QStringList>& answers) {
    QJsonObject form = head;
    for (qsizetype k = 0; k < answers.size(); ++k) {
        const QString at = QStringLiteral("answer[%1]").arg(k);
        form[at + "[name_en]"] = answers[k].value(0);
        form[at + "[name_ar]"] = answers[k].value(1);
        form[at + "[equation]"] = answers[k].value(2);
        // Empty for an answer that does not exist yet; an update uses the id to find the stored
        // answer it changes.
        form[at + "[id]"] = answers[k].value(3);
        form[at + "[is_correct]"] = k == 0 ? "1" : "0";
    }
    return form;
}

// Finds a question by id in the teacher's view of a quiz. An unknown id gives an empty object,
// whose members then read as 0, false or empty and fail the comparison that follows.
QJsonObject teacherQuestion(const QJsonObject& quiz, int id) {
    for (const QJsonValue& q : quiz["questions"].toArray())
        if (q["id"].toInt() == id)
            return q.toObject();
    return {};
}

} // namespace

// The student's tests walk through an attempt in the order the sandbox asks for: a GET of the quiz
// opens it and shows the current question, a POST of an answer grades it and moves on, and the
// score ends the attempt, after which reviews are possible and a retake may begin. The teacher's
// tests create, change, order, publish and delete through the editor's routes and reload the quiz
// after each step. The refusal tables send one bad request each and compare the exact message.
class SandboxQuiz : public QObject {
    Q_OBJECT

private slots:
    void repliesReadWithClientReaders_data() {
        QTest::addColumn<bool>("teacher");
        QTest::addColumn<QString>("path");
        // Has to be one of the names that readError() knows.
        QTest::addColumn<QString>("reader");
        QTest::newRow("lecture quiz rows") << false << "lecture/413"
                                           << "lecture";
        QTest::newRow("first question") << false << "quizz?quizz_id=962"
                                        << "question";
        QTest::newRow("question with a picture") << false << "quizz?quizz_id=963"
                                                 << "question";
        // Quiz 961 is used because its attempt is finished in the seed, so a score and the review
        // in the next row exist without answering anything first.
        QTest::newRow("score") << false << "quizz_score?quizz_id=961"
                               << "score";
        QTest::newRow("review") << false << "show_question?question_id=7122"
                                << "review";
        QTest::newRow("teacher lecture") << true << "teacher/class/details?class_id=413"
                                         << "teacher lecture";
        QTest::newRow("teacher quiz") << true << "teacher/courses/quizz?quizz_id=963"
                                      << "teacher quiz";
    }
    void repliesReadWithClientReaders() {
        QFETCH(bool, teacher);
        QFETCH(QString, path);
        QFETCH(QString, reader);
        // Both languages are read, since the texts in a reply depend on the locale. A new client
        // is made for each, so the quiz opened in the first round is not carried into the second.
        for (const QByteArray locale : {"en", "ar"}) {
            SandboxClient client;
            client.locale = locale;
            client.signIn(teacher ? testing::teacherPhone : testing::studentPhone,
                          teacher ? "teacher123" : "student123");
            const sandbox::Reply reply = client.get(path);
            // A refusal is caught here, with the body printed, before a reader could complain
            // about missing members instead.
            QVERIFY2(reply.json()["success"].toBool(), qPrintable(reply.body));
            QCOMPARE(readError(reply, reader), QString());
        }
    }

    // A whole attempt with one retake: grading, what each reply reveals, the score, the review and
    // the lecture row, then the retake and its refusal once both attempts are used.
    void studentAttemptAndRetake() {
        SandboxClient client;
        client.signIn(testing::studentPhone, "student123");
        QCOMPARE(quizRow(client, lecture, 962)["answered_questions"].toInt(), 0);

        // One question of an attempt: what is expected on opening it, which answer is sent, and
        // whether that answer is right. `current` counts from 1.
        struct Step {
            int question, answer, current;
            bool right, hasNext;
        };
        // Right, wrong, right, wrong: half the marks. The last question offers the retake.
        const QList<Step> first{{7101, 8101, 1, true, true},
                                {7102, 8104, 2, false, true},
                                {7103, 8106, 3, true, true},
                                {7104, 8110, 4, false, true}};
        // The same request is repeated for each question; it is the answer posted in between that
        // moves the quiz on.
        for (const Step& s : first) {
            const QJsonObject q = dataOf(client.get("quizz?quizz_id=962"));
            QCOMPARE(q["id"].toInt(), s.question);
            QCOMPARE(q["current_question"].toInt(), s.current);
            QCOMPARE(q["total_question"].toInt(), 4);
            QCOMPARE(q["has_next"].toBool(), s.hasNext);
            const sandbox::Reply answered = client.post(answerPath(962, s.question, s.answer), {});
            QVERIFY2(answered.json()["success"].toBool(), qPrintable(answered.body));
            const QJsonObject graded = dataOf(answered);
            QCOMPARE(graded["student_answer"]["quizz_question_id"].toInt(), s.question);
            QCOMPARE(graded["student_answer"]["quizz_answer_id"].toInt(), s.answer);
            QCOMPARE(graded["student_answer"]["correct"].toInt(), s.right ? 1 : 0);
            // The reply names the right answer, whichever was chosen.
            int rightOnes = 0;
            for (const QJsonValue& a : graded["answers"].toArray())
                rightOnes += a["correct"].toInt();
            QCOMPARE(rightOnes, 1);
        }
        // Until the score is seen the quiz stays on its last question, now answered.
        const QJsonObject last = dataOf(client.get("quizz?quizz_id=962"));
        QCOMPARE(last["id"].toInt(), 7104);
        QCOMPARE(last["student_answer"]["quizz_answer_id"].toInt(), 8110);

        // Two of four questions are right, so the score is 50. Asking for it also closes the
        // attempt: the next GET of the quiz begins the retake.
        const QJsonObject score = dataOf(client.get("quizz_score?quizz_id=962"));
        QCOMPARE(score["score"].toDouble(), 50.0);
        QCOMPARE(score["can_repeat"].toInt(), 1);
        // Coins are won by the first attempt. The retake below reaches 100 and still reports 0.
        QCOMPARE(score["coins"].toInt(), 2);
        QList<int> marks;
        for (const QJsonValue& q : score["questions"].toArray())
            marks.append(q["correct"].toInt());
        // The inner parentheses are needed because the macro would otherwise split its arguments
        // at the commas between the braces.
        QCOMPARE(marks, (QList<int>{1, 0, 1, 0}));

        const QJsonObject review = dataOf(client.get("show_question?question_id=7102"));
        // The review shows both sides of a wrong answer: 8104 was chosen, and 8103 is marked as
        // the right one.
        QCOMPARE(review["question"]["student_answer"]["quizz_answer_id"].toInt(), 8104);
        QCOMPARE(review["question"]["student_answer"]["correct"].toInt(), 0);
        QList<int> rightAnswers;
        for (const QJsonValue& a : review["question"]["answers"].toArray())
            if (a["correct"].toInt() == 1)
                rightAnswers.append(a["id"].toInt());
        QCOMPARE(rightAnswers, QList<int>{8103});
        // Next to the one question asked for, the review lists the whole quiz, so the student can
        // move between its questions.
        QCOMPARE(review["questions"].toArray().size(), 4);

        const QJsonObject row = quizRow(client, lecture, 962);
        // The lecture page reads the finished attempt as well: all four answered, and the same
        // mark as the score.
        QCOMPARE(row["answered_questions"].toInt(), 4);
        QCOMPARE(row["mark"].toDouble(), 50.0);

        // The retake starts over; its last question no longer offers another one.
        const QList<Step> second{{7101, 8101, 1, true, true},
                                 {7102, 8103, 2, true, true},
                                 {7103, 8106, 3, true, true},
                                 {7104, 8111, 4, true, false}};
        // This time 7102 is answered with 8103 and 7104 with 8111, so all four are right and the
        // score rises from 50 to 100.
        for (const Step& s : second) {
            const QJsonObject q = dataOf(client.get("quizz?quizz_id=962"));
            QCOMPARE(q["id"].toInt(), s.question);
            QCOMPARE(q["has_next"].toBool(), s.hasNext);
            QVERIFY(client.post(answerPath(962, s.question, s.answer), {}).json()["success"].toBool());
        }
        const QJsonObject again = dataOf(client.get("quizz_score?quizz_id=962"));
        QCOMPARE(again["score"].toDouble(), 100.0);
        QCOMPARE(again["can_repeat"].toInt(), 0);
        QCOMPARE(again["coins"].toInt(), 0);
        // The review follows the latest attempt: this question was wrong in the first one and is
        // right in the second.
        QCOMPARE(dataOf(client.get("show_question?question_id=7104"))["question"]["student_answer"]["correct"]
                     .toInt(),
                 1);

        // With two attempts used and no retake left, opening the quiz is refused instead of
        // showing the last result.
        const sandbox::Reply third = client.get("quizz?quizz_id=962");
        QVERIFY(!third.json()["success"].toBool());
        QCOMPARE(third.json()["message"].toString(),
                 QStringLiteral("You have used all the attempts of this quiz."));
    }

    // Question replies never say which answer is right before the student has answered it.
    void rightAnswerHiddenUntilAnswered_data() {
        QTest::addColumn<int>("quiz");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("firstText");
        QTest::newRow("equations, English")
            << 962 << QByteArray("en") << "The derivative of a constant is <b>zero</b>.";
        QTest::newRow("equations, Arabic") << 962 << QByteArray("ar") << "مشتقة الثابت تساوي <b>صفراً</b>.";
        QTest::newRow("pictures") << 963 << QByteArray("en")
                                  << "The picture shows a parabola. Where is its slope zero?";
    }
    void rightAnswerHiddenUntilAnswered() {
        QFETCH(int, quiz);
        QFETCH(QByteArray, locale);
        QFETCH(QString, firstText);
        SandboxClient client;
        client.locale = locale;
        client.signIn(testing::studentPhone, "student123");
        // Starts at 1 so that the loop runs once; the first reply then sets the real number. The
        // check after the loop makes sure that the number did grow and more than one question was
        // seen.
        int total = 1;
        for (int step = 0; step < total; ++step) {
            const sandbox::Reply reply = client.get(QStringLiteral("quizz?quizz_id=%1").arg(quiz));
            const QJsonObject q = dataOf(reply);
            if (step == 0)
                QCOMPARE(q["question"].toString(), firstText);
            total = q["total_question"].toInt();
            QCOMPARE(q["current_question"].toInt(), step + 1);
            // Searches the raw bytes and not one member, so the key is found however deep in the
            // reply it might be. The quotes keep the word from matching inside a text.
            QVERIFY2(!reply.body.contains("\"correct\""), reply.body.constData());
            // True for JSON null only. A missing member would read as undefined and fail, so the
            // key must be sent even before there is an answer.
            QVERIFY(q["student_answer"].isNull());
            QVERIFY(q["answers"].toArray().size() >= 2);
            // The first answer is taken without caring whether it is right; all that matters here
            // is that the quiz moves on to its next question.
            QVERIFY(client.post(answerPath(quiz, q["id"].toInt(), q["answers"][0]["id"].toInt()), {})
                        .json()["success"]
                        .toBool());
        }
        QVERIFY(total > 1);
        // Once answered, the last question comes back with the answer and which one was right.
        const QJsonObject last = dataOf(client.get(QStringLiteral("quizz?quizz_id=%1").arg(quiz)));
        QVERIFY(last["student_answer"].isObject());
        QVERIFY(last["answers"][0]["correct"].isDouble());
    }

    // Checks a finished attempt that comes from the seed and not from answers given in the test.
    void seededFinishedQuiz() {
        SandboxClient client;
        client.signIn(testing::studentPhone, "student123");
        const QJsonObject row = quizRow(client, lecture, 961);
        QCOMPARE(row["answered_questions"].toInt(), 3);
        QCOMPARE(row["total_questions"].toInt(), 3);
        // Two right answers out of three give 200 / 3, about 66.67. The fraction has no exact
        // binary form, so it is compared with a small tolerance.
        QVERIFY(qAbs(row["mark"].toDouble() - 200.0 / 3) < 1e-9);
        const QJsonObject review = dataOf(client.get("show_question?question_id=7122"));
        // A 0 marks a right-or-wrong question. Its answers carry the fixed texts of the sandbox,
        // with "Right" in first place.
        QCOMPARE(review["question"]["multi"].toInt(), 0);
        QCOMPARE(review["question"]["student_answer"]["quizz_answer_id"].toInt(), 8134);
        QCOMPARE(review["question"]["answers"][0]["answer"].toString(), QStringLiteral("Right"));
        QCOMPARE(review["question"]["answers"][0]["correct"].toInt(), 1);
        // One retake is left, so opening it starts the second attempt.
        const QJsonObject reopened = dataOf(client.get("quizz?quizz_id=961"));
        QCOMPARE(reopened["current_question"].toInt(), 1);
        // Null and a missing member are both fine here; what must not come back is the answer of
        // the first attempt.
        QVERIFY(!reopened["student_answer"].isObject());
    }

    void studentRefusals_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("before"); // "GET path" or "POST path", answers not checked
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("message");
        // Opening the quiz is what starts an attempt, so rows that test a later step have it among
        // their preparations.
        const QString open = QStringLiteral("GET quizz?quizz_id=962");
        // The first answer is 8102 and the second try is 8101: a different choice does not replace
        // the one already graded.
        QTest::newRow("answer twice")
            << testing::studentPhone << QStringList{open, "POST " + answerPath(962, 7101, 8102)}
            << "POST " + answerPath(962, 7101, 8101) << "You have already answered this question.";
        // This student has not bought the lecture. The next row shows that answering is refused
        // for the same reason, and not because the quiz was never opened.
        QTest::newRow("quiz not bought")
            << "55523456" << QStringList{} << open << "Buy this lecture to take its quiz.";
        QTest::newRow("answer of a quiz not bought")
            << "55523456" << QStringList{} << "POST " + answerPath(962, 7101, 8101)
            << "Buy this lecture to take its quiz.";
        QTest::newRow("unknown quiz") << testing::studentPhone << QStringList{} << "GET quizz?quizz_id=424242"
                                      << "This quiz was not found.";
        // The question exists, but in another quiz than the one named in the request.
        QTest::newRow("question of another quiz")
            << testing::studentPhone << QStringList{open} << "POST " + answerPath(962, 7111, 8121)
            << "This question is not in the quiz.";
        // Answer 8103 belongs to question 7102, so quiz and question fit together and just the
        // answer does not.
        QTest::newRow("answer of another question")
            << testing::studentPhone << QStringList{open} << "POST " + answerPath(962, 7101, 8103)
            << "This answer is not one of the question's.";
        QTest::newRow("answer before opening")
            << testing::studentPhone << QStringList{} << "POST " + answerPath(962, 7101, 8101)
            << "Open the quiz from its lecture first.";
        // The quiz is open with none of its questions answered, so there is no score yet.
        QTest::newRow("score before the end")
            << testing::studentPhone << QStringList{open} << "GET quizz_score?quizz_id=962"
            << "Finish the quiz to see its score.";
        QTest::newRow("review before the end")
            << testing::studentPhone << QStringList{open} << "GET show_question?question_id=7101"
            << "Finish the quiz to review its answers.";
        QTest::newRow("unknown question's review")
            << testing::studentPhone << QStringList{} << "GET show_question?question_id=424242"
            << "This quiz was not found.";
    }
    void studentRefusals() {
        QFETCH(QString, phone);
        QFETCH(QStringList, before);
        QFETCH(QString, request);
        QFETCH(QString, message);
        SandboxClient client;
        // The rows use two students, and each has a password of their own. A third phone in the
        // table would need its password added here.
        client.signIn(phone, phone == testing::studentPhone ? "student123" : "student456");
        // Takes a line such as "GET quizz?quizz_id=962" apart: section() returns everything after
        // the first space, and the word before it picks the method. Posts have an empty body
        // because their values are in the query.
        const auto send = [&](const QString& line) {
            const QString path = line.section(u' ', 1);
            return line.startsWith(u"POST") ? client.post(path, {}) : client.get(path);
        };
        // The replies of the preparations are dropped. If one of them fails, the last request
        // meets a different state, which shows up as another message.
        for (const QString& line : std::as_const(before))
            send(line);
        const sandbox::Reply reply = send(request);
        QCOMPARE(reply.json()["success"].toBool(), false);
        QCOMPARE(reply.json()["message"].toString(), message);
    }

    // A guest is turned away with the HTTP status 401, where the signed-in students of the table
    // above are checked by the success flag and the message.
    void guestIsSentToSignIn() {
        SandboxClient client;
        client.becomeGuest();
        QCOMPARE(client.get("quizz?quizz_id=962").status, 401);
    }

    // The teacher writes a quiz on a lecture without one: questions with a picture and equations,
    // their answers, the order, publishing (only then do students see it), renaming and deleting.
    void teacherWritesQuiz() {
        // Declared before the client, so the folder is removed only after the sandbox that writes
        // into it is gone.
        QTemporaryDir uploads;
        SandboxClient teacher; // one sandbox; the student speaks to it with his own token
        teacher.api->state().uploadFolder = uploads.path();
        // Both sign in on the same client; the student goes first so that his token can be saved
        // before the teacher's replaces it.
        teacher.signIn(testing::studentPhone, "student123");
        const QString studentToken = teacher.token;
        teacher.signIn(testing::teacherPhone, "teacher123");
        // Lends the client the student's token for a single call and then puts back the token that
        // was there before. The result is returned by value, so the call must return something.
        const auto asStudent = [&](const auto& call) {
            const QString own = teacher.token;
            teacher.token = studentToken;
            const auto result = call(teacher);
            teacher.token = own;
            return result;
        };

        const sandbox::Reply created = teacher.post(
            "teacher/courses/quizz/create",
            {{"class_id", freeLecture}, {"name_en", ""}, {"name_ar", "اختبار"}, {"can_repeat", "2"}});
        QVERIFY2(created.json()["success"].toBool(), qPrintable(created.body));
        const int quiz = dataOf(created)["id"].toInt();
        QCOMPARE(dataOf(created)["name"].toString(),
                 QStringLiteral("اختبار")); // the one name given serves both

        // The three answers cover the allowed forms: text with an equation, an equation alone, and
        // text alone. The first is the right one, as multiForm() marks it.
        const sandbox::Reply multi =
            postForm(teacher, "teacher/courses/quizz/question/create",
                     multiForm({{"quizz_id", QString::number(quiz)},
                                {"name_en", "Solve $$x^2=4$$"},
                                {"name_ar", "حل $$x^2=4$$"},
                                {"multi", "1"},
                                {"equation", "x^2=4"}},
                               {{"2", "2", "x=2"}, {"", "", "\\frac{1}{2}"}, {"4", "4", ""}}),
                     {imagePart(png())});
        QVERIFY2(multi.json()["success"].toBool(), qPrintable(multi.body));
        const int multiId = dataOf(multi)["id"].toInt();
        // No answers are sent for a right-or-wrong question. The sandbox makes both itself, and
        // "correct" says which of them is the right one. The empty image field means no picture,
        // as has_media shows below.
        const sandbox::Reply right = postForm(teacher, "teacher/courses/quizz/question/create",
                                              {{"image", ""},
                                               {"quizz_id", QString::number(quiz)},
                                               {"name_en", "A limit can exist where f is undefined."},
                                               {"name_ar", ""},
                                               {"multi", "0"},
                                               {"correct", "right"},
                                               {"equation", ""}});
        QVERIFY2(right.json()["success"].toBool(), qPrintable(right.body));
        const int rightId = dataOf(right)["id"].toInt();

        // Not published yet: the lecture's students do not see it.
        QVERIFY(asStudent([&](SandboxClient& s) { return quizRow(s, freeLecture, quiz); }).isEmpty());

        // The reply is a copy of the quiz at this moment, so it is loaded again after each change.
        QJsonObject loaded =
            dataOf(teacher.get(QStringLiteral("teacher/courses/quizz?quizz_id=%1").arg(quiz)));
        // Sent as the text "2" and kept as a number.
        QCOMPARE(loaded["can_repeat"].toInt(), 2);
        QCOMPARE(testing::ids(loaded["questions"].toArray()), (QList<int>{multiId, rightId}));
        QJsonObject m = teacherQuestion(loaded, multiId);
        QCOMPARE(m["has_media"].toBool(), true);
        const QString pictureUrl = m["media"][0]["url"].toString();
        // The last segment of the link is the name under which the sandbox keeps the file, so the
        // file can be fetched from the state without a web server.
        const std::optional<sandbox::ServedFile> served =
            teacher.api->state().upload(pictureUrl.section(u'/', -1));
        QVERIFY(served);
        // The stored bytes must be those that were sent, with no new encoding in between.
        QCOMPARE(served->body, png());
        QCOMPARE(m["answers"][1]["equation"].toString(), QStringLiteral("\\frac{1}{2}"));
        QCOMPARE(m["answers"][0]["correct"].toInt(), 1);
        const QJsonObject r = teacherQuestion(loaded, rightId);
        QCOMPARE(r["answers"][0]["answer"].toString(), QStringLiteral("Right"));
        QCOMPARE(r["answers"][0]["correct"].toInt(), 1);
        QCOMPARE(r["has_media"].toBool(), false);

        // The update makes the third answer the right one, renames the first, adds one and keeps
        // the picture (an empty "image").
        const QString firstId = QString::number(m["answers"][0]["id"].toInt());
        // The ids are named after the order in which the answers were created. The update sends
        // them in another order.
        const QString secondId = QString::number(m["answers"][1]["id"].toInt());
        const QString thirdId = QString::number(m["answers"][2]["id"].toInt());
        const sandbox::Reply updated = postForm(teacher, "teacher/courses/quizz/question/update",
                                                multiForm({{"image", ""},
                                                           {"quizz_question_id", QString::number(multiId)},
                                                           {"name_en", "Solve $$x^2=16$$"},
                                                           {"name_ar", "حل $$x^2=16$$"},
                                                           {"equation", "x^2=16"}},
                                                          {{"4", "4", "", thirdId},
                                                           {"two", "اثنان", "x=2", firstId},
                                                           {"", "", "\\frac{1}{2}", secondId},
                                                           {"-4", "-4", "", ""}}));
        QVERIFY2(updated.json()["success"].toBool(), qPrintable(updated.body));
        loaded = dataOf(teacher.get(QStringLiteral("teacher/courses/quizz?quizz_id=%1").arg(quiz)));
        m = teacherQuestion(loaded, multiId);
        QCOMPARE(m["question"].toString(), QStringLiteral("Solve $$x^2=16$$"));
        // An empty image field leaves the stored picture alone, down to its link.
        QCOMPARE(m["media"][0]["url"].toString(), pictureUrl);
        // Three answers with known ids are changed and the one without an id is added: 3 + 1 = 4.
        // Had the ids been ignored, the old answers would not be found again below.
        QCOMPARE(m["answers"].toArray().size(), 4);
        QList<int> correctIds;
        for (const QJsonValue& a : m["answers"].toArray())
            if (a["correct"].toInt() == 1)
                correctIds.append(a["id"].toInt());
        QCOMPARE(correctIds, QList<int>{thirdId.toInt()});
        // This answer was sent as the second one but is still first in the quiz: an update matches
        // answers by id and does not reorder them.
        QCOMPARE(m["answers"][0]["answer"].toString(), QStringLiteral("two"));

        // A new picture replaces the stored one.
        QVERIFY(postForm(teacher, "teacher/courses/quizz/question/update",
                         {{"quizz_question_id", QString::number(rightId)},
                          {"name_en", "A limit can exist where f is undefined."},
                          {"name_ar", "قد توجد النهاية حيث لا تعرف f."},
                          {"correct", "wrong"},
                          {"equation", "\\lim_{x\\to 0}\\frac{x^2}{x}"}},
                         {imagePart(png(), "graph.final.PNG")})
                    .json()["success"]
                    .toBool());
        loaded = dataOf(teacher.get(QStringLiteral("teacher/courses/quizz?quizz_id=%1").arg(quiz)));
        // The file was named "graph.final.PNG", so a second dot and an extension in capitals are
        // accepted.
        QCOMPARE(teacherQuestion(loaded, rightId)["has_media"].toBool(), true);
        // With "correct" set to "wrong" the mark moves from the first fixed answer to the second.
        QCOMPARE(teacherQuestion(loaded, rightId)["answers"][1]["correct"].toInt(), 1);

        // The new order is sent as the ids of the quiz's questions, one field for each place. The
        // refusal table shows that ids from two quizzes or a repeated id are not accepted.
        QVERIFY(teacher
                    .post("teacher/courses/show_order", {{"type", "QuizzQuestion"},
                                                         {"order_array[0]", QString::number(rightId)},
                                                         {"order_array[1]", QString::number(multiId)}})
                    .json()["success"]
                    .toBool());
        loaded = dataOf(teacher.get(QStringLiteral("teacher/courses/quizz?quizz_id=%1").arg(quiz)));
        QCOMPARE(testing::ids(loaded["questions"].toArray()), (QList<int>{rightId, multiId}));
        // The fields of the request count from 0, while the stored order counts from 1.
        QCOMPARE(loaded["questions"][0]["show_order"].toInt(), 1);

        // The second answer is a wrong one by now and may go. The third was made the right one by
        // the update, so deleting it is refused and three of the four answers remain.
        QVERIFY(teacher.get(QStringLiteral("teacher/delete_item?type=QuizzAnswer&id=%1").arg(secondId))
                    .json()["success"]
                    .toBool());
        const sandbox::Reply rightKept =
            teacher.get(QStringLiteral("teacher/delete_item?type=QuizzAnswer&id=%1").arg(thirdId));
        QCOMPARE(rightKept.json()["message"].toString(),
                 QStringLiteral("The correct answer cannot be deleted."));
        loaded = dataOf(teacher.get(QStringLiteral("teacher/courses/quizz?quizz_id=%1").arg(quiz)));
        QCOMPARE(teacherQuestion(loaded, multiId)["answers"].toArray().size(), 3);

        const sandbox::Reply published =
            teacher.get(QStringLiteral("teacher/courses/quizz/publish?quizz_id=%1").arg(quiz));
        QCOMPARE(published.json()["message"].toString(), QStringLiteral("The quiz was published."));
        // A published quiz can still be renamed, and the student's row below must show the new
        // name.
        QVERIFY(teacher
                    .post("teacher/courses/quizz/update", {{"quizz_id", quiz},
                                                           {"name_en", "Limits quiz"},
                                                           {"name_ar", "اختبار النهايات"},
                                                           {"can_repeat", ""}})
                    .json()["success"]
                    .toBool());
        const QJsonObject row = asStudent([&](SandboxClient& s) { return quizRow(s, freeLecture, quiz); });
        QCOMPARE(row["name"]["en"].toString(), QStringLiteral("Limits quiz"));
        QCOMPARE(row["total_questions"].toInt(), 2);
        // The student gets the questions in the teacher's new order, so the one that was created
        // second comes first.
        const QJsonObject first = asStudent(
            [&](SandboxClient& s) { return dataOf(s.get(QStringLiteral("quizz?quizz_id=%1").arg(quiz))); });
        QCOMPARE(first["id"].toInt(), rightId);
        QCOMPARE(first["equation"].toString(), QStringLiteral("\\lim_{x\\to 0}\\frac{x^2}{x}"));

        // Removing a question from the published quiz must show in the lecture's count, which
        // falls from 2 to 1.
        QVERIFY(teacher.get(QStringLiteral("teacher/delete_item?type=QuizzQuestion&id=%1").arg(rightId))
                    .json()["success"]
                    .toBool());
        const QJsonArray elements = dataOf(teacher.get(
            QStringLiteral("teacher/class/details?class_id=%1").arg(freeLecture)))["quizzes"]
                                        .toArray();
        QCOMPARE(testing::ids(elements), QList<int>{quiz});
        QCOMPARE(elements[0]["total_questions"].toInt(), 1);

        QVERIFY(teacher.get(QStringLiteral("teacher/delete_item?type=Quizz&id=%1").arg(quiz))
                    .json()["success"]
                    .toBool());
        QVERIFY(dataOf(teacher.get(
            QStringLiteral("teacher/class/details?class_id=%1").arg(freeLecture)))["quizzes"]
                    .toArray()
                    .isEmpty());
        // The student had opened this quiz. Once it is deleted, he gets the same message as for an
        // id that never existed.
        QCOMPARE(
            asStudent([&](SandboxClient& s) { return s.get(QStringLiteral("quizz?quizz_id=%1").arg(quiz)); })
                .json()["message"]
                .toString(),
            QStringLiteral("This quiz was not found."));
    }

    // Requests the editor must refuse: another teacher's quiz (964, on lecture 409 of teacher 3) and
    // forms that make no quiz or question. Nothing changes.
    void teacherRefusals_data() {
        QTest::addColumn<QString>("method"); // GET, POST (JSON) or FORM (multipart)
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("message");
        const QString notYours = QStringLiteral("This item is not one of your courses.");
        // A valid multiple-choice form. The rows below copy it and change one thing, so that the
        // refusal can have no other cause.
        const QJsonObject answers2 =
            multiForm({{"quizz_id", "962"}, {"name_en", "Q"}, {"multi", "1"}}, {{"a"}, {"b"}});
        QTest::newRow("load another's quiz")
            << "GET"
            << "teacher/courses/quizz?quizz_id=964" << QJsonObject{} << notYours;
        QTest::newRow("quiz on another's lecture")
            << "POST"
            << "teacher/courses/quizz/create"
            << QJsonObject{{"class_id", 409}, {"name_en", "Mine"}, {"name_ar", ""}, {"can_repeat", ""}}
            << notYours;
        QTest::newRow("rename another's quiz")
            << "POST"
            << "teacher/courses/quizz/update"
            << QJsonObject{{"quizz_id", 964}, {"name_en", "Mine"}, {"name_ar", "لي"}, {"can_repeat", "1"}}
            << notYours;
        QJsonObject intoOther = answers2;
        intoOther["quizz_id"] = "964";
        QTest::newRow("question in another's quiz")
            << "FORM"
            << "teacher/courses/quizz/question/create" << intoOther << notYours;
        // The two answer ids go with this question, so the form fits and the refusal is about
        // whose question it is.
        QTest::newRow("change another's question")
            << "FORM"
            << "teacher/courses/quizz/question/update"
            << multiForm({{"quizz_question_id", "7131"}, {"name_en", "Q"}},
                         {{"a", "", "", "8141"}, {"b", "", "", "8142"}})
            << notYours;
        QTest::newRow("publish another's quiz")
            << "GET"
            << "teacher/courses/quizz/publish?quizz_id=964" << QJsonObject{} << notYours;
        QTest::newRow("delete another's quiz")
            << "GET"
            << "teacher/delete_item?type=Quizz&id=964" << QJsonObject{} << notYours;
        QTest::newRow("delete another's question")
            << "GET"
            << "teacher/delete_item?type=QuizzQuestion&id=7131" << QJsonObject{} << notYours;
        QTest::newRow("delete another's answer")
            << "GET"
            << "teacher/delete_item?type=QuizzAnswer&id=8142" << QJsonObject{} << notYours;
        // Sorting has a single message for whatever is wrong with the list of ids, so this row
        // does not expect the one about foreign items.
        QTest::newRow("reorder another's questions")
            << "POST"
            << "teacher/courses/show_order"
            << QJsonObject{{"type", "QuizzQuestion"}, {"order_array[0]", "7131"}}
            << "The order could not be saved.";
        // The two questions belong to different quizzes, and an order makes sense only within one.
        QTest::newRow("reorder across two quizzes")
            << "POST"
            << "teacher/courses/show_order"
            << QJsonObject{{"type", "QuizzQuestion"}, {"order_array[0]", "7101"}, {"order_array[1]", "7111"}}
            << "The order could not be saved.";
        QTest::newRow("reorder naming a question twice")
            << "POST"
            << "teacher/courses/show_order"
            << QJsonObject{{"type", "QuizzQuestion"}, {"order_array[0]", "7101"}, {"order_array[1]", "7101"}}
            << "The order could not be saved.";
        // The English name is a single space: a name made of blanks counts as empty.
        QTest::newRow("quiz without a name")
            << "POST"
            << "teacher/courses/quizz/create"
            << QJsonObject{{"class_id", freeLecture}, {"name_en", " "}, {"name_ar", ""}, {"can_repeat", ""}}
            << "The name field is required.";
        QTest::newRow("replays in words") << "POST"
                                          << "teacher/courses/quizz/create"
                                          << QJsonObject{{"class_id", freeLecture},
                                                         {"name_en", "Q"},
                                                         {"name_ar", ""},
                                                         {"can_repeat", "two"}}
                                          << "The replays must be a whole number.";
        QTest::newRow("one answer only")
            << "FORM"
            << "teacher/courses/quizz/question/create"
            << multiForm({{"quizz_id", "962"}, {"name_en", "Q"}, {"multi", "1"}}, {{"a"}})
            << "A question needs at least two answers.";
        // multiForm() has marked the first answer already, so marking the second one too makes
        // two.
        QJsonObject twoRight = answers2;
        twoRight["answer[1][is_correct]"] = "1";
        QTest::newRow("two right answers") << "FORM"
                                           << "teacher/courses/quizz/question/create" << twoRight
                                           << "Mark exactly one answer as the correct one.";
        // The equation of this answer is empty as well, so nothing is left of it to show.
        QJsonObject blank = answers2;
        blank["answer[1][name_en]"] = "";
        QTest::newRow("answer without text or equation") << "FORM"
                                                         << "teacher/courses/quizz/question/create" << blank
                                                         << "Every answer needs a text or an equation.";
        // The first id belongs to question 7102 and the second does not. One foreign id is enough
        // to refuse the whole form.
        QTest::newRow("answer id of another question")
            << "FORM"
            << "teacher/courses/quizz/question/update"
            << multiForm({{"quizz_question_id", "7102"}, {"name_en", "Q"}},
                         {{"a", "", "", "8103"}, {"b", "", "", "8121"}})
            << "This answer is not one of the question's.";
        QTest::newRow("right or wrong unset")
            << "FORM"
            << "teacher/courses/quizz/question/create"
            << QJsonObject{{"quizz_id", "962"}, {"name_en", "Q"}, {"multi", "0"}, {"correct", ""}}
            << "Choose whether the statement is right or wrong.";
        QTest::newRow("question without text") << "FORM"
                                               << "teacher/courses/quizz/question/create"
                                               << QJsonObject{{"quizz_id", "962"},
                                                              {"name_en", ""},
                                                              {"name_ar", ""},
                                                              {"multi", "0"},
                                                              {"correct", "right"}}
                                               << "The question field is required.";
        QTest::newRow("a right-or-wrong answer")
            << "GET"
            << "teacher/delete_item?type=QuizzAnswer&id=8101" << QJsonObject{}
            << "A right-or-wrong question keeps both of its answers.";
    }
    void teacherRefusals() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QString, message);
        QTemporaryDir uploads;
        SandboxClient client;
        client.api->state().uploadFolder = uploads.path();
        client.signIn(testing::teacherPhone, "teacher123");
        // The things the bad requests could have changed: the teacher's own quiz 962 and the quiz
        // list of lecture 408, where the failed creations would appear. It is taken before and
        // after the request and has to be equal.
        const auto snapshot = [&] {
            return QList<QJsonObject>{dataOf(client.get("teacher/courses/quizz?quizz_id=962")),
                                      dataOf(client.get("teacher/class/details?class_id=408"))};
        };
        const QList<QJsonObject> before = snapshot();
        // GET rows ignore the body column. Whatever is neither GET nor POST is sent as a form.
        const sandbox::Reply reply = method == u"GET"    ? client.get(path)
                                     : method == u"POST" ? client.post(path, body)
                                                         : postForm(client, path, body);
        QCOMPARE(reply.json()["success"].toBool(), false);
        QCOMPARE(reply.json()["message"].toString(), message);
        QCOMPARE(snapshot(), before);
        // Another teacher's quiz is untouched.
        const sandbox::Quiz* other = client.api->state().quizBook.quiz(964);
        QVERIFY(other);
        QCOMPARE(other->en, QStringLiteral("Debit or credit"));
        QCOMPARE(other->questions.size(), 1);
        QCOMPARE(other->questions.first().answers.size(), 2);
        QVERIFY(other->published);
    }

    // The file name and the declared type both claim a PNG while the bytes are something else, so
    // the refusal has to come from looking at the content. The quiz still has its four seeded
    // questions afterwards, so nothing was half created.
    void pictureMustBeAnImage() {
        QTemporaryDir uploads;
        SandboxClient client;
        client.api->state().uploadFolder = uploads.path();
        client.signIn(testing::teacherPhone, "teacher123");
        const sandbox::Reply reply =
            postForm(client, "teacher/courses/quizz/question/create",
                     {{"quizz_id", "962"}, {"name_en", "Q"}, {"multi", "0"}, {"correct", "right"}},
                     {imagePart("%PDF-1.4 not a picture", "image.png")});
        QCOMPARE(reply.json()["message"].toString(), QStringLiteral("The image must be a picture."));
        QCOMPARE(dataOf(client.get("teacher/courses/quizz?quizz_id=962"))["questions"].toArray().size(), 4);
    }

    // A new quiz has no questions, and students would have nothing to open. The flag is read back
    // to show that the refusal did not publish it all the same.
    void emptyQuizIsNotPublished() {
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        const int quiz = dataOf(client.post(
            "teacher/courses/quizz/create",
            {{"class_id", freeLecture}, {"name_en", "Empty"}, {"name_ar", ""}, {"can_repeat", ""}}))["id"]
                             .toInt();
        const sandbox::Reply reply =
            client.get(QStringLiteral("teacher/courses/quizz/publish?quizz_id=%1").arg(quiz));
        QCOMPARE(reply.json()["message"].toString(),
                 QStringLiteral("Add a question before publishing the quiz."));
        QCOMPARE(
            dataOf(client.get(QStringLiteral("teacher/courses/quizz?quizz_id=%1").arg(quiz)))["published"]
                .toBool(),
            false);
    }
};

// No GUI application is needed: png() draws into a QImage, which works without one, and the
// requests are handed to the sandbox as function calls.
QTEST_GUILESS_MAIN(SandboxQuiz)
#include "tst_sandbox_quiz.moc"
