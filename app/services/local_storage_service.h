#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class CredentialStore;
class KeyValueStore;
} // namespace engine

class LogService;

// Writes of credentials, applied one after the other in the order they were asked for, behind the
// in-memory view that readers see.
class CredentialWrites : public QObject, public std::enable_shared_from_this<CredentialWrites> {
    Q_OBJECT

public:
    explicit CredentialWrites(std::shared_ptr<engine::CredentialStore> store);

    // Queues writing `secret` under `key` (nothing: removing it).
    void enqueue(const QString& key, std::optional<QString> secret);
    // Completes when every queued write has been applied; false when one of them failed.
    [[nodiscard]] QCoro::Task<bool> settled();

signals:
    void idle();

private:
    [[nodiscard]] static QCoro::Task<> drain(std::shared_ptr<CredentialWrites> self);

    std::shared_ptr<engine::CredentialStore> m_store;
    std::deque<std::pair<QString, std::optional<QString>>> m_pending;
    bool m_running = false;
    bool m_failed = false;
};

// The reading of the stored credentials, which may take a while (a keyring over D-Bus, or one that
// asks to be unlocked): start-up shows its first page meanwhile.
class CredentialLoad : public QObject {
    Q_OBJECT

public:
    bool started = false;
    bool done = false;
    // Hands the secrets read to the service; cleared when the service goes first.
    std::function<void(QHash<QString, QString>)> deliver;

signals:
    void finished();
};

// The typed key-value store of the session and the settings. The credentials ("token",
// "guestToken", "code") go through the same calls but live in the credential store, never in the
// plain store file, and never appear in a trace line.
class LocalStorageService {
public:
    LocalStorageService(std::shared_ptr<engine::KeyValueStore> preferences,
                        std::shared_ptr<engine::CredentialStore> credentials,
                        std::shared_ptr<LogService> log);
    ~LocalStorageService();

    // Starts reading the credentials into memory, so that later reads are synchronous; a credential
    // written or removed meanwhile keeps its new state. Not awaited.
    void startLoadingCredentials();
    // Completes once the credentials are in memory (at once without a credential store).
    [[nodiscard]] QCoro::Task<> credentialsLoaded();
    // Both: starts the reading when it has not started, and awaits it.
    [[nodiscard]] QCoro::Task<> loadCredentials();

    // Stores a text, flag, integer, double or list of texts under `key`; anything else (a map, a
    // record, null) stores nothing. A read that follows sees the value at once.
    void saveToDisk(const QString& key, const QVariant& content);
    // The stored value with its kind, or a null QVariant.
    QVariant getFromDisk(const QString& key) const;
    // True when the removal reached the disk.
    [[nodiscard]] QCoro::Task<bool> removeFromDisk(QString key);
    // Removes every key, the credentials too. The second store is not touched.
    [[nodiscard]] QCoro::Task<bool> clearStorage();
    // clearStorage() for logout, the session wipe and account deletion: "lang" is written back, so
    // the chosen language survives them.
    [[nodiscard]] QCoro::Task<bool> clearStorageKeepingLanguage();

    // Completes when every value and credential written so far has been stored; false on a failure.
    [[nodiscard]] QCoro::Task<bool> flush();

    // A secret of the credential store outside the session's credentials (the saved password): not
    // held in memory nor touched by clearStorage(), but written, removed and read in order with the
    // credentials, so that a read sees every change asked for before it. True when it was applied.
    [[nodiscard]] QCoro::Task<bool> writeSecret(QString key, std::optional<QString> secret);
    [[nodiscard]] QCoro::Task<std::optional<QString>> readSecret(QString key);
    // The entry of the saved password.
    static const QString savedPasswordKey;

    static const QStringList& credentialKeys();
    static bool isCredential(const QString& key);

private:
    [[nodiscard]] QCoro::Task<bool> clear(QVariant keptLanguage);
    void noteCredentialChange(const QString& key);

    std::shared_ptr<engine::KeyValueStore> m_preferences;
    std::shared_ptr<engine::CredentialStore> m_credentials;
    std::shared_ptr<LogService> m_log;
    QHash<QString, QString> m_secrets;
    // Credentials written or removed while the reading runs: what it finds for them is stale.
    QSet<QString> m_changedWhileLoading;
    std::shared_ptr<CredentialLoad> m_load;
    std::shared_ptr<CredentialWrites> m_writes;
};
