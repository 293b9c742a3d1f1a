#pragma once

#include "../course/course_fixture.h"

#include "Controller/quizze_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testing {

inline QJsonObject bilingualName(const QString& en, const QString& ar) {
    return {{"en", en}, {"ar", ar}};
}

// A question of the quiz: two answers 11 and 12 (the first one marked correct, as a careless
// server might send it before the answer), at `current` of `total` (-1: left out).
inline QJsonObject questionJson(int id, int multi, int current, int total, bool hasNext = false) {
    QJsonObject question{{"id", id},
                         {"quizz_id", 5},
                         {"question", QStringLiteral("<p>Is 2 + 2 = 4?</p>")},
                         {"equation", QStringLiteral("x^2=4")},
                         {"multi", multi},
                         {"has_next", hasNext},
                         {"answers", QJsonArray{QJsonObject{{"id", 11}, {"answer", "Yes"}, {"correct", 1}},
                                                QJsonObject{{"id", 12}, {"answer", "No"}, {"correct", 0}}}}};
    if (current >= 0)
        question.insert("current_question", current);
    if (total >= 0)
        question.insert("total_question", total);
    return question;
}

inline QByteArray envelope(const QJsonValue& data, bool success = true) {
    QJsonObject reply{{"success", success}, {"message", success ? "" : "Not now"}, {"data", data}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

inline ScriptedReply ok(const QJsonValue& data) {
    return ScriptedReply::json(200, envelope(data));
}

inline ScriptedReply refused() {
    return ScriptedReply::json(200, envelope(QJsonValue::Null, false));
}

// The answer reply: the chosen answer's grading and every answer's "correct".
inline ScriptedReply graded(int question, int chosen, int correct, bool withList = true) {
    QJsonObject data{
        {"student_answer",
         QJsonObject{{"quizz_question_id", question}, {"quizz_answer_id", chosen}, {"correct", correct}}}};
    if (withList)
        data.insert("answers", QJsonArray{QJsonObject{{"id", 11}, {"correct", 1}},
                                          QJsonObject{{"id", 12}, {"correct", 0}}});
    return ok(data);
}

inline QJsonObject scoreJson(double score) {
    return {{"score", score},
            {"coins", 3},
            {"questions",
             QJsonArray{QJsonObject{{"id", 1}, {"correct", 1}}, QJsonObject{{"id", 2}, {"correct", 0}}}}};
}

// The course fixture with the lecture page a quiz opens from and the lecture view's quiz
// controller.
class QuizFixture : public CourseFixture {
public:
    QuizFixture() {
        engine::detach(nullptr, engine::navigator().pushPage(QString(RouteName::lectureDetails), [] {
            return new StandIn(QStringLiteral("/LectureDetails"));
        }));
        quiz = engine::registry().put(std::make_shared<QuizzeController>());
        lecture.lecture.id = 31;
        lecture.lecture.name.en = QStringLiteral("Limits");
        lecture.lecture.name.ar = QStringLiteral("النهايات");
        quizze.id = 5;
        quizze.name.en = QStringLiteral("Quiz 1");
        quizze.name.ar = QStringLiteral("اختبار 1");
        quizze.isPurchased = 1;
    }

    // Starts the quiz as the quiz row does and waits for its first request's end.
    bool open() { return await(quiz->getCurrentQuession(quizze, lecture, true)); }
    models::Answers answer(qint64 id) const {
        for (const models::Answers& a :
             quiz->displayedQuestion.value().answers.value_or(QList<models::Answers>()))
            if (a.id == id)
                return a;
        return {};
    }
    QList<RecordedRequest> sent(const QString& path) const { return server.requestsTo(path); }

    std::shared_ptr<QuizzeController> quiz;
    models::lecture_details::LectureDetailsModel lecture;
    models::Quizze quizze;
};

} // namespace testing
