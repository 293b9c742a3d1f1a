/*
 * Points the process-wide credential store at memory or at the platform keyring, as one
 * environment variable decides, and hands that store to fixtures as a shared pointer.
 */
#include "support/fixture_credentials.h"

#include "engine/store/platform_credential_store.h"

#include <QtGlobal>

#include <QCoro/QCoroTask>

namespace testing {

bool keyringRun() {
    return qEnvironmentVariable("VASK_TEST_CREDENTIALS") == u"keyring";
}

void selectFixtureCredentials(const QStringList& entries) {
    if (!keyringRun()) {
        engine::selectCredentialBackend(engine::CredentialBackend::Memory);
        return;
    }
    static bool selected = false;
    if (!selected) {
        engine::selectCredentialBackend(engine::CredentialBackend::Platform);
        selected = true;
    }
    engine::CredentialStore& store = engine::credentialStore();
    for (const QString& entry : entries)
        QCoro::waitFor(store.remove(entry));
    // Ends the run unless the store is the keychain one and has not turned to memory.
    const auto* keyring = dynamic_cast<const engine::KeychainCredentialStore*>(&store);
    if (!keyring || keyring->usesMemory())
        qFatal("VASK_TEST_CREDENTIALS=keyring, but the platform keyring cannot be reached: run the suite "
               "through tests/support/keyring_session.sh");
}

std::shared_ptr<engine::CredentialStore> processCredentialStore() {
    // The aliasing constructor with an empty owner counts no references, so the last copy to go
    // deletes nothing.
    return std::shared_ptr<engine::CredentialStore>(std::shared_ptr<void>(), &engine::credentialStore());
}

} // namespace testing
