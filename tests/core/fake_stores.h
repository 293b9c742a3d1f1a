#pragma once

#include "engine/async/later_turn.h"
#include "engine/store/credential_store.h"
#include "engine/store/key_value_store.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace testing {

// The typed store in memory, keeping the five kinds of value as the real one does.
class MemoryKeyValueStore final : public engine::KeyValueStore {
public:
    bool setValue(const QString& key, const QVariant& value) override {
        switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::Bool:
        case QMetaType::Double:
        case QMetaType::QStringList:
            values.insert(key, value);
            return true;
        case QMetaType::Int:
        case QMetaType::LongLong:
            values.insert(key, QVariant(value.toLongLong()));
            return true;
        default:
            return false;
        }
    }
    QVariant value(const QString& key) const override { return values.value(key); }
    bool contains(const QString& key) const override { return values.contains(key); }
    QStringList keys() const override { return values.keys(); }
    bool remove(const QString& key) override { return values.remove(key) > 0; }
    void clear() override { values.clear(); }
    [[nodiscard]] QCoro::Task<bool> flush() override {
        auto later = engine::laterTurn();
        co_await later;
        ++flushes;
        co_return true;
    }

    QHash<QString, QVariant> values;
    int flushes = 0;
};

// The credential store in memory. A write can be made to take longer than a removal, so that
// writes applied out of order would leave the wrong secret behind.
class MemoryCredentialStore final : public engine::CredentialStore {
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override {
        auto waiting = QCoro::sleepFor(readDelay); // a later turn even without a delay
        co_await waiting;
        const auto found = secrets.constFind(key);
        co_return found == secrets.cend() ? std::nullopt : std::optional(*found);
    }
    [[nodiscard]] QCoro::Task<bool> write(QString key, QString secret) override {
        auto waiting = QCoro::sleepFor(writeDelay);
        co_await waiting;
        secrets.insert(key, secret);
        ++applied;
        co_return !failing;
    }
    [[nodiscard]] QCoro::Task<bool> remove(QString key) override {
        auto later = engine::laterTurn();
        co_await later;
        secrets.remove(key);
        ++applied;
        co_return !failing;
    }

    QHash<QString, QString> secrets;
    std::chrono::milliseconds readDelay{0};
    std::chrono::milliseconds writeDelay{0};
    bool failing = false; // every operation reports failure
    int applied = 0;
};

} // namespace testing
