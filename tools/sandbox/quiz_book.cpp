/*
 * Loads the quizzes of the seed's lectures and answers questions about them and about students'
 * attempts. The constructor walks courses, terms and services, and seedQuiz turns each JSON record
 * into a Quiz plus the attempts it lists. Attempts are stored apart from the quizzes, under user
 * and quiz id, and refer to questions and answers by id. The two id counters are raised while
 * loading, so that ids handed out later do not collide with seeded ones.
 */
#include "sandbox/quiz_book.h"

#include <algorithm>
#include <tuple>

namespace sandbox {

// The pointer goes into this question's own list, so it must not be kept across a change to
// `answers`.
const QuizAnswer* QuizQuestion::answer(int answerId) const {
    for (const QuizAnswer& a : answers)
        if (a.id == answerId)
            return &a;
    return nullptr;
}

qsizetype Quiz::indexOf(int questionId) const {
    for (qsizetype i = 0; i < questions.size(); ++i)
        if (questions[i].id == questionId)
            return i;
    return -1;
}

std::optional<qsizetype> Quiz::nextOpen(const QuizAttempt& attempt) const {
    // Goes by the order of the questions, not of answering: with questions 1 and 3 answered,
    // position 1 comes back.
    for (qsizetype i = 0; i < questions.size(); ++i)
        if (!attempt.chosen.contains(questions[i].id))
            return i;
    return std::nullopt;
}

int Quiz::correctCount(const QuizAttempt& attempt) const {
    int n = 0;
    // Counts over the quiz's present questions, so a choice for a question no longer in the quiz
    // adds nothing. Whether it was right comes from the stored choice, not from the question's
    // present answers.
    for (const QuizQuestion& q : questions)
        n += attempt.chosen.contains(q.id) && attempt.chosen[q.id].correct ? 1 : 0;
    return n;
}

int Quiz::answeredCount(const QuizAttempt& attempt) const {
    int n = 0;
    for (const QuizQuestion& q : questions)
        n += attempt.chosen.contains(q.id) ? 1 : 0;
    return n;
}

double Quiz::score(const QuizAttempt& attempt) const {
    // An empty quiz scores 0 instead of dividing by zero; 2 right of 3 gives about 66.7.
    return questions.isEmpty() ? 0.0 : 100.0 * correctCount(attempt) / double(questions.size());
}

QuizBook::QuizBook(const Seed& seed) {
    for (const QJsonValue& course : seed.courses)
        for (const char* list : {"terms", "services"})
            for (const QJsonValue& term : course[QLatin1String(list)].toArray())
                for (const QJsonValue& lecture : term["lectures"].toArray()) {
                    const int lectureId = lecture["id"].toInt();
                    QJsonArray quizzes = lecture["quizzes"].toArray();
                    // Quizzes from the teacher tree are found by the lecture id as text and follow
                    // the lecture's own.
                    const QJsonArray added =
                        seed.teacherTree["elements"][QString::number(lectureId)]["quizzes"].toArray();
                    for (const QJsonValue& q : added)
                        quizzes.append(q);
                    for (const QJsonValue& q : std::as_const(quizzes))
                        seedQuiz(seed, q.toObject(), lectureId, course["teacher_id"].toInt());
                }
}

void QuizBook::seedQuiz(const Seed& seed, const QJsonObject& record, int lectureId, int teacherId) {
    Quiz quiz;
    quiz.id = record["id"].toInt();
    quiz.lectureId = lectureId;
    quiz.teacherId = teacherId;
    quiz.en = record["name"]["en"].toString();
    quiz.ar = record["name"]["ar"].toString();
    quiz.canRepeat = record["can_repeat"].toInt(1);
    quiz.published = true;
    // Seed ids are kept when given, so that the new ones of the run come after them.
    const auto idOf = [](const QJsonValue& v, int& last) {
        const int given = v["id"].toInt();
        // With the counter at 7000, a given 7005 raises it to 7005, and the next record without an
        // id gets 7006.
        last = std::max(last, given);
        return given ? given : ++last;
    };
    for (const QJsonValue& v : record["questions"].toArray()) {
        QuizQuestion q;
        q.id = idOf(v, m_lastQuestionId);
        q.en = v["text"]["en"].toString();
        q.ar = v["text"]["ar"].toString();
        q.equation = v["equation"].toString();
        q.multi = v["multi"].toInt(1);
        if (const QString picture = v["picture"].toString(); !picture.isEmpty()) {
            q.pictureUrl = seed.pictureUrl(picture);
            q.pictureName = picture + QStringLiteral(".png");
        }
        // A position in the answer list, not an id; when absent it is 0, the first answer. For
        // right or wrong questions 0 means "Right" and 1 "Wrong".
        const int correct = v["correct"].toInt();
        QJsonArray answers = v["answers"].toArray();
        if (q.multi == 0) { // always "Right" then "Wrong"; the seed may give their ids
            const QJsonArray given = answers;
            answers = QJsonArray{};
            for (const auto& [index, en, ar] :
                 {std::tuple{0, "Right", "صح"}, std::tuple{1, "Wrong", "خطأ"}}) {
                QJsonObject a{{"en", QString::fromUtf8(en)}, {"ar", QString::fromUtf8(ar)}};
                // An answer the seed does not list stays without an id, and idOf numbers it below.
                if (index < given.size())
                    a["id"] = given[index]["id"];
                answers.append(a);
            }
        }
        for (qsizetype i = 0; i < answers.size(); ++i) {
            const QJsonValue a = answers.at(i);
            q.answers.append(QuizAnswer{idOf(a, m_lastAnswerId), a["en"].toString(), a["ar"].toString(),
                                        a["equation"].toString(), i == correct});
        }
        quiz.questions.append(q);
    }
    for (const QJsonValue& taken : record["taken"].toArray()) {
        QuizAttempt attempt;
        const QJsonArray chosen = taken["chosen"].toArray();
        // Entry i is the position of the answer chosen for question i; entries beyond the last
        // question are ignored.
        for (qsizetype i = 0; i < chosen.size() && i < quiz.questions.size(); ++i) {
            const QuizQuestion& q = quiz.questions[i];
            // A position outside the list gives a default answer, stored as id 0 and not correct.
            const QuizAnswer& a = q.answers.value(chosen[i].toInt());
            attempt.chosen.insert(q.id, {a.id, a.correct});
        }
        // Finished is worked out, not read: fewer choices than questions leave the attempt open
        // and unscored.
        attempt.finished = !quiz.nextOpen(attempt).has_value();
        attempt.scored = attempt.finished;
        attempts(taken["student"].toInt(), quiz.id).append(attempt);
    }
    // Moved last, because the attempts above still read the quiz's questions and id.
    add(std::move(quiz));
}

// The pointer goes into the map and must not be used after the quiz is removed.
Quiz* QuizBook::quiz(int id) {
    const auto it = m_quizzes.find(id);
    return it == m_quizzes.end() ? nullptr : &*it;
}

const Quiz* QuizBook::quiz(int id) const {
    const auto it = m_quizzes.find(id);
    return it == m_quizzes.end() ? nullptr : &*it;
}

int QuizBook::quizOfQuestion(int questionId) const {
    for (const Quiz& q : m_quizzes)
        if (q.indexOf(questionId) >= 0)
            return q.id;
    return 0;
}

const QuizAttempt* QuizBook::lastFinished(int userId, int quizId) const {
    // constFind leaves the map as it is, whereas attempts() creates an empty list for a new pair.
    const auto it = m_attempts.constFind(key(userId, quizId));
    if (it == m_attempts.constEnd())
        return nullptr;
    // Searches from the newest back, so a retake still under way does not hide the finished
    // attempt before it.
    for (auto a = it->crbegin(); a != it->crend(); ++a)
        if (a->finished)
            return &*a;
    return nullptr;
}

} // namespace sandbox
