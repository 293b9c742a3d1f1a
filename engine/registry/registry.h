#pragma once

#include "engine/registry/controller.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// Raised by Registry::find for a type that is not registered; what() names the type.
class NotRegistered : public std::runtime_error {
public:
    explicit NotRegistered(const QString& typeName);
    QString typeName() const { return m_typeName; }

private:
    QString m_typeName;
};

// The readable name of a C++ type ("CartController", "ns::Page").
QString typeName(const std::type_info& type);

// A route of the navigator as the registry sees it. 0 stands for "no owning route": the home page,
// a dialog or a bottom sheet, under which a controller stays for the process.
using RouteId = quint64;

// The process-wide registry of controllers, looked up by type. A controller belongs to the route
// that registered it through its binding, or to the route current at its first lookup (or at
// put); it is removed, its onClose run, when that route is disposed. Permanent ones and those
// first looked up under the home page, a dialog or a sheet stay for the process.
class Registry {
public:
    template <class T> using Factory = std::function<std::shared_ptr<T>()>;

    // Registers `controller`, replacing (and closing) one of the same type.
    template <class T> std::shared_ptr<T> put(std::shared_ptr<T> controller, bool permanent = false) {
        static_assert(std::is_base_of_v<Controller, T>);
        putErased(typeid(T), controller, permanent);
        return controller;
    }
    template <class T> std::shared_ptr<T> put(bool permanent = false) {
        return put(std::make_shared<T>(), permanent);
    }

    // Records a factory; the controller is created at its first lookup. Ignored while a
    // controller of that type is registered, created or not.
    template <class T> void lazyPut(Factory<T> factory, bool permanent = false) {
        static_assert(std::is_base_of_v<Controller, T>);
        lazyPutErased(
            typeid(T), [f = std::move(factory)]() -> std::shared_ptr<Controller> { return f(); }, permanent);
    }
    template <class T> void lazyPut() { lazyPut<T>(false); }
    // Exactly bool, so that a factory lambda never picks this one through its conversion to bool.
    template <class T, class B>
    requires std::is_same_v<B, bool>
    void lazyPut(B permanent) {
        lazyPut<T>(Factory<T>([] { return std::make_shared<T>(); }), permanent);
    }

    // The controller of type T, created now when its registration was lazy. Throws NotRegistered.
    template <class T> std::shared_ptr<T> find() {
        return std::static_pointer_cast<T>(findErased(typeid(T)));
    }
    template <class T> bool isRegistered() const { return m_entries.count(typeid(T)) != 0; }
    // Registered and already created (a lazy registration before its first lookup is not).
    template <class T> bool isCreated() const {
        auto it = m_entries.find(typeid(T));
        return it != m_entries.end() && it->second.instance;
    }
    // Removes the registration of T, running onClose when it was created. Permanent ones too.
    // True when one was there.
    template <class T> bool remove() { return removeErased(typeid(T)); }

    // Used by the navigator: the route now on top, and whether it owns the controllers first looked
    // up under it (a table route or a pushed page does; the home page, a dialog or a sheet does not).
    void setCurrentRoute(RouteId route, bool owning);
    RouteId currentRoute() const { return m_current; }
    // Removes, with their close step, the non-permanent controllers owned by `route`.
    void disposeRoute(RouteId route);

    // While alive, registrations belong to `route` (a route's binding runs inside one).
    class BindingScope {
    public:
        BindingScope(Registry& registry, RouteId route);
        ~BindingScope();
        BindingScope(const BindingScope&) = delete;
        BindingScope& operator=(const BindingScope&) = delete;

    private:
        Registry& m_registry;
        RouteId m_previous;
        bool m_previousActive;
    };

    // Removes everything, permanent registrations included (tests start from an empty registry).
    void reset();

private:
    struct Entry {
        std::shared_ptr<Controller> instance;
        std::function<std::shared_ptr<Controller>()> factory;
        bool permanent = false;
        bool ownerFixed = false;
        RouteId owner = 0;
        quint64 order = 0;
    };

    void putErased(const std::type_info& type, std::shared_ptr<Controller> controller, bool permanent);
    void lazyPutErased(const std::type_info& type, std::function<std::shared_ptr<Controller>()> factory,
                       bool permanent);
    std::shared_ptr<Controller> findErased(const std::type_info& type);
    bool removeErased(const std::type_info& type);
    // The route a registration made now belongs to, if that is decided now.
    void fixOwner(Entry& entry, bool atRegistration) const;
    static void release(std::vector<Entry> entries);

    std::unordered_map<std::type_index, Entry> m_entries;
    RouteId m_current = 0;
    bool m_currentOwns = false;
    bool m_bindingActive = false;
    RouteId m_bindingRoute = 0;
    quint64 m_order = 0;
};

Registry& registry();

} // namespace engine
