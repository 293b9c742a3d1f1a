#pragma once

#include "models/teacherModels/courses.h"

#include <QWidget>

// A course of the teacher's search: picture, name and university. A tap opens the teacher's
// course details page.
class SearchTeacherCourse : public QWidget {
    Q_OBJECT

public:
    explicit SearchTeacherCourse(models::courses::Courses course, QWidget* parent = nullptr);

    void onTap();

private:
    models::courses::Courses m_course;
};

// The details page that a teacher's row opened starts on its placeholder.
void markTeacherDetailsLoading();
