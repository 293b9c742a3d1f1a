#pragma once

#include "models/teacherModels/courses.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The item settings sheet as a teacher's card opens it (KitPages::teacherItemSettings).
struct TeacherItemSettingsRequest {
    // The item's visibility: a course's `active` (none when the server sent none), true for an
    // active class.
    std::optional<bool> visible;
    qint64 id = 0;
    // "Course" or "ActiveCourse".
    QString type;
    // The card stands on the current-courses page.
    bool currentCourse = false;
    // The course itself; none for an active class.
    std::optional<models::courses::Courses> coursesData;
};
