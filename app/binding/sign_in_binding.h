#pragma once

#include "binding/lazy_binding.h"

class SignInController;

// The application's initial binding and the binding of "/Login".
class SignInBinding : public LazyBinding<SignInController> {};
