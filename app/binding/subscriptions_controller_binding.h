#pragma once

#include "binding/lazy_binding.h"

class SubscriptionsController;
class CartController;

// Routes "/Search", "/Subscriptions" and "/SearchAdv".
class SubscriptionsControllerBinding : public LazyBinding<SubscriptionsController, CartController> {};
