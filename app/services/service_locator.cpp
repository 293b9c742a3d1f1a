/*
 * Holds the process-wide locator and fills it at start-up. Lookups go through instance(), which
 * runs a lazy factory once and keeps its result. startLocator registers the services and
 * setupLocator adds the wait for the credentials; a second run without reset() throws at the first
 * registration.
 */
#include "services/service_locator.h"

#include "services/auth_service.h"
#include "services/local_storage_service.h"
#include "services/log_service.h"
#include "services/network_service/network_service.h"

ServiceLocator locator;

void ServiceLocator::add(std::type_index type, Entry entry) {
    if (!m_entries.emplace(type, std::move(entry)).second)
        throw std::logic_error(std::string("already registered in the service locator: ") + type.name());
}

// The result is stored only after the factory returns, so a factory that throws is tried again at
// the next lookup. A factory may look up other services, but two that need each other would
// recurse without end.
std::shared_ptr<void> ServiceLocator::instance(std::type_index type) {
    const auto found = m_entries.find(type);
    if (found == m_entries.end())
        throw ServiceNotRegistered(std::string("not registered in the service locator: ") + type.name());
    Entry& entry = found->second;
    if (!entry.instance)
        entry.instance = entry.factory();
    return entry.instance;
}

void startLocator(std::shared_ptr<engine::KeyValueStore> preferences,
                  std::shared_ptr<engine::CredentialStore> credentials) {
    // Only the factory is stored here. NetworkService takes the typed store from the locator, so
    // its first lookup must come after LocalStorageService is registered below.
    locator.registerLazySingleton<NetworkService>([] { return std::make_shared<NetworkService>(); });
    locator.registerLazySingleton<LogService>([] { return std::make_shared<LogService>(); });
    locator.registerLazySingleton<AuthService>([] { return std::make_shared<AuthService>(); });
    // This lookup creates the LogService at once, so its registration has to stand above.
    auto storage = std::make_shared<LocalStorageService>(std::move(preferences), std::move(credentials),
                                                         locator.get<LogService>());
    locator.registerSingleton<LocalStorageService>(std::move(storage));
}

[[nodiscard]] QCoro::Task<> setupLocator(std::shared_ptr<engine::KeyValueStore> preferences,
                                         std::shared_ptr<engine::CredentialStore> credentials) {
    startLocator(std::move(preferences), std::move(credentials));
    auto loaded = locator.get<LocalStorageService>()->loadCredentials();
    co_await loaded;
}
