#pragma once

#include "models/teacherModels/quizz_details.h"

#include <QList>
#include <QWidget>

#include <memory>

class IconButton;
class QuizzTeacherController;

// An answer as its row listed it: the record, its place then and whether the page edits a saved
// question, with that question (the page's, else the answer's own). The row and the answer's edit
// sheet act on it alike.
struct ListedAnswer {
    using Answer = models::quizz_details::Answer;
    ListedAnswer(Answer answer, int position, bool isEdit, qint64 questionId);

    Answer answer;
    int position;
    bool isEdit;
    qint64 questionId;
};

// One of the other answers of a multiple-choice question: its English text, its equation when it
// has one, the edit icon that opens the answer's sheet and, unless it is the list's only answer, the
// delete button, which asks for a confirmation first.
class answerItem : public QWidget {
    Q_OBJECT
public:
    using Answer = models::quizz_details::Answer;

    // `questionId`: in edit mode the question the page edits (an answer added there has none of its
    // own).
    answerItem(std::shared_ptr<QuizzTeacherController> controller, Answer answer, int position, bool isEdit,
               qint64 questionId = 0, QWidget* parent = nullptr);

    const Answer& answer() const { return m_listed.answer; }
    int position() const { return m_listed.position; }
    IconButton* editButton() const { return m_edit; }
    // Null while the answer is the list's only one.
    IconButton* deleteButton() const { return m_delete; }

    void openEditSheet();
    // The confirmation; its Delete removes the answer.
    void askToDelete();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<QuizzTeacherController> m_controller;
    ListedAnswer m_listed;
    IconButton* m_edit;
    IconButton* m_delete = nullptr;
};

// Where `answer` stands now in `list`: at `hint` when it is still there, else the place of the answer
// with its id (a saved one) or of the one with all its texts (a local one); -1 when it is gone.
int answerPosition(const QList<models::quizz_details::Answer>& list,
                   const models::quizz_details::Answer& answer, int hint);
