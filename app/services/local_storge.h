#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace engine {
class KeyValueStore;
}

// The second store: it holds one key, "lang", which sets the "locale" request header and the
// validators' language. Opened by start-up before any page runs; never cleared.
engine::KeyValueStore* languageStore();
void setLanguageStore(std::shared_ptr<engine::KeyValueStore> store);

class LocalStorge {
public:
    // Writes `lang` under "lang" in the second store; completes when it is on disk.
    [[nodiscard]] static QCoro::Task<> saveLanguageToDisk(QString lang);
};
