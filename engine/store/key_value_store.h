#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <memory>

namespace engine {

// A persistent store of typed values: text (QString), flag (bool), integer (qint64), double and list
// of texts (QStringList). Reads see a write at once; the write reaches the disk soon after.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // Stores `value` when it is of one of the five kinds and returns true; any other value (a map,
    // a record, null) stores nothing, raises nothing and returns false. An int is kept as an integer.
    virtual bool setValue(const QString& key, const QVariant& value) = 0;
    // The stored value with its kind, or a null QVariant when the key is absent.
    virtual QVariant value(const QString& key) const = 0;
    virtual bool contains(const QString& key) const = 0;
    virtual QStringList keys() const = 0;
    // True when the key was there.
    virtual bool remove(const QString& key) = 0;
    // Removes every key.
    virtual void clear() = 0;
    // Completes when everything written so far is on disk; false when that failed.
    [[nodiscard]] virtual QCoro::Task<bool> flush() = 0;
};

} // namespace engine
