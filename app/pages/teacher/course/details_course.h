#pragma once

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class CourseTeacherController;
struct TeacherCard;
class QAbstractButton;
namespace engine {
class DragList;
}

// The teacher's page of one of his courses: its counters (subscribers, total duration, terms), its
// terms and its services as two lists he puts in order by dragging, and "New Term". Everything it
// shows is the course tree controller's; the page loads the course and draws it.
class DetailsCourse : public QWidget {
    Q_OBJECT
public:
    // Without an id, the page shows the teacher's current course (teacherCourseId).
    explicit DetailsCourse(std::optional<qint64> courseId = std::nullopt, QWidget* parent = nullptr);
    ~DetailsCourse() override;

    qint64 courseId() const;
    engine::DragList* termsList() const { return m_terms; }
    engine::DragList* servicesList() const { return m_services; }
    QAbstractButton* newTermButton() const { return m_newTerm; }

    // The page's course has come in: the counters, the lists and "New Term" act on it.
    bool courseLoaded() const;
    // What "New Term" does: the term form for this course, once it has come in.
    void newTerm();
    void openSubscribers();
    // Loads the course, then its terms; a failure shows why, with a retry.
    [[nodiscard]] QCoro::Task<> load();

private:
    void buildBar(QWidget* container);
    void buildCounters(QWidget* container);
    void showState();
    QWidget* termRow(const TeacherCard& card) const;

    std::optional<qint64> m_courseId;
    std::shared_ptr<CourseTeacherController> m_controller;
    QWidget* m_placeholders = nullptr;
    QWidget* m_failure = nullptr;
    QWidget* m_lists = nullptr;
    QWidget* m_servicesHeading = nullptr;
    engine::DragList* m_terms = nullptr;
    engine::DragList* m_services = nullptr;
    QAbstractButton* m_newTerm = nullptr;
};
