/*
 * Lays out a question editor as one column. The question, the correct answer and the next new
 * answer each have an English field, an Arabic field and an equation row, bound to values of the
 * quiz controller. Between the last two groups stands a list rebuilt from the controller's
 * answers. Adding an answer and saving read nothing from the widgets: they tell the controller
 * which saved question is meant, if any, and it works from its own values.
 */
#include "pages/teacher/quiz/choose_the_answer_question.h"

#include "Controller/teacherController/quizz_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/teacher/quiz/question_page_parts.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/answer_item.h"
#include "widgets/teacher/element_sheet_parts.h"
#include "widgets/teacher/quiz_editor_parts.h"

#include <QAbstractButton>
#include <QVBoxLayout>

using quiz_editor::EquationRow;
using quiz_editor::HtmlField;
using quiz_editor::placeOf;

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

} // namespace

ChooseTheAnswerQuestion::ChooseTheAnswerQuestion(bool isEdit, std::optional<qint64> id, QWidget* parent)
    : QWidget(parent)
    , m_controller(quiz_editor::quizController())
    , m_isEdit(isEdit)
    , m_id(id) {
    setObjectName(QStringLiteral("ChooseTheAnswerQuestion"));
    setAccessibleName(tr_("Choose the Answer"));
    // The fields below are handed members of the controller, some by pointer, so they must not
    // outlive it; the destructor sees to that.
    QuizzTeacherController& c = *m_controller;
    const double w = kitW();

    QVBoxLayout* column = question_page::editorFrame(this, QStringLiteral("Choose the Answer"),
                                                     QStringLiteral("chooseTheAnswerBar"));
    QWidget* body = column->parentWidget();
    column->addWidget(element_sheet::heading(tr_("Choose the Answer"), body));
    column->addWidget(quiz_editor::imageBox(m_controller, body));

    m_questionEn = new HtmlField(QStringLiteral("questionEnglish"), tr_("The Question"),
                                 c.questionEnController, &c.questionEnEditor, false, body);
    m_questionAr = new HtmlField(QStringLiteral("questionArabic"), tr_("Arabic The Question"),
                                 c.questionArController, &c.questionArEditor, true, body);
    m_questionEquation =
        new EquationRow(QStringLiteral("questionEquation"), c.questionEquationController,
                        placeOf(c.questionMathController, c.questionEquationController), false, body);
    // The casts give the braced list one element type, which a range-for over different widget
    // classes needs. The order here is the order on the page.
    for (QWidget* part : {static_cast<QWidget*>(m_questionEn), static_cast<QWidget*>(m_questionAr),
                          static_cast<QWidget*>(m_questionEquation)})
        column->addWidget(part);

    column->addWidget(
        quiz_editor::label(QStringLiteral("Correct Answer :"), 1.0 / 26, QFont::DemiBold, body));
    m_correctEn = new HtmlField(QStringLiteral("correctEnglish"), tr_("correct answer"),
                                c.correctAnswerEnController, &c.correctAnswerEnEditor, false, body);
    m_correctAr = new HtmlField(QStringLiteral("correctArabic"), tr_("Arabic correct answer"),
                                c.correctAnswerArController, &c.correctAnswerArEditor, true, body);
    m_correctEquation = new EquationRow(
        QStringLiteral("correctEquation"), c.correctAnswerEquationController,
        placeOf(c.correctAnswerMathController, c.correctAnswerEquationController), false, body);
    for (QWidget* part : {static_cast<QWidget*>(m_correctEn), static_cast<QWidget*>(m_correctAr),
                          static_cast<QWidget*>(m_correctEquation)})
        column->addWidget(part);

    column->addWidget(
        quiz_editor::label(QStringLiteral("Rest of Answers :"), 1.0 / 26, QFont::DemiBold, body));
    // The answers have a container of their own, so a change of the list replaces only these rows.
    // The fields around them keep their focus and cursor.
    m_rows = new QWidget(body);
    m_rows->setObjectName(QStringLiteral("answerRows"));
    auto* rowsColumn = new QVBoxLayout(m_rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(px(w / 40));
    column->addWidget(m_rows);
    const std::shared_ptr<QuizzTeacherController> controller = m_controller;
    // The same rule as isEdit(): the flag counts only together with an id. The 0 below therefore
    // occurs without an id only when edit is false.
    const bool edit = isEdit && id.has_value();
    const qint64 questionId = id.value_or(0);
    // Later: a row's own sheet may be what changed the list.
    engine::rebuildLater(m_rows, [controller, edit, questionId](QWidget* container) {
        // Read outside the untracked block, so that a change of the list rebuilds the rows. What
        // the rows read while they are being made doesn't count.
        const QList<models::quizz_details::Answer> answers = controller->listAnswer.value();
        engine::untracked([&] {
            // Each row is given its position, which is why all of them are made anew. When the
            // answer at 1 is removed from three, the one that was at 2 must now be told 1.
            for (int i = 0; i < answers.size(); ++i)
                container->layout()->addWidget(
                    new answerItem(controller, answers.at(i), i, edit, questionId, container));
        });
    });

    // These fields hold the answer still being written. It isn't part of the list above until the
    // link hands it to the controller through addAnswer().
    m_newEn = new HtmlField(QStringLiteral("newAnswerEnglish"), tr_("Answer"), c.newAnswerEnController,
                            &c.newAnswerEnEditor, false, body);
    m_newAr = new HtmlField(QStringLiteral("newAnswerArabic"), tr_("Arabic answer"), c.newAnswerArController,
                            &c.newAnswerArEditor, true, body);
    m_newEquation =
        new EquationRow(QStringLiteral("newAnswerEquation"), c.newAnswerEquationController,
                        placeOf(c.newAnswerMathController, c.newAnswerEquationController), false, body);
    for (QWidget* part : {static_cast<QWidget*>(m_newEn), static_cast<QWidget*>(m_newAr),
                          static_cast<QWidget*>(m_newEquation)})
        column->addWidget(part);
    m_newAnswer = quiz_editor::plusLink(QStringLiteral("New Answer"), QStringLiteral("newAnswerLink"), body);
    connect(m_newAnswer, &QAbstractButton::clicked, this, &ChooseTheAnswerQuestion::addAnswer);
    column->addWidget(m_newAnswer, 0, Qt::AlignLeading);

    // The flag from the two buttons goes through save() to the controller unchanged; it tells
    // whether another question is to follow.
    const auto buttons =
        question_page::saveButtons(this, column, [this](bool addAnother) { save(addAnother); });
    m_newQuestion = buttons.newQuestion;
    m_publish = buttons.publish;
}

// This can't be left to QWidget's destructor, which deletes children only after m_controller has
// been released.
ChooseTheAnswerQuestion::~ChooseTheAnswerQuestion() {
    // The links go before the controller they read.
    engine::deleteChildren(this);
}

// Without a saved question the controller gets no id; the text of the answer is already in its own
// fields.
void ChooseTheAnswerQuestion::addAnswer() {
    m_controller->addNewAnswer(isEdit() ? m_id : std::nullopt);
}

void ChooseTheAnswerQuestion::save(bool addAnother) {
    // An id given without the flag is dropped: with isEdit false and id 5, question 5 isn't named
    // to the controller and the save is that of a new question.
    const std::optional<qint64> id = isEdit() ? m_id : std::nullopt;
    engine::detach(m_controller.get(), m_controller->saveMultiAnswerQuestion(id, addAnother));
}
