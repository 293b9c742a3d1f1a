#pragma once

#include "engine/store/credential_store.h"

#include <QHash>

namespace engine {

// Secrets in memory for the life of the process; what tests select.
class MemoryCredentialStore : public CredentialStore {
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<bool> write(QString key, QString secret) override;
    [[nodiscard]] QCoro::Task<bool> remove(QString key) override;

private:
    QHash<QString, QString> m_secrets;
};

// The platform keyring through QtKeychain, entries under `service`. When the keyring cannot be
// reached the secrets are kept in memory for the rest of the run, said once on the console; they
// never go to a plain file.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service);

    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<bool> write(QString key, QString secret) override;
    [[nodiscard]] QCoro::Task<bool> remove(QString key) override;

    // True once the keyring failed and memory took over.
    bool usesMemory() const { return m_usesMemory; }

private:
    void fallBack(const QString& why);

    QString m_service;
    bool m_usesMemory = false;
    MemoryCredentialStore m_memory;
};

enum class CredentialBackend { Platform, Memory };

// The process-wide choice; Platform unless chosen otherwise before the first credentialStore().
// Choosing again starts a new, empty store.
void selectCredentialBackend(CredentialBackend backend);
CredentialStore& credentialStore();

} // namespace engine
