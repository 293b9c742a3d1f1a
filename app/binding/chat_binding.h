#pragma once

#include "binding/lazy_binding.h"

class ChatController;

// Pushed with the lecture conversation page: a fresh ChatController for that page, gone with it.
class ChatBinding : public LazyBinding<ChatController> {};
