#pragma once

#include "binding/lazy_binding.h"

class NotificationTeacherController;

// Route "/NotificationCenter": a fresh notification controller for each visit.
class NotificationControllerBinding : public LazyBinding<NotificationTeacherController> {};
