#pragma once

#include "Controller/sending_controller.h"
#include "Controller/teacherController/html_editor_handle.h"
#include "engine/async/in_flight.h"
#include "models/teacherModels/quizz_details.h"
#include "utils/math_expression.h"

#include <QList>
#include <QProperty>
#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class CourseTeacherController;

// One row of the quiz page's question list: a question of the loaded quiz, or the blank row that
// ends the list (it is no question and is never dragged).
struct QuizzeItemData {
    bool filler = false;
    QString equation;
    qint64 id = 0;
    // The question's English text, HTML.
    QString question;
    qint64 multi = 0;
    bool operator==(const QuizzeItemData&) const = default;
};
// One drag list; the quiz page shows exactly one.
using QuizzeDragList = QList<QuizzeItemData>;

// The quiz editor: the quiz's names and replays, the loaded quiz and its question rows, and the one
// question being written (texts, equations, picture, answers). Every page of the editor shows these
// fields and calls these operations; every request of the editor goes from here. Registered by
// QuizzTeacherControllerBinding with the quiz page's route.
class QuizzTeacherController : public SendingController {
    Q_OBJECT

public:
    using Answer = models::quizz_details::Answer;
    using Question = models::quizz_details::Question;
    using QuizzDetails = models::quizz_details::QuizzDetails;

    // The delete types the server knows.
    static inline const QString questionType = QStringLiteral("QuizzQuestion");
    static inline const QString answerType = QStringLiteral("QuizzAnswer");

    // Takes the registered CourseTeacherController, whose current lecture the quiz belongs to.
    QuizzTeacherController();
    ~QuizzTeacherController() override;

    // The quiz.
    QProperty<QString> quizzNameEnController;
    QProperty<QString> quizzNameArController;
    // Digits only; sent as "can_repeat", possibly empty.
    QProperty<QString> canRepeatController;

    // What the quiz page's question list shows: one drag list ending with the blank row.
    QProperty<QList<QuizzeDragList>> questionLists;
    // The question ids in their order on screen.
    QProperty<QList<qint64>> questionOrder;

    // The rich-text editors of the multiple-choice page.
    HtmlEditorHandle questionEnEditor;
    HtmlEditorHandle questionArEditor;
    HtmlEditorHandle correctAnswerEnEditor;
    HtmlEditorHandle correctAnswerArEditor;
    HtmlEditorHandle newAnswerEnEditor;
    HtmlEditorHandle newAnswerArEditor;

    // The question's other answers, every one but the correct one, in list order. In create mode
    // each has a local id (negative first, only growing); in edit mode the saved ones have the
    // server's id and those added on the page none.
    QProperty<QList<Answer>> listAnswer;
    // The loaded quiz, replaced whole by each load.
    QProperty<QuizzDetails> quizzDetails;
    // The quiz being edited; 0 until a create succeeded or a load came through.
    QProperty<qint64> currentQuizz{0};
    // The question being edited has a picture: a newly chosen one (filePath) or its stored one.
    QProperty<bool> attach{false};
    QProperty<QString> fileName;
    // The local path of a newly chosen picture; empty when none was chosen.
    QProperty<QString> filePath;
    QProperty<qint64> correctAnswerId{0};
    // A quiz load or a deletion is running.
    QProperty<bool> isLoading{true};
    // Right-or-wrong: which answer is the correct one (at most one is set).
    QProperty<bool> isRight{false};
    QProperty<bool> isWrong{false};

    // The question being written: texts as HTML, equations as TeX.
    QProperty<QString> questionEnController;
    QProperty<QString> questionArController;
    QProperty<QString> questionEquationController;
    QProperty<MathExpression> questionMathController;
    QProperty<QString> correctAnswerEnController;
    QProperty<QString> correctAnswerArController;
    QProperty<MathExpression> correctAnswerMathController;
    QProperty<MathExpression> newAnswerMathController;
    QProperty<QString> correctAnswerEquationController;
    QProperty<QString> newAnswerEnController;
    QProperty<QString> newAnswerArController;
    QProperty<QString> newAnswerEquationController;
    // Right-or-wrong being edited: the file name of its stored picture.
    QProperty<QString> storedFileName;

    // Empties the question being written (texts, equations, picture, answers, the six editors),
    // for a new question. The quiz, its rows and the loaded record stay.
    void resetQuestion();

    // Quiz.
    // Loads the quiz `quizzId` into quizzDetails, the names, the order and the rows; of two loads the
    // one asked for last decides.
    [[nodiscard]] QCoro::Task<> getInitData(qint64 quizzId);
    void updateContentQuestion();
    // "Next" of the quiz page: refuses empty names, creates the quiz in the lecture `classId` and
    // opens the question-kind sheet. Once a quiz was created it renames that one instead, so a
    // second press never makes a second quiz.
    [[nodiscard]] QCoro::Task<> createQuizz(qint64 classId);
    // "Save" of the quiz page: refuses empty names, renames the quiz and opens its lecture's page.
    [[nodiscard]] QCoro::Task<> updateQuizz();
    // Drop handlers of the question list; a question's move posts the new order.
    void onItemReorderCurrentCourses(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex);
    void onListReorderCurrentCourses(int oldListIndex, int newListIndex);
    // Posts the question order; the reply is not used.
    [[nodiscard]] QCoro::Task<> showOrder(QList<qint64> ids);
    // Publishes the quiz (sent once) and goes to its lecture's page.
    [[nodiscard]] QCoro::Task<> publishQuizz();
    // Deletes a question ("QuizzQuestion") or a saved answer ("QuizzAnswer") on the server, sent once;
    // true when the server took it. The caller has asked the teacher to confirm.
    [[nodiscard]] QCoro::Task<bool> deleteItem(qint64 id, QString type);

    // Question saves. `addAnother` is "New Question" (another question follows, the kind sheet
    // opens again); false is "Save & publish". A refused or lost save keeps everything typed.
    [[nodiscard]] QCoro::Task<> createMultiAnswerQuestion(bool addAnother);
    [[nodiscard]] QCoro::Task<> updateMultiAnswerQuestion(qint64 questionId, bool addAnother);
    [[nodiscard]] QCoro::Task<> createRightRongQuestion(bool addAnother);
    [[nodiscard]] QCoro::Task<> updateRightRongQuestion(qint64 questionId, bool addAnother);
    // The question pages' two buttons with their checks, in create (no id) and edit mode alike: a
    // refusal is said in a red snack bar and sends nothing; otherwise the create or update above.
    [[nodiscard]] QCoro::Task<> saveRightWrongQuestion(std::optional<qint64> questionId, bool addAnother);
    [[nodiscard]] QCoro::Task<> saveMultiAnswerQuestion(std::optional<qint64> questionId, bool addAnother);

    // The picture of the question: the system's image dialog, or none.
    [[nodiscard]] QCoro::Task<> pickFile();
    void removeFile();

    // Fill the question pages from the loaded question `questionId`.
    void initMultiAnswerQuestion(qint64 questionId);
    void initRightWrongQuestion(qint64 questionId);

    // Right-or-wrong choice: ticking one unticks the other.
    void setRight(bool ticked);
    void setWrong(bool ticked);

    // The other answers. Positions count in listAnswer from 0.
    // "New Answer": refuses an answer with nothing typed ("Must fill Answer fields"), then adds the
    // typed one (to the loaded question `questionId` in edit mode) and clears the new-answer editors.
    void addNewAnswer(std::optional<qint64> questionId);
    // Create mode: the typed answer joins listAnswer with a new local id.
    void addAnswerTolistAnswer();
    // Edit mode: the typed answer joins the loaded question and listAnswer, without an id.
    void addAnswerToCurrentQuesstion(qint64 questionId);
    // The edit sheet's "Save" for the answer at `position`, texts as typed.
    void updateListAnswer(int position, const QString& english, const QString& arabic,
                          const QString& equation);
    void updateAnswer(int position, qint64 questionId, const QString& english, const QString& arabic,
                      const QString& equation);
    // Create mode: drops the answer at `position`.
    void deleteAnswer(int position);
    // Edit mode: drops the answer at `position` of the loaded question `questionId`; a saved one is
    // deleted on the server (sent once) and comes back when the server did not take the deletion.
    void deleteAnswerFromCurrentQuestion(qint64 questionId, int position);

    // The lecture the quiz belongs to, as the course tree holds it (0 when none).
    qint64 lectureId() const;

protected:
    void onInit() override;

private:
    // A quiz needs a name in one language at least: without any, says so and is true.
    bool refusedUnnamedQuizz();
    // Sends the quiz's names (create or update) with the guard and overlay; true once the server
    // took it and `currentQuizz` holds the id it gave back.
    [[nodiscard]] QCoro::Task<bool> sendQuizz(QString path, models::JsonValue::Object body);
    // What one question save sends and does around the request; the saves differ only there.
    struct QuestionSave;
    [[nodiscard]] QCoro::Task<> saveQuestion(QuestionSave save);
    // A question needs a text or an equation: without any, says so and is true.
    bool refusedUnnamed();
    // Publishes the quiz and goes to the lecture page; false when the server did not take it.
    [[nodiscard]] QCoro::Task<bool> sendPublish();
    // After a save the server took: publish, or reload the quiz and offer the next question; a
    // failed publish comes back to the reloaded quiz page.
    [[nodiscard]] QCoro::Task<> afterQuestionSave(bool addAnother, qint64 reloadId);
    // To the lecture page of the quiz, the one on the stack when there is one.
    void goToLecture();
    // The answer typed in the new-answer fields joins the list, if anything was typed.
    void takeTypedAnswer(std::optional<qint64> questionId);
    void emptyNewAnswer();
    void clearForFill();
    const Question* loadedQuestion(qint64 questionId) const;
    [[nodiscard]] QCoro::Task<> deleteSavedAnswer(qint64 questionId, int position, int index, Answer answer);

    struct Impl;
    std::unique_ptr<Impl> d;
};
