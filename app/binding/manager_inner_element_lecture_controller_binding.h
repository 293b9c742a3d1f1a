#pragma once

#include "binding/lazy_binding.h"

class ManagerInnerElementLectureController;
class CourseTeacherController;
class UploadWorker;

// The teacher's lecture page: the controller its element sheets share, made at the first lookup and
// removed with the page's route; and the course tree's controller and the uploads, which stay.
class ManagerInnerElementLectureControllerBinding
    : public LazyBinding<ManagerInnerElementLectureController, CourseTeacherController, UploadWorker> {};
