#pragma once

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class CourseTeacherController;
class QAbstractButton;
struct TeacherCard;
namespace engine {
class DragList;
}

// The teacher's page of one term or service of a course: its counters (subscribers, total duration,
// lectures), its lectures as one list he puts in order by dragging, and "New lecture". Everything it
// shows is the course tree controller's.
class DetailsSubCourse : public QWidget {
    Q_OBJECT
public:
    // Without an id, the page shows the teacher's current term (teacherSubCourseId).
    explicit DetailsSubCourse(std::optional<qint64> subCourseId = std::nullopt, QWidget* parent = nullptr);
    ~DetailsSubCourse() override;

    qint64 subCourseId() const;
    engine::DragList* lecturesList() const { return m_lectures; }
    QAbstractButton* newLectureButton() const { return m_newLecture; }

    // The page's term has come in: the counters, the list and "New lecture" act on it.
    bool subCourseLoaded() const;
    // What "New lecture" does: the lecture form for this term, once it has come in.
    void newLecture();
    void openSubscribers();
    // Loads the term, then its lectures; a failure shows why, with a retry.
    [[nodiscard]] QCoro::Task<> load();

private:
    void buildBar(QWidget* container);
    void buildCounters(QWidget* container);
    void showState();
    QWidget* lectureRow(const TeacherCard& card) const;

    std::optional<qint64> m_subCourseId;
    std::shared_ptr<CourseTeacherController> m_controller;
    QWidget* m_placeholders = nullptr;
    QWidget* m_failure = nullptr;
    QWidget* m_list = nullptr;
    engine::DragList* m_lectures = nullptr;
    QAbstractButton* m_newLecture = nullptr;
};
