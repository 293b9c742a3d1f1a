/*
 * Offers one set of calls over two stores: settings go to the key-value store, credentials to the
 * credential store. Credentials are read from an in-memory map; a change updates the map first and
 * then joins a queue that one coroutine at a time applies in order. The stored credentials are
 * read once in the background and reach the map together at the end, except for keys changed
 * meanwhile. Code that needs a stored credential should therefore await the loading first, since
 * until then getFromDisk returns null for it.
 */
#include "services/local_storage_service.h"

#include "engine/store/credential_store.h"
#include "engine/store/key_value_store.h"
#include "services/log_service.h"

#include <QStringList>

#include <QCoro/QCoroSignal>

CredentialWrites::CredentialWrites(std::shared_ptr<engine::CredentialStore> store)
    : m_store(std::move(store)) {}

// Starts a drain only when none is running; otherwise the running loop picks up the new entry. The
// failure flag is reset only when a new drain starts, so it covers a whole batch of writes.
// Without a store nothing is queued and settled() returns true.
void CredentialWrites::enqueue(const QString& key, std::optional<QString> secret) {
    if (!m_store)
        return;
    m_pending.emplace_back(key, std::move(secret));
    if (m_running)
        return;
    // Set before the drain starts, because the coroutine runs at once up to its first suspension
    // and may even finish and clear the flag before enqueue returns.
    m_running = true;
    m_failed = false;
    // not awaited: readers already see the new value in memory
    drain(shared_from_this());
}

// The self parameter keeps the queue alive until its last write, even if the service is destroyed
// first.
QCoro::Task<> CredentialWrites::drain(std::shared_ptr<CredentialWrites> self) {
    while (!self->m_pending.empty()) {
        // The entry is taken out before the await, since enqueue may append to the deque while the
        // write is pending.
        auto [key, secret] = std::move(self->m_pending.front());
        self->m_pending.pop_front();
        bool ok = false;
        if (secret)
            ok = co_await self->m_store->write(key, *secret);
        else
            ok = co_await self->m_store->remove(key);
        // A failure is remembered but does not stop the entries behind it.
        if (!ok)
            self->m_failed = true;
    }
    // Cleared before the signal, so that a receiver of idle that enqueues again starts a new
    // drain.
    self->m_running = false;
    emit self->idle();
}

// With no drain running it answers at once with the result of the last batch, or true if nothing
// was ever queued.
QCoro::Task<bool> CredentialWrites::settled() {
    if (m_running) {
        auto done = qCoro(this, &CredentialWrites::idle);
        co_await done;
    }
    co_return !m_failed;
}

namespace {
// The five kinds the typed store keeps; a map, a record or null is dropped.
bool storable(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}

// Builds the text for trace lines, calling itself for the values of a map. A map with b = ["x",
// "y"] and a = 1 gives "{a: 1, b: [x, y]}", in key order.
QString describe(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QStringList:
        return u'[' + value.toStringList().join(QStringLiteral(", ")) + u']';
    case QMetaType::QVariantMap: {
        QStringList entries;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            entries << it.key() + QStringLiteral(": ") + describe(it.value());
        return u'{' + entries.join(QStringLiteral(", ")) + u'}';
    }
    default:
        return value.canConvert<QString>() ? value.toString() : QString::fromLatin1(value.typeName());
    }
}
} // namespace

// The credential store pointer is copied into m_credentials and only later moved into m_writes.
// This relies on the members' declaration order, in which m_writes comes last.
LocalStorageService::LocalStorageService(std::shared_ptr<engine::KeyValueStore> preferences,
                                         std::shared_ptr<engine::CredentialStore> credentials,
                                         std::shared_ptr<LogService> log)
    : m_preferences(std::move(preferences))
    , m_credentials(credentials)
    , m_log(std::move(log))
    , m_load(std::make_shared<CredentialLoad>())
    , m_writes(std::make_shared<CredentialWrites>(std::move(credentials))) {
    m_log->i(QStringLiteral("(TRACE) LocalStorageService: opened the typed store."));
    // Captures the bare service pointer, which is why the destructor clears this function.
    // Skipping changed keys means that a token removed during the reading does not come back with
    // its old value.
    m_load->deliver = [this](QHash<QString, QString> found) {
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            if (!m_changedWhileLoading.contains(it.key()))
                m_secrets.insert(it.key(), it.value());
        m_changedWhileLoading.clear();
    };
}

LocalStorageService::~LocalStorageService() {
    m_load->deliver = nullptr; // a reading still running finds nobody to hand its secrets to
}

const QStringList& LocalStorageService::credentialKeys() {
    static const QStringList keys{QStringLiteral("token"), QStringLiteral("guestToken"),
                                  QStringLiteral("code")};
    return keys;
}

bool LocalStorageService::isCredential(const QString& key) {
    return credentialKeys().contains(key);
}

namespace {

// A free function that shares ownership of the store and the load state, so the reading can finish
// after the service is gone.
QCoro::Task<> readCredentials(std::shared_ptr<engine::CredentialStore> store,
                              std::shared_ptr<CredentialLoad> load) {
    QHash<QString, QString> found;
    for (const QString& key : LocalStorageService::credentialKeys()) {
        auto reading = store->read(key);
        const std::optional<QString> secret = co_await reading;
        if (secret)
            found.insert(key, *secret);
    }
    // The secrets are handed over before finished is emitted, so a coroutine waiting in
    // credentialsLoaded() resumes with the map already filled.
    load->done = true;
    if (load->deliver)
        load->deliver(std::move(found));
    emit load->finished();
}

} // namespace

// The started flag is never reset, so each service reads the stored credentials at most once.
void LocalStorageService::startLoadingCredentials() {
    if (m_load->started)
        return;
    m_load->started = true;
    if (!m_credentials) {
        m_load->done = true;
        return;
    }
    readCredentials(m_credentials, m_load); // not awaited: see credentialsLoaded()
}

// Returns at once when the reading was never started, so it does not prove that the map is filled;
// loadCredentials() starts the reading first. The local pointer keeps the signal's sender alive
// during the wait.
QCoro::Task<> LocalStorageService::credentialsLoaded() {
    const std::shared_ptr<CredentialLoad> load = m_load;
    if (!load->started || load->done)
        co_return;
    auto finished = qCoro(load.get(), &CredentialLoad::finished);
    co_await finished;
}

QCoro::Task<> LocalStorageService::loadCredentials() {
    startLoadingCredentials();
    auto loaded = credentialsLoaded();
    co_await loaded;
}

// Only changes made while the reading runs matter: before it starts there is no result to guard
// against, and after it nothing more is delivered.
void LocalStorageService::noteCredentialChange(const QString& key) {
    if (m_load->started && !m_load->done)
        m_changedWhileLoading.insert(key);
}

void LocalStorageService::saveToDisk(const QString& key, const QVariant& content) {
    const QString trace = QStringLiteral("(TRACE) LocalStorageService:_saveToDisk. key: ") + key;
    if (isCredential(key)) {
        m_log->i(trace);
        // A credential is a text; anything else is dropped like any unsupported value.
        if (content.typeId() != QMetaType::QString)
            return;
        m_secrets.insert(key, content.toString());
        noteCredentialChange(key);
        m_writes->enqueue(key, content.toString());
        return;
    }
    m_log->i(trace + QStringLiteral(" value: ") + describe(content));
    if (storable(content))
        m_preferences->setValue(key, content); // reaches the disk soon after; nothing waits for it
}

QVariant LocalStorageService::getFromDisk(const QString& key) const {
    const QString trace = QStringLiteral("(TRACE) LocalStorageService:_getFromDisk. key: ") + key;
    if (isCredential(key)) {
        m_log->i(trace);
        const auto secret = m_secrets.constFind(key);
        return secret == m_secrets.cend() ? QVariant() : QVariant(*secret);
    }
    const QVariant value = m_preferences->value(key);
    m_log->i(trace + QStringLiteral(" value: ") + describe(value));
    return value;
}

QCoro::Task<bool> LocalStorageService::removeFromDisk(QString key) {
    m_log->i(QStringLiteral("(TRACE) LocalStorageService:Remove from desk. key: ") + key);
    if (isCredential(key)) {
        m_secrets.remove(key);
        noteCredentialChange(key);
        m_writes->enqueue(key, std::nullopt);
        // Waits for the whole queue, so false can also come from another credential's write in the
        // same batch.
        co_return co_await m_writes->settled();
    }
    m_preferences->remove(key);
    co_return co_await m_preferences->flush();
}

QCoro::Task<bool> LocalStorageService::flush() {
    auto flushing = m_preferences->flush();
    const bool flushed = co_await flushing;
    auto writing = m_writes->settled();
    const bool written = co_await writing;
    // Both stores are awaited before the results are combined, so a failed flush of the settings
    // does not skip the wait for the credentials.
    co_return flushed&& written;
}

QCoro::Task<bool> LocalStorageService::clearStorage() {
    m_log->i(QStringLiteral("(TRACE) LocalStorageService: clear the typed store."));
    return clear({});
}

QCoro::Task<bool> LocalStorageService::clearStorageKeepingLanguage() {
    m_log->i(QStringLiteral("(TRACE) LocalStorageService: clear the typed store but \"lang\"."));
    // The language is read while building the argument, before clear() empties the store. If none
    // was saved, the value is null and nothing is written back.
    return clear(m_preferences->value(QStringLiteral("lang")));
}

// Everything up to the first await runs during the call itself, so readers see the emptied stores
// before the result is awaited.
QCoro::Task<bool> LocalStorageService::clear(QVariant keptLanguage) {
    m_preferences->clear();
    if (!keptLanguage.isNull())
        m_preferences->setValue(QStringLiteral("lang"), keptLanguage);
    m_secrets.clear();
    // Removal is queued for every credential key, not just those in the map, because before the
    // loading ends the store may hold secrets the map lacks. Noting each key keeps a running
    // reading from restoring it.
    for (const QString& key : credentialKeys()) {
        noteCredentialChange(key);
        m_writes->enqueue(key, std::nullopt);
    }
    auto flushing = m_preferences->flush();
    const bool flushed = co_await flushing;
    auto removing = m_writes->settled();
    const bool removed = co_await removing;
    co_return flushed&& removed;
}
