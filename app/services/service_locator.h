#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {
class CredentialStore;
class KeyValueStore;
} // namespace engine

// A lookup of a type that has no registration.
class ServiceNotRegistered : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The process-wide registry of the services that are not controllers, keyed by type.
class ServiceLocator {
public:
    // Created by `factory` at the first lookup, then the same instance for every lookup.
    template <class T> void registerLazySingleton(std::function<std::shared_ptr<T>()> factory) {
        add(typeid(T), Entry{[f = std::move(factory)]() -> std::shared_ptr<void> { return f(); }, nullptr});
    }
    // `instance` itself for every lookup.
    template <class T> void registerSingleton(std::shared_ptr<T> instance) {
        add(typeid(T), Entry{nullptr, std::move(instance)});
    }
    template <class T> bool isRegistered() const { return m_entries.contains(typeid(T)); }
    // Throws ServiceNotRegistered when T has no registration.
    template <class T> std::shared_ptr<T> get() { return std::static_pointer_cast<T>(instance(typeid(T))); }

    // Drops every registration and instance, so that a test can set the locator up afresh.
    void reset() { m_entries.clear(); }

private:
    struct Entry {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    // A second registration of one type is a mistake of the set-up: it throws std::logic_error.
    void add(std::type_index type, Entry entry);
    std::shared_ptr<void> instance(std::type_index type);

    std::unordered_map<std::type_index, Entry> m_entries;
};

// The one locator of the process, filled once by setupLocator().
extern ServiceLocator locator;

// Registers the services in their order: NetworkService (lazy), LogService (lazy), AuthService
// (lazy) and LocalStorageService over `preferences`, whose credentials are not read yet (see
// LocalStorageService::loadCredentials()).
void startLocator(std::shared_ptr<engine::KeyValueStore> preferences,
                  std::shared_ptr<engine::CredentialStore> credentials);
// startLocator(), completing once the credentials are read.
[[nodiscard]] QCoro::Task<> setupLocator(std::shared_ptr<engine::KeyValueStore> preferences,
                                         std::shared_ptr<engine::CredentialStore> credentials);
