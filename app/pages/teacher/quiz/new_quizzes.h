#pragma once

#include <QProperty>
#include <QWidget>

#include <memory>
#include <optional>

class CourseTeacherController;
class QAbstractButton;
class QScrollArea;
class QuizzTeacherController;
namespace engine {
class DragList;
}
namespace teacher_form {
class Field;
}

// The teacher's page of one quiz of a lecture: its two names and its number of replays, and once
// the quiz exists its questions, reordered by dragging (or Alt+Up/Alt+Down), opened for editing,
// deleted after a confirmation, and the link to a new question. Without a quiz id it makes a new
// quiz ("Next"); once that quiz is made, or with an id, it edits it ("Save").
class NewQuizzes : public QWidget {
    Q_OBJECT
public:
    NewQuizzes(bool isUpdate, std::optional<qint64> quizzId, QWidget* parent = nullptr);
    ~NewQuizzes() override;

    std::optional<qint64> quizzId() const { return m_quizzId; }
    // Edit mode: opened for a quiz, or the quiz it made exists.
    bool editMode() const;

    teacher_form::Field* englishName() const { return m_nameEn; }
    teacher_form::Field* arabicName() const { return m_nameAr; }
    teacher_form::Field* replays() const { return m_replays; }
    QAbstractButton* mainButton() const { return m_main; }
    QAbstractButton* newQuestionLink() const { return m_newQuestion; }
    engine::DragList* questionList() const { return m_list; }
    QWidget* loader() const { return m_loader; }
    QScrollArea* body() const { return m_body; }

    void submit();

private:
    void start();
    void buildBar(QWidget* container);
    void fillList();
    void showState();

    std::optional<qint64> m_quizzId;
    std::shared_ptr<CourseTeacherController> m_course;
    std::shared_ptr<QuizzTeacherController> m_controller;
    // Set after the first frame: whether the page was opened for a quiz.
    QProperty<bool> m_isUpdate{false};

    teacher_form::Field* m_nameEn = nullptr;
    teacher_form::Field* m_nameAr = nullptr;
    teacher_form::Field* m_replays = nullptr;
    QAbstractButton* m_main = nullptr;
    QAbstractButton* m_newQuestion = nullptr;
    QWidget* m_editPart = nullptr;
    QWidget* m_listBlock = nullptr;
    engine::DragList* m_list = nullptr;
    QWidget* m_loader = nullptr;
    QScrollArea* m_body = nullptr;
};
