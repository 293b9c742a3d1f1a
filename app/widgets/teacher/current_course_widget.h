#pragma once

#include "models/teacherModels/courses.h"
#include "widgets/tap_frame.h"

// The card of one of the teacher's courses on his profile: the course's picture when it has one,
// its name and its institute. A tap opens the course's details page.
class CurrentCourseWidget : public TapFrame {
    Q_OBJECT
public:
    explicit CurrentCourseWidget(models::courses::Courses course, QWidget* parent = nullptr);

    const models::courses::Courses& course() const { return m_course; }
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    models::courses::Courses m_course;
};
