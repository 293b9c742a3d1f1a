#pragma once

#include "binding/lazy_binding.h"

class ManagerInnerElementLectureController;

// The teacher's lecture page: the controller its element sheets share, made at the first lookup and
// removed with the page's route.
class ManagerInnerElementLectureControllerBinding : public LazyBinding<ManagerInnerElementLectureController> {
};
