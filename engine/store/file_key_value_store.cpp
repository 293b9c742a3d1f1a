/*
 * Keeps typed values in a hash and mirrors them to a CBOR file. setValue passes each value through
 * storableValue, which narrows it to the kinds that toCbor and fromCbor carry both ways. A change
 * to the file store marks it dirty and starts a single-shot timer; the timer, flush and the
 * destructor all end in writeNow, which rebuilds the file from the hash. The file is read once, in
 * the constructor, so edits made to it from outside later are not seen and the next write replaces
 * them.
 */
#include "engine/store/file_key_value_store.h"

#include "engine/async/later_turn.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>

namespace engine {

// Folding the integer types into qint64 and float into double keeps a value's type the same before
// and after a restart: an int 5 is held as qint64 5 here, and fromCbor gives qint64 5 back.
std::optional<QVariant> storableValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value;
    case QMetaType::Bool:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QVariant::fromValue(value.toLongLong());
    case QMetaType::ULongLong:
        // qint64 ends at 9223372036854775807; a larger value would come out negative from the
        // conversion below, so it is refused.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant::fromValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant::fromValue(value.toDouble());
    case QMetaType::QStringList:
        return value;
    default:
        return std::nullopt;
    }
}

bool MemoryKeyValueStore::setValue(const QString& key, const QVariant& value) {
    auto stored = storableValue(value);
    if (!stored)
        return false;
    m_values.insert(key, *stored);
    return true;
}

QVariant MemoryKeyValueStore::value(const QString& key) const {
    return m_values.value(key);
}

bool MemoryKeyValueStore::contains(const QString& key) const {
    return m_values.contains(key);
}

QStringList MemoryKeyValueStore::keys() const {
    QStringList list = m_values.keys();
    // QHash has no defined order; sorting gives callers a stable list.
    list.sort();
    return list;
}

bool MemoryKeyValueStore::remove(const QString& key) {
    return m_values.remove(key) > 0;
}

void MemoryKeyValueStore::clear() {
    m_values.clear();
}

QCoro::Task<bool> MemoryKeyValueStore::flush() {
    // Later, as a write to disk would be.
    auto later = engine::laterTurn();
    co_await later;
    co_return true;
}

namespace {

// The cases match the types storableValue returns, which is why int and float have none of their
// own.
QCborValue toCbor(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return QCborValue(value.toString());
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    case QMetaType::LongLong:
        return QCborValue(value.toLongLong());
    case QMetaType::Double:
        return QCborValue(value.toDouble());
    case QMetaType::QStringList:
        return QCborArray::fromStringList(value.toStringList());
    default:
        return QCborValue();
    }
}

std::optional<QVariant> fromCbor(const QCborValue& value) {
    if (value.isString())
        return QVariant(value.toString());
    if (value.isBool())
        return QVariant(value.toBool());
    if (value.isInteger())
        return QVariant::fromValue(value.toInteger());
    if (value.isDouble())
        return QVariant::fromValue(value.toDouble());
    if (value.isArray()) {
        QStringList list;
        for (const auto& item : value.toArray()) {
            // One item that is not text rejects the whole list instead of shortening it; an empty
            // array gives an empty list.
            if (!item.isString())
                return std::nullopt;
            list << item.toString();
        }
        return QVariant(list);
    }
    return std::nullopt;
}

} // namespace

FileKeyValueStore::FileKeyValueStore(const QString& filePath, int writeDelayMs)
    : m_path(filePath) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(writeDelayMs);
    m_timer.callOnTimeout([this] { writeNow(); });
    // load() fills m_values without calling changed(), so opening a store schedules no write.
    load();
}

FileKeyValueStore::~FileKeyValueStore() {
    // Saves changes still waiting for the timer. A failure here shows only as the console warning.
    writeNow();
}

void FileKeyValueStore::load() {
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "KeyValueStore: cannot read" << m_path << "-" << file.errorString();
        return;
    }
    QCborParserError error;
    const QCborValue root = QCborValue::fromCbor(file.readAll(), &error);
    file.close();
    if (error.error != QCborError::NoError || !root.isMap()) {
        const QString aside = m_path + QStringLiteral(".unreadable");
        // QFile::rename does not overwrite, so an earlier copy has to go first; only the latest
        // unreadable file is kept.
        QFile::remove(aside);
        QFile::rename(m_path, aside);
        qWarning().noquote() << "KeyValueStore:" << m_path << "is unreadable; kept as" << aside
                             << "and starting empty";
        return;
    }
    const QCborMap map = root.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Entries skipped here or refused by fromCbor also vanish from the file at the next write.
        if (!it.key().isString())
            continue;
        if (auto value = fromCbor(it.value()))
            m_values.insert(it.key().toString(), *value);
    }
}

void FileKeyValueStore::changed() {
    m_dirty = true;
    // A running timer is not restarted, so steady changes cannot put the write off: with a delay
    // of 100 ms, changes at 0, 60 and 90 ms go out together at about 100 ms.
    if (!m_timer.isActive())
        m_timer.start();
}

bool FileKeyValueStore::setValue(const QString& key, const QVariant& value) {
    if (!MemoryKeyValueStore::setValue(key, value))
        return false;
    changed();
    return true;
}

bool FileKeyValueStore::remove(const QString& key) {
    if (!MemoryKeyValueStore::remove(key))
        return false;
    changed();
    return true;
}

void FileKeyValueStore::clear() {
    MemoryKeyValueStore::clear();
    changed();
}

QCoro::Task<bool> FileKeyValueStore::flush() {
    // A QCoro task starts at once, so the write is over, on the caller's thread, before the task
    // is returned.
    co_return writeNow();
}

bool FileKeyValueStore::writeNow() {
    m_timer.stop();
    if (!m_dirty)
        return true;
    QCborMap map;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        map.insert(it.key(), toCbor(it.value()));
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(map.toCborValue().toCbor()) < 0 || !file.commit()) {
        // Kept dirty: the next change or flush tries again.
        qWarning().noquote() << "KeyValueStore: cannot write" << m_path << "-" << file.errorString();
        return false;
    }
    m_dirty = false;
    return true;
}

std::shared_ptr<KeyValueStore> openKeyValueStore(const QString& name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return openKeyValueStoreAt(QDir(folder).filePath(name + QStringLiteral(".cbor")));
}

// Each call builds a separate store. Two stores on one path do not see each other's changes, and
// the later write replaces the whole file.
std::shared_ptr<KeyValueStore> openKeyValueStoreAt(const QString& filePath) {
    return std::make_shared<FileKeyValueStore>(filePath);
}

} // namespace engine
