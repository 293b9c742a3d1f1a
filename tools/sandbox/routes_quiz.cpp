// Quizzes: the student's attempt (current question, answer, score, review) and the teacher's editor
// (the quiz, its questions with a picture and answers, their order, publishing).
#include "sandbox/router.h"

#include <QImage>
#include <QSet>

#include <algorithm>
#include <variant>

namespace sandbox {
namespace {

// Every record of the quizzes carries these; the client reads them as dates.
const QString stamp = QStringLiteral("2026-10-01T08:00:00.000000Z");

// The text in the caller's language, or the other one when that is empty.
QString pick(const Call& c, const QString& en, const QString& ar) {
    // The result is empty only if both texts are.
    if (c.arabic())
        return ar.isEmpty() ? en : ar;
    return en.isEmpty() ? ar : en;
}

// Fills a missing language from the other one, so either both texts are set or both are empty.
// Form checks rely on this and test "en" alone.
QJsonObject bilingual(const QString& en, const QString& ar) {
    return {{"en", en.isEmpty() ? ar : en}, {"ar", ar.isEmpty() ? en : ar}};
}

// Holds one entry at most, which borrows the question's id and uses the same address for every
// size. Callers derive "has_media" from whether the list is empty.
QJsonArray mediaOf(const QuizQuestion& q) {
    if (q.pictureUrl.isEmpty())
        return {};
    return {QJsonObject{{"id", q.id},
                        {"name", q.pictureName},
                        {"url", q.pictureUrl},
                        {"thumb", q.pictureUrl},
                        {"icon", q.pictureUrl},
                        {"formated_size", QString()}}};
}

Reply unknownQuiz(const Call& c) {
    return refuse(c.say("This quiz was not found.", "لم يتم العثور على هذا الاختبار."));
}

// Also the reply for ids that do not exist, so the caller cannot tell the two cases apart.
Reply notYours(const Call& c) {
    return refuse(c.say("This item is not one of your courses.", "هذا العنصر ليس من دوراتك."));
}

// ---- The student's side ----------------------------------------------------------------------

int retakesLeft(const Quiz& quiz, const QList<QuizAttempt>& attempts) {
    // Counts the open attempt as used. With canRepeat 2 and one attempt, 1 + 2 - 1 leaves 2. The
    // floor of 0 matters when the teacher lowers canRepeat later: 1 + 0 - 2 would give -1.
    return std::max(0, 1 + quiz.canRepeat - int(attempts.size()));
}

// The record's id is built from the question and the attempt: question 12 on the second attempt,
// where repeated is 1, gives 1201.
QJsonObject studentAnswerOf(const Quiz& quiz, const QuizQuestion& q, const QuizAttempt& a, int userId,
                            int repeated) {
    const QuizAttempt::Choice choice = a.chosen.value(q.id);
    return {{"id", q.id * 100 + repeated}, {"quizz_id", quiz.id},
            {"quizz_question_id", q.id},   {"quizz_answer_id", choice.answerId},
            {"student_id", userId},        {"correct", choice.correct ? 1 : 0},
            {"repeated", repeated},        {"created_at", stamp},
            {"updated_at", stamp}};
}

// A question as the question and review pages read it. Which answer is right goes out only once
// the attempt holds the student's answer to it.
QJsonObject studentQuestion(const Call& c, const Quiz& quiz, qsizetype at, const QuizAttempt* answered,
                            int repeated, bool hasNextAtEnd) {
    // The position is not checked here, so callers must pass a valid index.
    const QuizQuestion& q = quiz.questions[at];
    // A null attempt is allowed and reveals nothing.
    const bool reveal = answered && answered->chosen.contains(q.id);
    QJsonArray answers;
    for (const QuizAnswer& a : q.answers) {
        QJsonObject row{{"id", a.id},
                        {"quizz_id", quiz.id},
                        {"quizz_question_id", q.id},
                        {"answer", pick(c, a.en, a.ar)},
                        {"equation", a.equation},
                        {"created_at", stamp},
                        {"updated_at", stamp}};
        // The key is left out altogether until then, rather than sent as 0, so the reply does not
        // give the solution away.
        if (reveal)
            row["correct"] = a.correct ? 1 : 0;
        answers.append(row);
    }
    // With five questions, position 4 is the last one; before it "has_next" is true whatever the
    // caller passed.
    const bool last = at + 1 == quiz.questions.size();
    const QJsonArray media = mediaOf(q);
    return {
        {"id", q.id},
        {"quizz_id", quiz.id},
        {"question", pick(c, q.en, q.ar)},
        {"equation", q.equation},
        {"multi", q.multi},
        {"show_order", int(at) + 1},
        {"created_at", stamp},
        {"updated_at", stamp},
        {"answers", answers},
        // On the last question it says whether the quiz may be taken again.
        {"has_next", last ? hasNextAtEnd : true},
        {"has_media", !media.isEmpty()},
        {"media", media},
        {"student_answer", reveal ? QJsonValue(studentAnswerOf(quiz, q, *answered, c.caller.userId, repeated))
                                  : QJsonValue(QJsonValue::Null)},
        {"total_question", int(quiz.questions.size())},
        {"current_question", int(at) + 1}};
}

// Follows the quiz as it is now: a question deleted after the attempt has no row, and one without
// an answer takes the values of a default choice.
QJsonArray scoreRows(const Quiz& quiz, const QuizAttempt& a) {
    QJsonArray rows;
    for (qsizetype i = 0; i < quiz.questions.size(); ++i) {
        const QuizQuestion& q = quiz.questions[i];
        // The mark comes from the choice stored with the attempt, not from the current answers of
        // the question.
        rows.append(QJsonObject{{"id", q.id},
                                {"show_order", int(i) + 1},
                                {"has_media", !q.pictureUrl.isEmpty()},
                                {"media", mediaOf(q)},
                                {"correct", a.chosen.value(q.id).correct ? 1 : 0}});
    }
    return rows;
}

// The quiz a student may take, or the refusal.
std::variant<Quiz*, Reply> takenQuiz(Call& c, int quizId) {
    Quiz* quiz = c.state.quizBook.quiz(quizId);
    // A hidden quiz gets the same reply as an unknown one, so its existence is not revealed.
    if (!quiz || !c.state.studentSees(*quiz))
        return unknownQuiz(c);
    // Access is bought for the lecture, so ownership is looked up by the lecture's id and not the
    // quiz's.
    if (!c.state.owns(c.caller.userId, QStringLiteral("ClassCourse"), quiz->lectureId))
        return refuse(c.say("Buy this lecture to take its quiz.", "اشترِ هذه المحاضرة لتحل اختبارها."));
    return quiz;
}

// Although a GET, it moves the student's attempts along: it opens the first one, ends one that has
// no open question left, and starts a retake once the score of the last one was seen.
Reply currentQuestion(Call& c) {
    auto taken = takenQuiz(c, c.request.queryValue(QStringLiteral("quizz_id")).toInt());
    if (Reply* refused = std::get_if<Reply>(&taken))
        return *refused;
    const Quiz& quiz = *std::get<Quiz*>(taken);
    if (quiz.questions.isEmpty())
        return refuse(c.say("This quiz has no questions yet.", "لا توجد أسئلة في هذا الاختبار بعد."));
    // A reference to the stored list, so attempts added or ended here remain for answer() and
    // score().
    QList<QuizAttempt>& attempts = c.state.quizBook.attempts(c.caller.userId, quiz.id);
    if (attempts.isEmpty())
        attempts.append(QuizAttempt{});
    // Without this step an unfinished attempt with nothing left to answer would reach the end of
    // the function, where nextOpen() is dereferenced without a test.
    if (!attempts.last().finished && !quiz.nextOpen(attempts.last()))
        attempts.last().finished = true; // the questions left were deleted
    if (attempts.last().finished) {
        // Until its score was seen, an ended attempt stays on its last question.
        if (!attempts.last().scored) {
            // Counted from 0, so the first attempt reports 0 and the first retake 1.
            const int repeated = int(attempts.size()) - 1;
            return ok(studentQuestion(c, quiz, quiz.questions.size() - 1, &attempts.last(), repeated,
                                      retakesLeft(quiz, attempts) > 0));
        }
        // With canRepeat 1, one ended attempt leaves 1 + 1 - 1 = 1, so a retake opens; after the
        // second nothing is left and the student is refused.
        if (retakesLeft(quiz, attempts) == 0)
            return refuse(c.say("You have used all the attempts of this quiz.",
                                "لقد استنفدت جميع محاولات هذا الاختبار."));
        attempts.append(QuizAttempt{});
    }
    // Taken only after the possible append, which may move the list's elements and leave an
    // earlier reference dangling.
    const QuizAttempt& attempt = attempts.last();
    // The last question tells whether one more attempt follows this one.
    const bool another = retakesLeft(quiz, attempts) > 0;
    // The dereference rests on the checks above: the attempt is either unfinished with an open
    // question, or new in a quiz that has questions.
    return ok(studentQuestion(c, quiz, *quiz.nextOpen(attempt), &attempt, int(attempts.size()) - 1, another));
}

// Records one choice in the open attempt. It never opens an attempt itself, so currentQuestion()
// has to come first.
Reply answer(Call& c) {
    auto taken = takenQuiz(c, c.request.queryValue(QStringLiteral("quizz_id")).toInt());
    if (Reply* refused = std::get_if<Reply>(&taken))
        return *refused;
    const Quiz& quiz = *std::get<Quiz*>(taken);
    const qsizetype at = quiz.indexOf(c.request.queryValue(QStringLiteral("question_id")).toInt());
    if (at < 0)
        return refuse(c.say("This question is not in the quiz.", "هذا السؤال ليس من الاختبار."));
    const QuizQuestion& q = quiz.questions[at];
    // The answer is looked up within this question, so an id belonging to another question is
    // refused.
    const QuizAnswer* chosen = q.answer(c.request.queryValue(QStringLiteral("answer_id")).toInt());
    if (!chosen)
        return refuse(
            c.say("This answer is not one of the question's.", "هذه الإجابة ليست من إجابات السؤال."));
    QList<QuizAttempt>& attempts = c.state.quizBook.attempts(c.caller.userId, quiz.id);
    // Tested before the finished flag: a repeated answer to the last question is told that it was
    // already given, not that the quiz must be opened.
    if (!attempts.isEmpty() && attempts.last().chosen.contains(q.id))
        return refuse(c.say("You have already answered this question.", "لقد أجبت عن هذا السؤال من قبل."));
    if (attempts.isEmpty() || attempts.last().finished)
        return refuse(c.say("Open the quiz from its lecture first.", "افتح الاختبار من محاضرته أولاً."));
    QuizAttempt& attempt = attempts.last();
    // Whether the choice was right is stored with it, so scoreRows() and the student's answer
    // record keep this result even if the teacher edits the answers later.
    attempt.chosen.insert(q.id, {chosen->id, chosen->correct});
    // Answering the last open question ends the attempt; no separate call is needed.
    attempt.finished = !quiz.nextOpen(attempt).has_value();
    QJsonArray answers;
    // All the solutions may go out now, since the choice has been recorded and cannot be changed
    // in this attempt.
    for (const QuizAnswer& a : q.answers)
        answers.append(QJsonObject{{"id", a.id}, {"correct", a.correct ? 1 : 0}});
    return ok(QJsonObject{{"student_answer",
                           studentAnswerOf(quiz, q, attempt, c.caller.userId, int(attempts.size()) - 1)},
                          {"answers", answers}},
              chosen->correct ? c.say("Correct answer.", "إجابة صحيحة.")
                              : c.say("Wrong answer.", "إجابة خاطئة."));
}

Reply score(Call& c) {
    auto taken = takenQuiz(c, c.request.queryValue(QStringLiteral("quizz_id")).toInt());
    if (Reply* refused = std::get_if<Reply>(&taken))
        return *refused;
    const Quiz& quiz = *std::get<Quiz*>(taken);
    QList<QuizAttempt>& attempts = c.state.quizBook.attempts(c.caller.userId, quiz.id);
    // Searches from the newest attempt back, so while a retake is open the score of the attempt
    // before it is shown.
    auto done =
        std::find_if(attempts.rbegin(), attempts.rend(), [](const QuizAttempt& a) { return a.finished; });
    if (done == attempts.rend())
        return refuse(c.say("Finish the quiz to see its score.", "أكمل الاختبار لترى نتيجته."));
    // This lets currentQuestion() move on; until it is set, that route keeps returning the last
    // question of the ended attempt.
    done->scored = true;
    const int correct = quiz.correctCount(*done);
    // Coins reward the first attempt only.
    const bool first = done == attempts.rend() - 1;
    // The element just before rend() is the oldest attempt. Four right answers there report 4
    // coins, and the same result on a retake reports 0. The coins are only reported here; the
    // account is not touched.
    return ok(QJsonObject{{"questions", scoreRows(quiz, *done)},
                          {"score", quiz.score(*done)},
                          {"coins", first ? correct : 0},
                          {"correct_answers", correct},
                          {"total_questions", int(quiz.questions.size())},
                          {"can_repeat", retakesLeft(quiz, attempts)}});
}

// The request names just a question, so its quiz is looked up first and then passes the same
// access checks as on the other student routes.
Reply review(Call& c) {
    const int questionId = c.request.queryValue(QStringLiteral("question_id")).toInt();
    auto taken = takenQuiz(c, c.state.quizBook.quizOfQuestion(questionId));
    if (Reply* refused = std::get_if<Reply>(&taken))
        return *refused;
    const Quiz& quiz = *std::get<Quiz*>(taken);
    const QList<QuizAttempt> attempts = c.state.quizBook.attemptsOf(c.caller.userId, quiz.id);
    const QuizAttempt* done = c.state.quizBook.lastFinished(c.caller.userId, quiz.id);
    // A question added after the attempt ended has no choice in it and is refused too.
    if (!done || !done->chosen.contains(questionId))
        return refuse(c.say("Finish the quiz to review its answers.", "أكمل الاختبار لتراجع إجاباته."));
    // Ends as the position of the latest finished attempt. For attempts that are finished,
    // finished and open it is 1.
    qsizetype repeated = 0;
    for (qsizetype i = 0; i < attempts.size(); ++i)
        if (attempts[i].finished)
            repeated = i;
    // The false makes "has_next" false on the last question, since a review offers no retake.
    return ok(QJsonObject{
        {"question", studentQuestion(c, quiz, quiz.indexOf(questionId), done, int(repeated), false)},
        {"questions", scoreRows(quiz, *done)}});
}

// ---- The teacher's side ----------------------------------------------------------------------

QString field(const Call& c, const QString& key) {
    const QJsonValue v = c.request.body.value(key);
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString().trimmed();
}

// The teacher's own quiz; none for another teacher's or an unknown one.
Quiz* ownQuiz(Call& c, int id) {
    Quiz* quiz = c.state.quizBook.quiz(id);
    // Ownership is decided by the lecture being in the caller's own tree, not by the teacherId
    // kept in the quiz.
    if (!quiz || !c.state.teacherTree.lecture(c.caller.userId, quiz->lectureId))
        return nullptr;
    return quiz;
}

// Sends both languages unmerged and always marks the right answer, unlike studentQuestion(), so it
// must go only to the owner of the quiz.
QJsonObject teacherQuestion(const Quiz& quiz, qsizetype at) {
    const QuizQuestion& q = quiz.questions[at];
    QJsonArray answers;
    for (const QuizAnswer& a : q.answers)
        answers.append(QJsonObject{{"id", a.id},
                                   {"quizz_id", quiz.id},
                                   {"quizz_question_id", q.id},
                                   {"answer", a.en},
                                   {"answer_ar", a.ar},
                                   {"equation", a.equation},
                                   {"correct", a.correct ? 1 : 0},
                                   {"created_at", stamp},
                                   {"updated_at", stamp},
                                   {"deleted_at", QJsonValue::Null}});
    const QJsonArray media = mediaOf(q);
    return {{"id", q.id},
            {"quizz_id", quiz.id},
            {"question", q.en},
            {"question_ar", q.ar},
            {"equation", q.equation},
            {"multi", q.multi},
            {"show_order", int(at) + 1},
            {"created_at", stamp},
            {"updated_at", stamp},
            {"deleted_at", QJsonValue::Null},
            {"has_media", !media.isEmpty()},
            {"media", media},
            {"answers", answers}};
}

QJsonObject teacherQuiz(const Call& c, const Quiz& quiz) {
    // Used below without a test, so callers must already have found the lecture in this teacher's
    // tree, through ownQuiz() or directly as createQuiz() does.
    const std::optional<TeacherTree::Found> at = c.state.teacherTree.lecture(c.caller.userId, quiz.lectureId);
    // The flag lives in the lecture's row in the tree and not in the Quiz. A missing row or key
    // counts as active.
    bool active = true;
    for (const QJsonValue& row : at->lecture["quizzes"].toArray())
        if (row["id"].toInt() == quiz.id)
            active = row["active"].toBool(true);
    QJsonArray questions;
    for (qsizetype i = 0; i < quiz.questions.size(); ++i)
        questions.append(teacherQuestion(quiz, i));
    return {{"id", quiz.id},
            {"name", quiz.en},
            {"name_ar", quiz.ar},
            {"can_repeat", quiz.canRepeat},
            {"semester_id", at->course["semester_id"].toInt()},
            {"course_id", at->course["id"].toInt()},
            {"sub_course_id", at->subCourse["id"].toInt()},
            {"class_id", quiz.lectureId},
            {"parent_id", QJsonValue::Null},
            {"active", active},
            {"published", quiz.published},
            {"created_at", stamp},
            {"updated_at", stamp},
            {"deleted_at", QJsonValue::Null},
            {"questions", questions},
            {"is_purchased", 0},
            {"total_questions", int(quiz.questions.size())},
            {"answered_questions", 0},
            {"mark", 0}};
}

// The replays of the quiz form: digits, or nothing for none.
std::optional<int> replaysOf(const Call& c) {
    const QString text = field(c, QStringLiteral("can_repeat"));
    if (text.isEmpty())
        return 0;
    bool number = false;
    const int n = text.toInt(&number);
    if (!number || n < 0 || n > 100)
        return std::nullopt;
    return n;
}

// The name is checked first, so a form with both faults hears about the name. One language is
// enough, as bilingual() fills the other.
std::optional<Reply> refusedQuizForm(const Call& c, std::optional<int> replays) {
    if (field(c, QStringLiteral("name_en")).isEmpty() && field(c, QStringLiteral("name_ar")).isEmpty())
        return refuse(c.say("The name field is required.", "حقل الاسم مطلوب."));
    if (!replays)
        return refuse(c.say("The replays must be a whole number.", "يجب أن يكون عدد الإعادات رقماً صحيحاً."));
    return std::nullopt;
}

Reply createQuiz(Call& c) {
    const int lectureId = field(c, QStringLiteral("class_id")).toInt();
    // All checks come before an id is drawn, so a refused form leaves neither a row nor a quiz
    // behind.
    if (!c.state.teacherTree.lecture(c.caller.userId, lectureId))
        return notYours(c);
    const std::optional<int> replays = replaysOf(c);
    if (const auto refused = refusedQuizForm(c, replays))
        return *refused;
    Quiz quiz;
    // The counter belongs to the whole state and is stepped before use, so the new quiz gets a
    // number one above the last.
    quiz.id = ++c.state.lastElementId;
    quiz.lectureId = lectureId;
    quiz.teacherId = c.caller.userId;
    const QJsonObject names =
        bilingual(field(c, QStringLiteral("name_en")), field(c, QStringLiteral("name_ar")));
    quiz.en = names["en"].toString();
    quiz.ar = names["ar"].toString();
    quiz.canRepeat = *replays;
    // A quiz is kept in two places under one id: a row in the lecture's tree and the full record
    // in the quiz book. Both are needed, since the tree gives the "active" flag and the book the
    // questions.
    c.state.teacherTree.addElement(c.caller.userId, lectureId, QStringLiteral("quizzes"),
                                   QJsonObject{{"id", quiz.id}, {"name", names}, {"active", true}});
    c.state.quizBook.add(quiz);
    // Built from the record in the book, not from the local one, so the reply shows what was
    // stored.
    return ok(teacherQuiz(c, *c.state.quizBook.quiz(quiz.id)),
              c.say("The quiz was created.", "تم إنشاء الاختبار."));
}

Reply updateQuiz(Call& c) {
    Quiz* quiz = ownQuiz(c, field(c, QStringLiteral("quizz_id")).toInt());
    if (!quiz)
        return notYours(c);
    const std::optional<int> replays = replaysOf(c);
    if (const auto refused = refusedQuizForm(c, replays))
        return *refused;
    const QJsonObject names =
        bilingual(field(c, QStringLiteral("name_en")), field(c, QStringLiteral("name_ar")));
    quiz->en = names["en"].toString();
    quiz->ar = names["ar"].toString();
    quiz->canRepeat = *replays;
    // The tree row has its own copy of the name, which would stay the old one if only the quiz
    // were changed. Here the element goes by its type "Quizz", while adding it uses the list's key
    // "quizzes".
    c.state.teacherTree.changeElement(c.caller.userId, QStringLiteral("Quizz"), quiz->id,
                                      [&](QJsonObject& row) { row["name"] = names; });
    return ok(teacherQuiz(c, *quiz), c.say("The quiz was updated.", "تم تعديل الاختبار."));
}

// The answers of a multiple-choice form: "answer[k][name_en]" and its neighbours, k from 0 on.
struct SentAnswer {
    // An empty id means a new answer; otherwise it must name one the question already has.
    QString id, en, ar, equation;
    bool correct = false;
};

// Reading stops at the first k with none of the five keys. If answer[0] and answer[2] are sent,
// only the first is read.
QList<SentAnswer> sentAnswers(const Call& c) {
    QList<SentAnswer> out;
    for (int k = 0;; ++k) {
        const auto part = [&](const char* name) {
            return QStringLiteral("answer[%1][%2]").arg(k).arg(QLatin1String(name));
        };
        bool any = false;
        // Presence counts, not content: an answer sent with blank fields is still listed, so that
        // readQuestion() can refuse it instead of dropping it silently.
        for (const char* name : {"name_en", "name_ar", "id", "is_correct", "equation"})
            any = any || c.request.body.contains(part(name));
        if (!any)
            return out;
        // The values are placed by position and must follow the order of the members of
        // SentAnswer.
        out.append({field(c, part("id")), field(c, part("name_en")), field(c, part("name_ar")),
                    field(c, part("equation")), field(c, part("is_correct")) == u"1"});
    }
}

// The picture of the form, kept; an empty text "image" keeps what the question had.
std::optional<Reply> takePicture(Call& c, QuizQuestion& q) {
    // Only uploaded files are searched, so a plain text field never changes the picture.
    const auto file = std::find_if(c.request.files.begin(), c.request.files.end(),
                                   [](const FormPart& p) { return p.name == u"image"; });
    if (file == c.request.files.end())
        return std::nullopt;
    // The data must decode as an image before anything is stored.
    if (QImage::fromData(file->data).isNull())
        return refuse(c.say("The image must be a picture.", "يجب أن تكون الصورة ملف صورة."));
    const std::optional<QString> kept = c.state.keepUpload(*file);
    if (!kept)
        return refuse(c.say("The file could not be kept.", "تعذر حفظ الملف."));
    // Set only once the file has been kept, so a failure leaves the former picture in place.
    q.pictureUrl = *kept;
    // The part after the last slash: an address ending in "/a/b.png" gives "b.png".
    q.pictureName = kept->section(u'/', -1);
    return std::nullopt;
}

// Fills the question from the form; the refusal when the form does not make a question.
std::optional<Reply> readQuestion(Call& c, QuizQuestion& q) {
    const QJsonObject texts =
        bilingual(field(c, QStringLiteral("name_en")), field(c, QStringLiteral("name_ar")));
    q.equation = field(c, QStringLiteral("equation"));
    // An empty "en" means both languages are blank, because bilingual() copies one into the other.
    // An equation alone is enough.
    if (texts["en"].toString().isEmpty() && q.equation.isEmpty())
        return refuse(c.say("The question field is required.", "حقل السؤال مطلوب."));
    q.en = texts["en"].toString();
    q.ar = texts["ar"].toString();
    if (q.multi == 0) {
        const QString correct = field(c, QStringLiteral("correct")).toLower();
        if (correct != u"right" && correct != u"wrong")
            return refuse(
                c.say("Choose whether the statement is right or wrong.", "اختر هل العبارة صحيحة أم خاطئة."));
        // The pair is made once. A later update finds two answers and keeps their ids, so choices
        // stored in attempts still name existing answers.
        if (q.answers.size() != 2)
            q.answers = {
                QuizAnswer{
                    c.state.quizBook.newAnswerId(), QStringLiteral("Right"), QStringLiteral("صح"), {}, false},
                QuizAnswer{c.state.quizBook.newAnswerId(),
                           QStringLiteral("Wrong"),
                           QStringLiteral("خطأ"),
                           {},
                           false}};
        // Relies on the order in which the pair was made: Right first, Wrong second.
        q.answers[0].correct = correct == u"right";
        q.answers[1].correct = correct == u"wrong";
    } else {
        const QList<SentAnswer> sent = sentAnswers(c);
        // The form is merged into the stored answers: those it does not name stay as they are, and
        // removing one is left to quizItemDelete().
        QList<QuizAnswer> answers = q.answers;
        const bool correctSent =
            std::any_of(sent.begin(), sent.end(), [](const SentAnswer& a) { return a.correct; });
        // Marking a new right answer must clear the old mark, even on an answer that was not sent.
        // With 7 stored as right and only 8 sent as right, 7 is cleared and one mark remains. If 8
        // is sent unmarked, 7 keeps its mark.
        if (correctSent)
            for (QuizAnswer& a : answers)
                a.correct = false;
        // Stops one stored answer from being filled twice by the same form.
        QSet<int> seen;
        for (const SentAnswer& s : sent) {
            const QJsonObject text = bilingual(s.en, s.ar);
            if (text["en"].toString().isEmpty() && s.equation.isEmpty())
                return refuse(
                    c.say("Every answer needs a text or an equation.", "كل إجابة تحتاج إلى نص أو معادلة."));
            QuizAnswer* target = nullptr;
            if (!s.id.isEmpty()) {
                const int id = s.id.toInt();
                const auto it = std::find_if(answers.begin(), answers.end(),
                                             [id](const QuizAnswer& a) { return a.id == id; });
                if (it == answers.end() || seen.contains(id))
                    return refuse(c.say("This answer is not one of the question's.",
                                        "هذه الإجابة ليست من إجابات السؤال."));
                seen.insert(id);
                // The pointer is used up within this pass, because appending an answer in a later
                // pass may move the list.
                target = &*it;
            } else {
                // Id 0 marks an answer as new until the whole form has passed.
                answers.append(QuizAnswer{0, {}, {}, {}, false});
                target = &answers.last();
            }
            target->en = text["en"].toString();
            target->ar = text["ar"].toString();
            target->equation = s.equation;
            target->correct = s.correct;
        }
        // Counted after the merge, so stored answers that were not sent take part in both checks
        // below.
        const auto correct =
            std::count_if(answers.begin(), answers.end(), [](const QuizAnswer& a) { return a.correct; });
        if (answers.size() < 2)
            return refuse(
                c.say("A question needs at least two answers.", "يحتاج السؤال إلى إجابتين على الأقل."));
        if (correct != 1)
            return refuse(c.say("Mark exactly one answer as the correct one.", "حدد إجابة واحدة صحيحة فقط."));
        // Ids are drawn only now, so a form refused above uses none up.
        for (QuizAnswer& a : answers)
            if (a.id == 0)
                a.id = c.state.quizBook.newAnswerId();
        q.answers = answers;
    }
    // The picture comes last, so a form refused for its texts or answers stores no file.
    return takePicture(c, q);
}

// The kind is set only here; updateQuestion() does not read "multi", so a question keeps its kind
// for life.
Reply createQuestion(Call& c) {
    Quiz* quiz = ownQuiz(c, field(c, QStringLiteral("quizz_id")).toInt());
    if (!quiz)
        return notYours(c);
    const QString multi = field(c, QStringLiteral("multi"));
    if (multi.isEmpty())
        return refuse(c.say("The question kind is missing.", "نوع السؤال غير محدد."));
    QuizQuestion q;
    q.multi = multi.toInt(); // the one rule of both sides: anything other than 0 is multiple choice
    if (const auto refused = readQuestion(c, q))
        return *refused;
    // The id is drawn after the form has passed, and the question goes to the end: in a quiz of
    // three it is shown as number 4.
    q.id = c.state.quizBook.newQuestionId();
    quiz->questions.append(q);
    return ok(teacherQuestion(*quiz, quiz->questions.size() - 1),
              c.say("The question was added.", "تمت إضافة السؤال."));
}

Reply updateQuestion(Call& c) {
    const int id = field(c, QStringLiteral("quizz_question_id")).toInt();
    Quiz* quiz = ownQuiz(c, c.state.quizBook.quizOfQuestion(id));
    if (!quiz)
        return notYours(c);
    const qsizetype at = quiz->indexOf(id);
    // A copy, so a refusal halfway leaves the stored question untouched.
    QuizQuestion q = quiz->questions[at];
    if (const auto refused = readQuestion(c, q))
        return *refused;
    // Written back to the same position, which keeps the question's place, id and kind.
    quiz->questions[at] = q;
    return ok(teacherQuestion(*quiz, at), c.say("The question was updated.", "تم تعديل السؤال."));
}

Reply publish(Call& c) {
    Quiz* quiz = ownQuiz(c, c.request.queryValue(QStringLiteral("quizz_id")).toInt());
    if (!quiz)
        return notYours(c);
    // Students could not open a quiz without questions: currentQuestion() refuses it.
    if (quiz->questions.isEmpty())
        return refuse(c.say("Add a question before publishing the quiz.", "أضف سؤالاً قبل نشر الاختبار."));
    quiz->published = true;
    return ok(QJsonObject{{"id", quiz->id}}, c.say("The quiz was published.", "تم نشر الاختبار."));
}

} // namespace

// No value means that the type is not handled here; a refusal is a reply of its own and does not
// mean that.
std::optional<Reply> quizItemOrder(Call& c, const QString& type, const QList<int>& ids) {
    if (type != u"QuizzQuestion")
        return std::nullopt;
    const auto refused = [&] { return refuse(c.say("The order could not be saved.", "تعذر حفظ الترتيب.")); };
    if (ids.isEmpty())
        return refused();
    // The first id decides the quiz, and the others must belong to it as well.
    Quiz* quiz = ownQuiz(c, c.state.quizBook.quizOfQuestion(ids.first()));
    if (!quiz)
        return refused();
    // The named questions take the places they held, in the order sent.
    QList<qsizetype> places;
    for (const int id : ids) {
        const qsizetype at = quiz->indexOf(id);
        // An id from another quiz or one sent twice refuses the whole order, before anything has
        // moved.
        if (at < 0 || places.contains(at))
            return refused();
        places.append(at);
    }
    // Copied out first, because writing in place would overwrite questions still to be moved.
    QList<QuizQuestion> moved;
    for (const qsizetype at : std::as_const(places))
        moved.append(quiz->questions[at]);
    // For questions A B C D with D, B sent, the places are 3 and 1. Sorted they are 1 and 3, so D
    // goes to 1 and B to 3, giving A D C B; A and C stay.
    std::sort(places.begin(), places.end());
    for (qsizetype i = 0; i < places.size(); ++i)
        quiz->questions[places[i]] = moved[i];
    return ok(QJsonObject{}, c.say("The order was saved.", "تم حفظ الترتيب."));
}

// As with the order, no value means a type this function does not handle.
std::optional<Reply> quizItemDelete(Call& c, const QString& type, int id) {
    if (type == u"Quizz") {
        // The book is asked first, as ownQuiz() needs the record that is removed below. If the
        // tree does not give up its row, the quiz stays in the book.
        if (!ownQuiz(c, id) || !c.state.teacherTree.remove(c.caller.userId, type, id))
            return notYours(c);
        c.state.quizBook.remove(id);
        return ok(QJsonObject{}, c.say("Deleted successfully.", "تم الحذف بنجاح."));
    }
    if (type == u"QuizzQuestion") {
        Quiz* quiz = ownQuiz(c, c.state.quizBook.quizOfQuestion(id));
        if (!quiz)
            return notYours(c);
        // Attempts are not touched. One left with no open question is ended by currentQuestion()
        // at the next visit.
        quiz->questions.removeAt(quiz->indexOf(id));
        return ok(QJsonObject{}, c.say("Deleted successfully.", "تم الحذف بنجاح."));
    }
    if (type == u"QuizzAnswer") {
        // The request does not say which quiz the answer is in, so all are searched. Those of
        // other teachers are skipped, and an answer of theirs ends as not found among the
        // caller's.
        for (const int quizId : c.state.quizBook.ids()) {
            Quiz* quiz = ownQuiz(c, quizId);
            if (!quiz)
                continue;
            for (QuizQuestion& q : quiz->questions) {
                const QuizAnswer* a = q.answer(id);
                if (!a)
                    continue;
                if (q.multi == 0)
                    return refuse(c.say("A right-or-wrong question keeps both of its answers.",
                                        "سؤال الصح والخطأ يحتفظ بإجابتيه."));
                // Keeps the rule of readQuestion() that a multiple-choice question has exactly one
                // right answer.
                if (a->correct)
                    return refuse(
                        c.say("The correct answer cannot be deleted.", "لا يمكن حذف الإجابة الصحيحة."));
                // The pointer a refers into this list and must not be used after the removal.
                q.answers.removeIf([id](const QuizAnswer& x) { return x.id == id; });
                return ok(QJsonObject{}, c.say("Deleted successfully.", "تم الحذف بنجاح."));
            }
        }
        return notYours(c);
    }
    return std::nullopt;
}

QJsonArray lectureQuizRows(const State& state, int userId, int teacherId, int lectureId, int purchased) {
    QJsonArray rows;
    for (const Quiz* quiz : state.studentQuizzes(teacherId, lectureId)) {
        const QList<QuizAttempt> attempts = state.quizBook.attemptsOf(userId, quiz->id);
        // An empty attempt stands in for a student who has not started the quiz, so the row needs
        // no separate case.
        const QuizAttempt latest = attempts.isEmpty() ? QuizAttempt{} : attempts.last();
        // The count and the mark describe the latest attempt only. When a retake opens, the mark
        // drops to 0 until that attempt is finished, even if an earlier one scored.
        rows.append(QJsonObject{{"id", quiz->id},
                                {"name", bilingual(quiz->en, quiz->ar)},
                                {"name_ar", quiz->ar},
                                {"can_repeat", quiz->canRepeat},
                                {"class_id", lectureId},
                                {"active", true},
                                {"is_purchased", purchased},
                                {"total_questions", int(quiz->questions.size())},
                                {"answered_questions", quiz->answeredCount(latest)},
                                {"mark", latest.finished ? quiz->score(latest) : 0.0}});
    }
    return rows;
}

// The access level only separates students' routes from teachers'. Whether the quiz belongs to the
// caller is checked in each handler, by takenQuiz() or ownQuiz(), or by the lecture when a quiz is
// created.
void addQuizRoutes(Router& r) {
    r.add("GET", "quizz", Access::Account, currentQuestion);
    r.add("POST", "quizz/answer", Access::Account, answer);
    r.add("GET", "quizz_score", Access::Account, score);
    r.add("GET", "show_question", Access::Account, review);

    r.add("GET", "teacher/courses/quizz", Access::Teacher, [](Call& c) {
        const Quiz* quiz = ownQuiz(c, c.request.queryValue(QStringLiteral("quizz_id")).toInt());
        if (!quiz)
            return notYours(c);
        return ok(teacherQuiz(c, *quiz));
    });
    r.add("POST", "teacher/courses/quizz/create", Access::Teacher, createQuiz);
    r.add("POST", "teacher/courses/quizz/update", Access::Teacher, updateQuiz);
    r.add("POST", "teacher/courses/quizz/question/create", Access::Teacher, createQuestion);
    r.add("POST", "teacher/courses/quizz/question/update", Access::Teacher, updateQuestion);
    r.add("GET", "teacher/courses/quizz/publish", Access::Teacher, publish);
}

} // namespace sandbox
