#pragma once

#include <QtGlobal>

#include <functional>

// The teacher's details pages that the search rows open, filled by the authoring side when it
// exists. Each pushes its page for the item's id.
namespace teacher_search_hooks {

extern std::function<void(qint64 courseId)> openDetailsCourse;
extern std::function<void(qint64 subCourseId)> openDetailsSubCourse;
extern std::function<void(qint64 lectureId)> openDetailsLecture;

} // namespace teacher_search_hooks
