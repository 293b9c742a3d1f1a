#pragma once

#include "binding/lazy_binding.h"

class SearchController;

// Route "/SearchTeacherPage".
class SearchControllerBinding : public LazyBinding<SearchController> {};
