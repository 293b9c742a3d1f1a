#pragma once

#include "engine/registry/registry.h"

#include <memory>

// Registers a new T for the rest of the run unless one is registered already; either way the
// registered instance comes back. The start (`StartupBinding`, also the splash route's binding)
// registers the long-lived controllers this way, so a return to the splash keeps the instances that
// other pages already hold. Views never call it: they find what a binding registered.
template <class T> std::shared_ptr<T> registerOrKeep() {
    engine::Registry& registry = engine::registry();
    if (registry.isRegistered<T>())
        return registry.find<T>();
    return registry.put(std::make_shared<T>(), true);
}
