#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class ActiveClassController;
class QAbstractButton;
class QLabel;
namespace teacher_form {
class Field;
}

// The paid-class form ("/NewActiveCourse"): a new class, or an edit of the class `classId`. Its
// course, the lectures it covers, its name and price, and its sessions: the rows, and the one being
// prepared in the session block. Everything lives in ActiveClassController; the form closes only
// once the server took the class, and says why otherwise.
class NewActiveCourse : public QWidget {
    Q_OBJECT
public:
    explicit NewActiveCourse(std::optional<qint64> classId, QWidget* parent = nullptr);
    ~NewActiveCourse() override;

    bool editing() const { return m_classId.has_value(); }
    // What the controls do.
    void save();
    void newSession();
    void openCourses();
    void openLectures();

    teacher_form::Field* courseField() const { return m_course; }
    teacher_form::Field* nameField() const { return m_name; }
    teacher_form::Field* priceField() const { return m_price; }
    QAbstractButton* lecturesButton() const { return m_lectures; }
    QAbstractButton* newSessionButton() const { return m_newSession; }
    QAbstractButton* saveButton() const { return m_save; }
    QLabel* failureLabel() const { return m_failureText; }

private:
    void open();
    void buildForm(QWidget* page);
    void showState();
    void fillSessions(QWidget* container);
    void orderSessionTabs(QWidget* sessions);

    std::optional<qint64> m_classId;
    std::shared_ptr<ActiveClassController> m_controller;
    QWidget* m_loader = nullptr;
    QWidget* m_failure = nullptr;
    QWidget* m_form = nullptr;
    teacher_form::Field* m_course = nullptr;
    teacher_form::Field* m_name = nullptr;
    teacher_form::Field* m_price = nullptr;
    QAbstractButton* m_lectures = nullptr;
    QAbstractButton* m_newSession = nullptr;
    QAbstractButton* m_save = nullptr;
    QLabel* m_failureText = nullptr;
};
