#pragma once

#include "binding/lazy_binding.h"

class ActiveClassController;

// Routes "/NewActiveCourse" and "/ActiveClassDetails": the paid-class controller, registered when
// none is, so that the form opened over the details page works on the class the page shows.
class ActiveClassControllerBinding : public LazyBinding<ActiveClassController> {};
