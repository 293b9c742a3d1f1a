/*
 * Saves a selection as JSON text in one string entry of the typed store and rebuilds it from
 * there. An absent entry reads as no selection, while an entry of another kind raises an error
 * instead of passing for an empty choice.
 */
#include "services/selection_store.h"

#include "models/read_rules.h"
#include "services/local_storage_service.h"

namespace selection_store {

void store(LocalStorageService& storage, const QString& key, const models::SelectedSections& value) {
    storage.saveToDisk(key, QString::fromUtf8(value.toJson().toJson()));
}

models::SelectedSections read(const LocalStorageService& storage, const QString& key) {
    const QVariant stored = storage.getFromDisk(key);
    if (stored.isNull())
        return models::SelectedSections::none();
    // Tested before toString(), which would quietly turn a number or a bool into text.
    if (stored.typeId() != QMetaType::QString)
        throw models::ReadError(QStringLiteral("SelectedSections"), key, QStringLiteral("not a text"));
    return models::SelectedSections::fromJson(
        models::parseJsonOrFail(stored.toString().toUtf8(), QStringLiteral("SelectedSections")));
}

} // namespace selection_store
