#pragma once

#include "binding/lazy_binding.h"

class SearchController;

// Route "/SearchTeacherPage". The controller lives for the process, so that reopening the page shows
// the last result.
class SearchControllerBinding : public LazyBinding<SearchController> {};
