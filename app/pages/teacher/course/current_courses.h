#pragma once

#include <QProperty>
#include <QSize>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CourseTeacherController;
struct TeacherCard;
namespace engine {
class DragList;
}

// The teacher's current courses as one column of course cards that he puts in a new order by
// dragging; each drop sends the new order. Opened with the window's size.
class CurrentCourses : public QWidget {
    Q_OBJECT
public:
    explicit CurrentCourses(QSize windowSize, QWidget* parent = nullptr);
    ~CurrentCourses() override;

    engine::DragList* coursesList() const { return m_courses; }
    // Loads the courses; a failure shows why, with a retry.
    [[nodiscard]] QCoro::Task<> load();

private:
    void showState();
    QWidget* courseCard(const TeacherCard& card) const;

    QSize m_windowSize;
    std::shared_ptr<CourseTeacherController> m_controller;
    QWidget* m_loader = nullptr;
    QWidget* m_failure = nullptr;
    QWidget* m_list = nullptr;
    engine::DragList* m_courses = nullptr;
};
