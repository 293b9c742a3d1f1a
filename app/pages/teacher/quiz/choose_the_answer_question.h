#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QuizzTeacherController;
namespace quiz_editor {
class EquationRow;
class HtmlField;
} // namespace quiz_editor

// The editor of one multiple-choice question: its English and Arabic text, a picture and an
// equation, the one correct answer, and the list of other answers, each editable in its sheet and
// deletable after a confirmation. It writes a new question, or the saved question `id` when
// `isEdit`; "New Question" saves and goes on, "Save & publish" saves and publishes the quiz.
// Everything it shows is the quiz controller's.
class ChooseTheAnswerQuestion : public QWidget {
    Q_OBJECT
public:
    ChooseTheAnswerQuestion(bool isEdit = false, std::optional<qint64> id = std::nullopt,
                            QWidget* parent = nullptr);
    ~ChooseTheAnswerQuestion() override;

    bool isEdit() const { return m_isEdit && m_id.has_value(); }
    quiz_editor::HtmlField* questionEnglish() const { return m_questionEn; }
    quiz_editor::HtmlField* questionArabic() const { return m_questionAr; }
    quiz_editor::EquationRow* questionEquation() const { return m_questionEquation; }
    quiz_editor::HtmlField* correctEnglish() const { return m_correctEn; }
    quiz_editor::HtmlField* correctArabic() const { return m_correctAr; }
    quiz_editor::EquationRow* correctEquation() const { return m_correctEquation; }
    quiz_editor::HtmlField* newAnswerEnglish() const { return m_newEn; }
    quiz_editor::HtmlField* newAnswerArabic() const { return m_newAr; }
    quiz_editor::EquationRow* newAnswerEquation() const { return m_newEquation; }
    QWidget* answerRows() const { return m_rows; }
    QAbstractButton* newAnswerLink() const { return m_newAnswer; }
    QAbstractButton* newQuestionButton() const { return m_newQuestion; }
    QAbstractButton* publishButton() const { return m_publish; }

    void addAnswer();
    void save(bool addAnother);

private:
    std::shared_ptr<QuizzTeacherController> m_controller;
    bool m_isEdit;
    std::optional<qint64> m_id;
    quiz_editor::HtmlField* m_questionEn;
    quiz_editor::HtmlField* m_questionAr;
    quiz_editor::EquationRow* m_questionEquation;
    quiz_editor::HtmlField* m_correctEn;
    quiz_editor::HtmlField* m_correctAr;
    quiz_editor::EquationRow* m_correctEquation;
    quiz_editor::HtmlField* m_newEn;
    quiz_editor::HtmlField* m_newAr;
    quiz_editor::EquationRow* m_newEquation;
    QWidget* m_rows;
    QAbstractButton* m_newAnswer;
    QAbstractButton* m_newQuestion;
    QAbstractButton* m_publish;
};
