#pragma once

#include "models/teacherModels/sub_courses.h"
#include "widgets/teacher/teacher_tree_row.h"

// The row of one online term of the teacher's course: its name, whether it has attendance, its
// price (with the discount) and its number of lectures. A tap opens the term's details page.
class SubCourseTeacher : public TeacherTreeRow {
    Q_OBJECT
public:
    // `index`: the term's place among all the course's terms and services, from 0.
    SubCourseTeacher(models::sub_courses::SubCourses subCourse, int index, QWidget* parent = nullptr);

    const models::sub_courses::SubCourses& subCourse() const { return m_subCourse; }
    int index() const { return m_index; }

    void open() override;
    TeacherItemSettingsRequest settingsRequest() const override;

protected:
    // For the service row, which shares the first line, the tap and the settings.
    SubCourseTeacher(models::sub_courses::SubCourses subCourse, int index, bool service, QWidget* parent);

private:
    void buildTerm();
    void buildService();

    models::sub_courses::SubCourses m_subCourse;
    int m_index;
};

// The row of one service of the teacher's course (a sub-course that is not online): the term row
// without the attendance line, its price as it stands and, when the service costs less with the
// course, that price.
class ServiceTeacher : public SubCourseTeacher {
    Q_OBJECT
public:
    ServiceTeacher(models::sub_courses::SubCourses subCourse, int index, QWidget* parent = nullptr);
};
