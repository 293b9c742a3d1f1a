#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QuizzeController;

// A page on which the student answers the displayed question of the registered QuizzeController:
// the app bar, the progress ring, the question and its answers, "Next" and "I'm done". It follows
// the controller's fields; of its own it keeps only which answer row has the keyboard's focus.
class QuizQuestionPage : public QWidget {
    Q_OBJECT

public:
    QAbstractButton* nextButton() const { return m_next; }
    QAbstractButton* doneButton() const { return m_done; }
    // The opacity "Next" is drawn with: dimmed before an answer.
    qreal nextOpacity() const;

protected:
    QuizQuestionPage(bool multipleChoice, const QString& lectureName, const QString& quizName,
                     QWidget* parent);

private:
    void buildBody(QWidget* body);

    bool m_multipleChoice;
    std::shared_ptr<QuizzeController> m_quiz;
    // The answer whose row had the keyboard's focus when it was chosen: the rows built again for
    // its grade give the focus back to its row.
    std::optional<qint64> m_focusQuestion;
    std::optional<qint64> m_focusAnswer;
    QAbstractButton* m_next = nullptr;
    QAbstractButton* m_done = nullptr;
    QGraphicsOpacityEffect* m_nextLook = nullptr;
};

// A multiple-choice question: each answer's HTML and equation; the body scrolls.
class chooseTherRight : public QuizQuestionPage {
    Q_OBJECT
public:
    chooseTherRight(const QString& lectureName, const QString& quizName, QWidget* parent = nullptr);
};

// A right-or-wrong question: a mark box and the answer's text per answer.
class RightAndWrong : public QuizQuestionPage {
    Q_OBJECT
public:
    RightAndWrong(const QString& lectureName, const QString& quizName, QWidget* parent = nullptr);
};
