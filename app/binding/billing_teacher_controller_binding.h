#pragma once

#include "binding/lazy_binding.h"

class BillingTeacherController;

// Route "/BillingTeacher": the billing controller, which the course billing page over it shares.
class BillingTeacherControllerBinding : public LazyBinding<BillingTeacherController> {};
