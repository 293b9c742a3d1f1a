/*
 * Offers the two question kinds as buttons and leads to the editor of the chosen one. Both buttons
 * share one handler, which differs just in the opening function it is given, so a further kind
 * needs a button and an opener of the same signature.
 */
#include "pages/teacher/quiz/quizze_type_bottom_sheet.h"

#include "Controller/teacherController/quizz_teacher_controller.h"
#include "pages/teacher/quiz/quiz_editor_routes.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/element_sheet_parts.h"
#include "widgets/teacher/quiz_editor_parts.h"

#include <QAbstractButton>
#include <QVBoxLayout>

QuizzeTypeBottomSheet::QuizzeTypeBottomSheet(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("QuizzeTypeBottomSheet"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, px(w / 20));
    // The cast is unchecked and relies on the sheet's layout being a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(sheet->layout());
    column->setSpacing(px(w / 30));
    column->addWidget(element_sheet::heading(Translation::translate(QStringLiteral("Question")), sheet));
    m_rightAndWrong = quiz_editor::pageButton(QStringLiteral("Right and Wrong"), false,
                                              QStringLiteral("chooseRightAndWrong"), sheet);
    m_chooseTheAnswer = quiz_editor::pageButton(QStringLiteral("Choose the Answer"), false,
                                                QStringLiteral("chooseTheAnswer"), sheet);
    column->addWidget(m_rightAndWrong);
    column->addWidget(m_chooseTheAnswer);
    column->addStretch(1);

    // The order matters: the sheet goes first so that the editor opens over the page beneath it,
    // and the question is reset before the editor binds to the controller's fields. After
    // closeSheet no member is used. The empty optional asks for a new question.
    const auto choose = [this](void (*open)(std::optional<qint64>)) {
        closeSheet(this);
        quiz_editor::quizController()->resetQuestion();
        open(std::nullopt);
    };
    connect(m_rightAndWrong, &QAbstractButton::clicked, this,
            [choose] { choose(&openRightAndWrongQuestion); });
    connect(m_chooseTheAnswer, &QAbstractButton::clicked, this,
            [choose] { choose(&openChooseTheAnswerQuestion); });
    // Gives the keyboard a starting point on the first choice.
    m_rightAndWrong->setFocus();
}
