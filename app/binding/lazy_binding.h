#pragma once

#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"

#include <tuple>

// A route binding whose one step, dependencies(), registers `Controllers` lazily, in this order:
// each is created with no arguments at its first lookup. A registration is ignored while a
// controller of that type is registered. One whose class says `livesForTheProcess` stays when the
// route closes. The controller types only need to be complete where
// dependencies() is called.
template <class... Controllers> class LazyBinding {
public:
    // What dependencies() registers, in order.
    using registers = std::tuple<Controllers...>;

    void dependencies() const { (engine::registry().lazyPut<Controllers>(forGood<Controllers>()), ...); }

private:
    // A controller that says it lives for the process is registered for good, not for the route.
    template <class T> static constexpr bool forGood() {
        if constexpr (requires { T::livesForTheProcess; })
            return T::livesForTheProcess;
        else
            return false;
    }
};

// The binding `B` as a route entry takes it.
template <class B> engine::Binding bindingOf() {
    return [] { B().dependencies(); };
}
