#pragma once

#include "../teacher_lecture/lecture_fixture.h"

#include "Controller/controller_views.h"
#include "Controller/teacherController/quizz_teacher_controller.h"
#include "engine/async/later_turn.h"
#include "pages/teacher/quiz/choose_the_answer_question.h"
#include "pages/teacher/quiz/new_quizzes.h"
#include "pages/teacher/quiz/quiz_editor_routes.h"
#include "pages/teacher/quiz/quizze_item.h"
#include "pages/teacher/quiz/quizze_type_bottom_sheet.h"
#include "pages/teacher/quiz/right_and_wrong_question.h"
#include "widgets/delete_conformation.h"
#include "widgets/insert_question_math.h"
#include "widgets/kit_support.h"
#include "widgets/math_keyboard.h"

#include <QAbstractButton>
#include <QTest>

namespace testing {

// The quiz of lecture 40 as the server sends it: a right-or-wrong question with an equation, a
// multiple-choice question (multi 1) with three answers, and one of multi 2 without an equation.
inline QByteArray quizReply() {
    QByteArray reply =
        R"({"success":true,"message":"","data":{"id":5,"name":"Vectors quiz","name_ar":"اختبار المتجهات",
"can_repeat":2,"questions":[
 {"id":11,"question":"<p>Vectors add</p>","question_ar":"<p>تجمع</p>","equation":"a+b","multi":0,
  "has_media":false,"media":[],"answers":[{"id":101,"answer":"Right","answer_ar":"صح","correct":1,
  "quizz_question_id":11},{"id":102,"answer":"Wrong","answer_ar":"خطأ","correct":0,"quizz_question_id":11}]},
 {"id":12,"question":"<p>Pick the unit</p>","question_ar":"","equation":"","multi":1,"has_media":false,
  "media":[],"answers":[{"id":201,"answer":"Newton","answer_ar":"نيوتن","correct":1,"quizz_question_id":12},
  {"id":202,"answer":"Metre","answer_ar":"متر","correct":0,"quizz_question_id":12,"equation":"m"},
  {"id":203,"answer":"Second","answer_ar":"ثانية","correct":0,"quizz_question_id":12}]},
 {"id":13,"question":"<p>Pick the vector</p>","question_ar":"","multi":2,"has_media":false,"media":[],
  "answers":[{"id":301,"answer":"Speed","correct":0,"quizz_question_id":13},
  {"id":302,"answer":"Velocity","correct":1,"quizz_question_id":13}]}]}})";
    // Every record carries its dates.
    return reply.replace(
        R"({"id":)",
        R"({"created_at":"2024-03-05T18:20:00.000000Z","updated_at":"2024-03-05T18:20:00.000000Z","id":)");
}

inline QByteArray okReply(const QByteArray& message = {}) {
    return R"({"success":true,"message":")" + message + R"(","data":{"id":5}})";
}

// The top page (under any sheet) as `Page`, once it is shown.
template <class Page> Page* shownPage() {
    Page* page = nullptr;
    const bool found = QTest::qWaitFor([&] {
        page = nullptr;
        if (QWidget* top = engine::navigator().currentPage())
            page = qobject_cast<Page*>(top);
        return page != nullptr;
    });
    Q_UNUSED(found);
    return page;
}

// A sheet of type `Sheet` shown on top, once it is.
template <class Sheet> Sheet* shownSheet() {
    Sheet* sheet = nullptr;
    const bool found = QTest::qWaitFor([&] {
        QWidget* top = engine::navigator().currentPage();
        sheet = top ? top->findChild<Sheet*>() : nullptr;
        if (!sheet)
            sheet = top ? qobject_cast<Sheet*>(top) : nullptr;
        return sheet != nullptr;
    });
    Q_UNUSED(found);
    return sheet;
}

// Types `tex` on the equation sheet shown on top and inserts it; false when no sheet came.
inline bool insertEquation(const QString& tex) {
    InsertQuestionMath* sheet = shownSheet<InsertQuestionMath>();
    if (!sheet)
        return false;
    QTest::keyClicks(sheet->keyboard(), tex);
    QTest::mouseClick(sheet->insertButton(), Qt::LeftButton, {}, sheet->insertButton()->rect().center());
    return QTest::qWaitFor([sheet] { return shownSheet<InsertQuestionMath>() != sheet; });
}

inline void tap(QWidget* widget) {
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The lecture fixture with the quiz editor's route, the program's wiring (the equation sheet
// included) and a fake picture dialog.
class QuizFixture : public LectureFixture {
public:
    QuizFixture() {
        std::vector<engine::RouteEntry> routes = lectureRoutes();
        for (engine::RouteEntry& route : quizEditorRoutes())
            routes.push_back(std::move(route));
        for (const char* name : {"/SeeAllTeacher", "/DetailsCourse", "/DetailsSubCourse", "/home"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring(); // the program's quiz editor in place of the lecture fixture's recorder
        controllerViews().pickFile = [this](PickKind) { return pickLater(picked); };
        loaded(lectureWith());
        server.on(QStringLiteral("teacher/courses/quizz"), ScriptedReply::json(200, quizReply()));
        server.on(QStringLiteral("teacher/courses/show_order"), ScriptedReply::json(200, okReply()));
    }

    [[nodiscard]] static QCoro::Task<std::optional<PickedFile>> pickLater(std::optional<PickedFile> answer) {
        auto later = engine::laterTurn();
        co_await later;
        co_return answer;
    }

    // The quiz page opened as the lecture's settings open it, once shown (and loaded, for an id).
    NewQuizzes* openQuiz(std::optional<qint64> id) {
        kitPages().openQuizEditor(id);
        NewQuizzes* page = shownPage<NewQuizzes>();
        if (page && id) {
            const bool came = QTest::qWaitFor(
                [&] { return !quiz()->isLoading.value() && quiz()->currentQuizz.value() == *id; });
            Q_UNUSED(came);
        } else {
            QTest::qWait(1); // the page starts after its first frame
        }
        return page;
    }

    std::shared_ptr<QuizzTeacherController> quiz() {
        return engine::registry().find<QuizzTeacherController>();
    }

    QList<RecordedRequest> requestsTo(const QString& path) const { return server.requestsTo(path); }

    std::optional<PickedFile> picked;
};

} // namespace testing
