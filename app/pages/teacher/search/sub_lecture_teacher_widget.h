#pragma once

#include "models/teacherModels/lectures.h"
#include "models/teacherModels/sub_courses.h"

#include <QWidget>

#include <optional>

// A card row of a teacher's sub-course or lecture: the name, a sub-course's description and the
// university icon with the item's second-level id. A tap opens the item's details page.
class SubLectureTeacherWidget : public QWidget {
    Q_OBJECT

public:
    SubLectureTeacherWidget(std::optional<models::sub_courses::SubCourses> subCourse,
                            std::optional<models::lectures::Lectures> lecture, bool isLecture,
                            QWidget* parent = nullptr);

    void onTap();

private:
    std::optional<models::sub_courses::SubCourses> m_subCourse;
    std::optional<models::lectures::Lectures> m_lecture;
    bool m_isLecture;
};
