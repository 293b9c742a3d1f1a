/*
 * Keeps secrets in the platform keyring through QtKeychain jobs, or in a hash in memory. Each
 * keyring operation builds one job, awaits it in run() and then reads its result. An error, other
 * than a missing entry on read or remove, switches the object to its memory store for good, and
 * the failed operation is finished there. credentialStore() builds the shared instance on demand
 * from the backend last selected.
 */
#include "engine/store/platform_credential_store.h"

#include "engine/async/later_turn.h"

#include <QCoreApplication>
#include <QDebug>

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace engine {

// The memory store answers on a later turn, as a keyring does, so that callers pass the same
// suspension points whichever store they have.
QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key) {
    auto later = engine::laterTurn();
    co_await later;
    // Looked up after the wait, so no iterator is held across a suspension during which another
    // task may change the hash.
    auto it = m_secrets.constFind(key);
    if (it == m_secrets.cend())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<bool> MemoryCredentialStore::write(QString key, QString secret) {
    auto later = engine::laterTurn();
    co_await later;
    m_secrets.insert(key, secret);
    co_return true;
}

QCoro::Task<bool> MemoryCredentialStore::remove(QString key) {
    auto later = engine::laterTurn();
    co_await later;
    m_secrets.remove(key);
    // True for an absent key as well, as in the keyring store.
    co_return true;
}

namespace {

// Starts `job` and completes when it has finished; the job is deleted afterwards.
[[nodiscard]] QCoro::Task<> run(QKeychain::Job* job) {
    // Callers own the job through a unique_ptr and read its error and data after the wait; a job
    // that deleted itself would be freed twice.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // Set up before start(), so that an early finished signal is not missed.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service)) {}

void KeychainCredentialStore::fallBack(const QString& why) {
    // Several operations may be waiting when the keyring fails; only the first to get here logs.
    if (m_usesMemory)
        return;
    m_usesMemory = true;
    qWarning().noquote() << "Credential store: the platform keyring cannot be reached (" + why +
                                "); credentials are kept in memory for this run only.";
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
    if (!m_usesMemory) {
        std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
        job->setKey(key);
        auto running = run(job.get());
        co_await running;
        if (job->error() == QKeychain::NoError)
            co_return job->textData();
        if (job->error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        // Nothing is copied over from the keyring, so the memory read below finds only what was
        // written after the switch.
        fallBack(job->errorString());
    }
    auto reading = m_memory.read(key);
    co_return co_await reading;
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString secret) {
    if (!m_usesMemory) {
        std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
        job->setKey(key);
        job->setTextData(secret);
        auto running = run(job.get());
        co_await running;
        if (job->error() == QKeychain::NoError)
            co_return true;
        // The write is repeated in memory, so true does not prove that the secret will outlast the
        // process.
        fallBack(job->errorString());
    }
    auto writing = m_memory.write(key, secret);
    co_return co_await writing;
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString key) {
    if (!m_usesMemory) {
        std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
        job->setKey(key);
        auto running = run(job.get());
        co_await running;
        // An entry that was never there counts as removed.
        if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
            co_return true;
        fallBack(job->errorString());
    }
    auto removing = m_memory.remove(key);
    co_return co_await removing;
}

namespace {

CredentialBackend g_backend = CredentialBackend::Platform;
std::unique_ptr<CredentialStore> g_store;

} // namespace

void selectCredentialBackend(CredentialBackend backend) {
    g_backend = backend;
    // Destroys the current store: references obtained from credentialStore() dangle afterwards,
    // and no operation may still be pending on it.
    g_store.reset();
}

CredentialStore& credentialStore() {
    if (!g_store) {
        if (g_backend == CredentialBackend::Memory) {
            g_store = std::make_unique<MemoryCredentialStore>();
        } else {
            // Read once, when the store is built, so the application name must be set before the
            // first call; under another service name earlier entries are not found.
            QString service = QCoreApplication::applicationName();
            if (service.isEmpty())
                service = QStringLiteral("engine");
            g_store = std::make_unique<KeychainCredentialStore>(service);
        }
    }
    return *g_store;
}

} // namespace engine
