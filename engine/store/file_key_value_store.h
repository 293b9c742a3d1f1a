#pragma once

#include "engine/store/key_value_store.h"

#include <QHash>
#include <QTimer>

#include <memory>
#include <optional>

namespace engine {

// The value as the store keeps it (qint64 for every integer kind, double for float), or nothing
// when it is not one of the five kinds.
std::optional<QVariant> storableValue(const QVariant& value);

// Values in memory only; what tests and previews use.
class MemoryKeyValueStore : public KeyValueStore {
public:
    bool setValue(const QString& key, const QVariant& value) override;
    QVariant value(const QString& key) const override;
    bool contains(const QString& key) const override;
    QStringList keys() const override;
    bool remove(const QString& key) override;
    void clear() override;
    [[nodiscard]] QCoro::Task<bool> flush() override;

protected:
    QHash<QString, QVariant> m_values;
};

// Values in a CBOR file. Reads and writes go to memory at once; the file is rewritten as a whole,
// atomically (QSaveFile), shortly after the last change, so a crash leaves the old or the new file.
// A file that cannot be read is set aside and the store starts empty.
class FileKeyValueStore : public MemoryKeyValueStore {
public:
    explicit FileKeyValueStore(const QString& filePath, int writeDelayMs = 100);
    ~FileKeyValueStore() override;

    bool setValue(const QString& key, const QVariant& value) override;
    bool remove(const QString& key) override;
    void clear() override;
    [[nodiscard]] QCoro::Task<bool> flush() override;

    QString filePath() const { return m_path; }
    // Writes now when something is pending; false when the write failed.
    bool writeNow();

private:
    void load();
    void changed();

    QString m_path;
    QTimer m_timer;
    bool m_dirty = false;
};

// The store named `name` in the application-data folder (created when missing).
std::shared_ptr<KeyValueStore> openKeyValueStore(const QString& name);
// The store in the file at `filePath`.
std::shared_ptr<KeyValueStore> openKeyValueStoreAt(const QString& filePath);

} // namespace engine
