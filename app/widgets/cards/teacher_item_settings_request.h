#pragma once

#include "models/teacherModels/courses.h"
#include "models/teacherModels/lectures.h"
#include "models/teacherModels/sub_courses.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The item settings sheet as a teacher's card or element row opens it (KitPages::teacherItemSettings).
struct TeacherItemSettingsRequest {
    // The item's visibility: its `active` (none when the server sent none), true for an active class.
    std::optional<bool> visible;
    qint64 id = 0;
    // "Course", "ActiveCourse", "SubCourse", "ClassCourse", "Video", "Note", "OtherFile" or "Quizz".
    QString type;
    // The card stands on the current-courses page.
    bool currentCourse = false;
    // The course itself, for "Course".
    std::optional<models::courses::Courses> coursesData;
    // The term or service, for "SubCourse"; the lecture, for "ClassCourse".
    std::optional<models::sub_courses::SubCourses> subCoursesData;
    std::optional<models::lectures::Lectures> lectureData;
    // The card's position in its loaded list (terms, services and lectures).
    std::optional<int> i;
    // For a lecture element: its lecture and its kind (1 video, 2 note, 3 other file, 4 quiz).
    std::optional<qint64> classid;
    std::optional<int> typeFile;
};
