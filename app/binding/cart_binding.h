#pragma once

#include "binding/lazy_binding.h"

class CartController;

// Routes "/Cart" and "/InstallmentPay", and pages pushed with the cart controller.
class CartBinding : public LazyBinding<CartController> {};
