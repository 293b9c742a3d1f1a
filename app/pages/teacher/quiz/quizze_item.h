#pragma once

#include "widgets/tap_frame.h"

#include <QString>

#include <memory>

class IconButton;
class QuizzTeacherController;

// The row of one question in the quiz page's list: the sort handle, the question's English text,
// its equation when it has one, and its kind. A tap opens the question in its editor; the corner's
// close button deletes the question once the teacher confirmed it.
class QuizzeItem : public TapFrame {
    Q_OBJECT
public:
    QuizzeItem(QString equation, qint64 id, QString question, qint64 multi, QWidget* parent = nullptr);

    qint64 id() const { return m_id; }
    IconButton* deleteButton() const { return m_delete; }

    void openForEdit();
    void askToDelete();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    std::shared_ptr<QuizzTeacherController> m_controller;
    QString m_equation;
    qint64 m_id;
    QString m_question;
    qint64 m_multi;
    IconButton* m_delete;
};
