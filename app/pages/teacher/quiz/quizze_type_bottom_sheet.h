#pragma once

#include <QWidget>

class QAbstractButton;

// The sheet in which the teacher chooses the kind of a new question: each button closes it, empties
// the question being written and opens that kind's editor.
class QuizzeTypeBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit QuizzeTypeBottomSheet(QWidget* parent = nullptr);
    QAbstractButton* rightAndWrong() const { return m_rightAndWrong; }
    QAbstractButton* chooseTheAnswer() const { return m_chooseTheAnswer; }

private:
    QAbstractButton* m_rightAndWrong;
    QAbstractButton* m_chooseTheAnswer;
};
