#pragma once

#include "models/selected_sections.h"

#include <QString>

class LocalStorageService;

// The chosen category levels in the typed store, as the JSON text of a SelectedSections.
namespace selection_store {

// Stores the JSON text of `value` under `key` (not awaited: later reads see it at once).
void store(LocalStorageService& storage, const QString& key, const models::SelectedSections& value);
// What store() wrote; SelectedSections::none() when nothing is stored. Throws models::ReadError
// when the stored value is not the JSON text of a selection.
models::SelectedSections read(const LocalStorageService& storage, const QString& key);

} // namespace selection_store
