#include "services/local_storge.h"

#include "engine/store/key_value_store.h"

namespace {
std::shared_ptr<engine::KeyValueStore>& store() {
    static std::shared_ptr<engine::KeyValueStore> instance;
    return instance;
}
} // namespace

engine::KeyValueStore* languageStore() {
    return store().get();
}

void setLanguageStore(std::shared_ptr<engine::KeyValueStore> instance) {
    store() = std::move(instance);
}

QCoro::Task<> LocalStorge::saveLanguageToDisk(QString lang) {
    const std::shared_ptr<engine::KeyValueStore> second = store();
    if (!second)
        co_return;
    second->setValue(QStringLiteral("lang"), lang);
    auto flushing = second->flush();
    co_await flushing;
}
