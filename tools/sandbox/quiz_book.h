#pragma once

#include "sandbox/seed.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace sandbox {

struct QuizAnswer {
    int id = 0;
    QString en, ar, equation;
    bool correct = false;
};

struct QuizQuestion {
    int id = 0;
    QString en, ar, equation;
    int multi = 1;                   // 0: right or wrong, anything else: multiple choice
    QString pictureUrl, pictureName; // empty without a picture
    QList<QuizAnswer> answers;

    const QuizAnswer* answer(int answerId) const;
};

// One go of a student at a quiz: the answer chosen per question and whether it was right.
struct QuizAttempt {
    struct Choice {
        int answerId = 0;
        bool correct = false;
    };
    QHash<int, Choice> chosen;
    bool finished = false;
    // The score of a finished attempt was asked for: the next open starts a retake.
    bool scored = false;
};

struct Quiz {
    int id = 0;
    int lectureId = 0;
    int teacherId = 0;
    QString en, ar;
    int canRepeat = 0; // retakes after the first attempt
    bool published = false;
    QList<QuizQuestion> questions;

    qsizetype indexOf(int questionId) const;
    // Position of the first question the attempt has not answered; none when all are.
    std::optional<qsizetype> nextOpen(const QuizAttempt& attempt) const;
    int correctCount(const QuizAttempt& attempt) const;
    int answeredCount(const QuizAttempt& attempt) const;
    double score(const QuizAttempt& attempt) const;
};

// The quizzes of every lecture with their questions and the students' attempts, for the run. Which
// quizzes a lecture lists, in which order and whether shown, stays with the teacher's tree; this
// holds what they contain.
class QuizBook {
public:
    QuizBook() = default;
    // The quizzes of the seed's lectures (courses.json and the teacher tree's elements), and the
    // attempts a seed quiz names under "taken".
    explicit QuizBook(const Seed& seed);

    Quiz* quiz(int id);
    const Quiz* quiz(int id) const;
    // The quiz holding the question; 0 when none does.
    int quizOfQuestion(int questionId) const;
    QList<int> ids() const { return m_quizzes.keys(); }
    void add(Quiz quiz) { m_quizzes.insert(quiz.id, std::move(quiz)); }
    void remove(int id) { m_quizzes.remove(id); }

    int newQuestionId() { return ++m_lastQuestionId; }
    int newAnswerId() { return ++m_lastAnswerId; }

    QList<QuizAttempt>& attempts(int userId, int quizId) { return m_attempts[key(userId, quizId)]; }
    const QList<QuizAttempt> attemptsOf(int userId, int quizId) const {
        return m_attempts.value(key(userId, quizId));
    }
    // The latest attempt that was finished; none before the first one ends.
    const QuizAttempt* lastFinished(int userId, int quizId) const;

private:
    static QString key(int userId, int quizId) { return QStringLiteral("%1:%2").arg(userId).arg(quizId); }
    void seedQuiz(const Seed& seed, const QJsonObject& record, int lectureId, int teacherId);

    QMap<int, Quiz> m_quizzes;
    QHash<QString, QList<QuizAttempt>> m_attempts;
    int m_lastQuestionId = 7000;
    int m_lastAnswerId = 8000;
};

} // namespace sandbox
