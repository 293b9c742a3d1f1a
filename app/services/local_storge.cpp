/*
 * Stores the language string in the shared language store and waits for its flush; without a store
 * it finishes having written nothing.
 */
#include "services/local_storge.h"

#include "engine/store/key_value_store.h"
#include "utils/translation.h"

QCoro::Task<> LocalStorge::saveLanguageToDisk(QString lang) {
    const std::shared_ptr<engine::KeyValueStore> second = sharedLanguageStore();
    if (!second)
        co_return;
    second->setValue(QStringLiteral("lang"), lang);
    auto flushing = second->flush();
    co_await flushing;
}
