#pragma once

#include "binding/lazy_binding.h"

class NoificationController;

// The notification bell of the home app bar.
class NotificationBinding : public LazyBinding<NoificationController> {};
