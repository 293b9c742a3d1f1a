/*
 * Keeps controllers in one map keyed by type and decides which route each belongs to. Registration
 * and lookup both go through fixOwner(), which settles an entry's owner once; disposeRoute() later
 * takes out the entries with that owner. Removals move entries out of m_entries before release()
 * closes them, so an onClose() that calls back into the registry does not disturb a loop over the
 * map.
 */
#include "engine/registry/registry.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cxxabi.h>

namespace engine {

NotRegistered::NotRegistered(const QString& typeName)
    : std::runtime_error(QStringLiteral("\"%1\" not found. You need to register it first (put or lazyPut).")
                             .arg(typeName)
                             .toStdString())
    , m_typeName(typeName) {}

QString typeName(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc and must be freed here; on failure the pointer
    // is null, which free accepts, and the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name;
}

Registry& registry() {
    static Registry instance;
    return instance;
}

// Permanent goes before an active binding, and a binding before the current route. A lazy
// registration outside a binding stays undecided until its first lookup: registered under route 3
// and first found under owning route 5, it belongs to 5.
void Registry::fixOwner(Entry& entry, bool atRegistration) const {
    if (entry.ownerFixed)
        return;
    if (entry.permanent) {
        entry.ownerFixed = true;
        entry.owner = 0;
    } else if (m_bindingActive) {
        entry.ownerFixed = true;
        entry.owner = m_bindingRoute;
    } else if (!atRegistration || entry.instance) {
        // Created now (put, or the first lookup of a lazy one): it belongs to what is on top.
        entry.ownerFixed = true;
        entry.owner = m_currentOwns ? m_current : 0;
    }
}

void Registry::putErased(const std::type_info& type, std::shared_ptr<Controller> controller, bool permanent) {
    std::vector<Entry> replaced;
    if (auto it = m_entries.find(type); it != m_entries.end()) {
        // Putting the same instance again keeps its owner and order and does not start it twice.
        if (it->second.instance == controller)
            return;
        replaced.push_back(std::move(it->second));
        m_entries.erase(it);
    }
    Entry entry;
    entry.instance = controller;
    entry.permanent = permanent;
    entry.order = ++m_order;
    fixOwner(entry, true);
    // The new entry is in the map before the old controller closes and before the new one starts,
    // so a lookup from onClose() or onInit() gets the new instance.
    m_entries.emplace(type, std::move(entry));
    release(std::move(replaced));
    controller->start();
}

void Registry::lazyPutErased(const std::type_info& type, std::function<std::shared_ptr<Controller>()> factory,
                             bool permanent) {
    if (m_entries.count(type))
        return;
    Entry entry;
    entry.factory = std::move(factory);
    entry.permanent = permanent;
    entry.order = ++m_order;
    fixOwner(entry, true);
    m_entries.emplace(type, std::move(entry));
}

std::shared_ptr<Controller> Registry::findErased(const std::type_info& type) {
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        throw NotRegistered(typeName(type));
    Entry& entry = it->second;
    if (!entry.instance) {
        auto created = entry.factory();
        if (!created)
            throw NotRegistered(typeName(type));
        // onInit may register or look up others; the map may rehash, so look the entry up again.
        it = m_entries.find(type);
        if (it == m_entries.end())
            throw NotRegistered(typeName(type));
        // Stored before start(), so that a lookup of this type from within onInit() returns this
        // instance instead of running the factory again.
        it->second.instance = created;
        fixOwner(it->second, false);
        created->start();
        return created;
    }
    fixOwner(entry, false);
    return entry.instance;
}

bool Registry::removeErased(const std::type_info& type) {
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        return false;
    std::vector<Entry> removed;
    removed.push_back(std::move(it->second));
    m_entries.erase(it);
    release(std::move(removed));
    return true;
}

// Changes only owners decided from now on; entries already fixed keep theirs.
void Registry::setCurrentRoute(RouteId route, bool owning) {
    m_current = route;
    m_currentOwns = owning;
}

void Registry::disposeRoute(RouteId route) {
    // Owner 0 marks controllers that stay for the process, so it must never be disposed as a
    // route.
    if (route == 0)
        return;
    std::vector<Entry> removed;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.ownerFixed && !it->second.permanent && it->second.owner == route) {
            removed.push_back(std::move(it->second));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    release(std::move(removed));
}

void Registry::reset() {
    std::vector<Entry> removed;
    for (auto& [type, entry] : m_entries)
        removed.push_back(std::move(entry));
    m_entries.clear();
    m_current = 0;
    m_currentOwns = false;
    m_bindingActive = false;
    release(std::move(removed));
}

void Registry::release(std::vector<Entry> entries) {
    // Newest first, so a controller closes before those it was built on.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.order > b.order; });
    for (auto& entry : entries) {
        // A lazy entry that was never looked up has no controller to close.
        if (!entry.instance)
            continue;
        entry.instance->close();
        // The last reference may be dropped from inside one of the controller's own slots (a button
        // that closes its route): let the event loop destroy it.
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [keep = std::move(entry.instance)] {}, Qt::QueuedConnection);
    }
}

// Saves the previous binding so that scopes can nest: a scope for route 7 opened inside one for
// route 4 puts 4 back when it ends. Scopes must therefore end in reverse order of their creation.
Registry::BindingScope::BindingScope(Registry& registry, RouteId route)
    : m_registry(registry)
    , m_previous(registry.m_bindingRoute)
    , m_previousActive(registry.m_bindingActive) {
    registry.m_bindingActive = true;
    registry.m_bindingRoute = route;
}

Registry::BindingScope::~BindingScope() {
    m_registry.m_bindingActive = m_previousActive;
    m_registry.m_bindingRoute = m_previous;
}

} // namespace engine
