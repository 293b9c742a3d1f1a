#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QuizzTeacherController;
namespace quiz_editor {
class EquationRow;
class HtmlField;
} // namespace quiz_editor

// The editor of one right-or-wrong question: its English and Arabic text, a picture, an equation,
// and whether the statement is right or wrong. It writes a new question, or the saved question `id`
// when `fromUpdate`; "New Question" saves and goes on to the next one, "Save & publish" saves and
// publishes the quiz. Everything it shows is the quiz controller's.
class RightAndWrongQuestion : public QWidget {
    Q_OBJECT
public:
    RightAndWrongQuestion(bool fromUpdate = false, std::optional<qint64> id = std::nullopt,
                          QWidget* parent = nullptr);
    ~RightAndWrongQuestion() override;

    bool isEdit() const { return m_fromUpdate && m_id.has_value(); }
    quiz_editor::HtmlField* english() const { return m_english; }
    quiz_editor::HtmlField* arabic() const { return m_arabic; }
    quiz_editor::EquationRow* equation() const { return m_equation; }
    QCheckBox* rightBox() const { return m_right; }
    QCheckBox* wrongBox() const { return m_wrong; }
    QAbstractButton* newQuestionButton() const { return m_newQuestion; }
    QAbstractButton* publishButton() const { return m_publish; }

    void save(bool addAnother);

private:
    std::shared_ptr<QuizzTeacherController> m_controller;
    bool m_fromUpdate;
    std::optional<qint64> m_id;
    quiz_editor::HtmlField* m_english;
    quiz_editor::HtmlField* m_arabic;
    quiz_editor::EquationRow* m_equation;
    QCheckBox* m_right;
    QCheckBox* m_wrong;
    QAbstractButton* m_newQuestion;
    QAbstractButton* m_publish;
};
