#pragma once

#include "binding/lazy_binding.h"

class CartController;
class CourseController;

// Route "/InstallmentPay", and pages pushed with the cart controller.
class CartBinding : public LazyBinding<CartController> {};

// Route "/Cart": the cart controller, and the course controller of the course pages the cart opens,
// registered when none is.
class CartPageBinding : public LazyBinding<CartController, CourseController> {};
