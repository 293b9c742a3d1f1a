/*
 * Registers the controller for its first lookup, unless one is registered.
 */
#pragma once

#include "binding/lazy_binding.h"

class NoificationController;

// Route "/NotificationsHistory".
class NotificationControllerStuBinding : public LazyBinding<NoificationController> {};
