#pragma once

#include "models/teacherModels/quizz_details.h"
#include "utils/math_expression.h"
#include "widgets/teacher/answer_item.h"

#include <QProperty>
#include <QString>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QuizzTeacherController;
namespace quiz_editor {
class EquationRow;
class HtmlField;
} // namespace quiz_editor

// The sheet that edits one of the other answers: its English and Arabic texts and its equation,
// copies until "Save", which stores them as typed in the answer the sheet was opened for.
class EditAnswerBottomSheet : public QWidget {
    Q_OBJECT
public:
    using Answer = models::quizz_details::Answer;

    // `questionId`: in edit mode the question the answer belongs to.
    EditAnswerBottomSheet(Answer answer, int position, bool isEdit, qint64 questionId = 0,
                          QWidget* parent = nullptr);
    ~EditAnswerBottomSheet() override;

    QLabel* title() const { return m_title; }
    quiz_editor::HtmlField* english() const { return m_english; }
    quiz_editor::HtmlField* arabic() const { return m_arabic; }
    quiz_editor::EquationRow* equation() const { return m_equation; }
    QAbstractButton* saveButton() const { return m_save; }

    QProperty<QString> englishText;
    QProperty<QString> arabicText;
    QProperty<QString> equationText;
    // The equation sheet's state for this answer, starting empty at each opening.
    QProperty<MathExpression> math;

    void save();

private:
    std::shared_ptr<QuizzTeacherController> m_controller;
    ListedAnswer m_listed;
    QLabel* m_title;
    quiz_editor::HtmlField* m_english;
    quiz_editor::HtmlField* m_arabic;
    quiz_editor::EquationRow* m_equation;
    QAbstractButton* m_save;
};
