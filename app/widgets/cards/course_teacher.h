#pragma once

#include "models/teacherModels/courses.h"
#include "models/teacherModels/home_teacher.h"
#include "widgets/tap_frame.h"

#include <optional>

class ElidedLabel;
class IconButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// Where a teacher's course card stands, fixed by the page that builds it.
struct CourseTeacherOptions {
    // The settings button, and the invisible badge of a hidden course (the full lists and the
    // current-courses page).
    bool showSettings = false;
    // The card shows an active class. Set by the constructor from the record it is given, so that a
    // card never looks for the record it does not hold.
    bool isActiveClass = false;
    // The card stands on the teacher home.
    bool fromHome = false;
    // The card stands on the current-courses page: the sort handle.
    bool currentCourse = false;
};

// The card of one of the teacher's courses or active classes: title, institute, the subscribers or
// students, and the prices. A tap opens the item's details page; the settings button its settings
// sheet.
class CourseTeacher : public TapFrame {
    Q_OBJECT

public:
    using Options = CourseTeacherOptions;

    CourseTeacher(models::courses::Courses course, Options options, QWidget* parent = nullptr);
    CourseTeacher(models::home_teacher::ActiveClass activeClass, Options options, QWidget* parent = nullptr);
    ~CourseTeacher() override;

    const Options& options() const { return m_options; }
    const std::optional<models::courses::Courses>& course() const { return m_course; }
    const std::optional<models::home_teacher::ActiveClass>& activeClass() const { return m_activeClass; }
    // Null when not shown.
    IconButton* settingsButton() const { return m_settings; }

    // What a tap on the card does: marks where the item was opened from and opens it.
    void open();
    // What the settings button does.
    void openSettings();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildCourseRows(QVBoxLayout* column, QHBoxLayout* bottom);
    void buildActiveClassRows(QVBoxLayout* column, QHBoxLayout* bottom);
    QLabel* label(const QString& objectName, const QString& shown, double size, const QColor& colour,
                  QWidget* parent);

    Options m_options;
    std::optional<models::courses::Courses> m_course;
    std::optional<models::home_teacher::ActiveClass> m_activeClass;
    IconButton* m_settings = nullptr;
    QLabel* m_invisible = nullptr;
};
