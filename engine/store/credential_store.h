#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace engine {

// The platform's secure store of secrets (passwords, tokens). Never backed by a plain file.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The secret under `key`, or nothing when there is none (or the store cannot be reached).
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> write(QString key, QString secret) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> remove(QString key) = 0;
};

} // namespace engine
