#pragma once

#include "binding/lazy_binding.h"

class ChatTeacherController;

// Route "/ChatPage": the teacher's conversation list of one visit.
class ChatTeacherBinding : public LazyBinding<ChatTeacherController> {};
