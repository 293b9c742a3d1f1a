#pragma once

#include "models/teacherModels/lectures.h"
#include "widgets/teacher/teacher_tree_row.h"

// The row of one lecture of the teacher's term: its name, price, duration and number of notes. A
// tap opens the lecture's details page.
class LectureTeacher : public TeacherTreeRow {
    Q_OBJECT
public:
    // `index`: the lecture's place in the loaded list, from 0.
    LectureTeacher(models::lectures::Lectures lecture, int index, QWidget* parent = nullptr);

    const models::lectures::Lectures& lecture() const { return m_lecture; }
    int index() const { return m_index; }

    void open() override;
    TeacherItemSettingsRequest settingsRequest() const override;

private:
    models::lectures::Lectures m_lecture;
    int m_index;
};
