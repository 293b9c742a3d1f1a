/*
 * Keeps facilities by kind in a vector that is searched from the front, which preserves the order
 * of registration. The facilities are not owned.
 */
#include "engine/host/plugin_registry.h"

#include <algorithm>

namespace engine {

void PluginRegistry::registerPlugin(const QString& kind, QObject* facility) {
    auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                           [&](const PluginRegistration& r) { return r.kind == kind; });
    if (it != m_registrations.end())
        it->facility = facility;
    else
        m_registrations.push_back({kind, facility});
}

// True also for a kind without a facility, so it does not promise that facility() returns an
// object.
bool PluginRegistry::hasPlugin(const QString& kind) const {
    return std::any_of(m_registrations.begin(), m_registrations.end(),
                       [&](const PluginRegistration& r) { return r.kind == kind; });
}

QObject* PluginRegistry::facility(const QString& kind) const {
    // The QPointer turns null when its object is destroyed, while the kind stays registered.
    for (const auto& r : m_registrations)
        if (r.kind == kind)
            return r.facility.data();
    return nullptr;
}

QStringList PluginRegistry::kinds() const {
    QStringList out;
    out.reserve(qsizetype(m_registrations.size()));
    for (const auto& r : m_registrations)
        out << r.kind;
    return out;
}

} // namespace engine
