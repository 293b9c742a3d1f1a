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
// True when each of the three levels has a title in the current language, or the first two have and
// the third is empty with id 0 (the second level has no third levels).
bool choiceComplete(const models::SelectedSections& first, const models::SelectedSections& second,
                    const models::SelectedSections& third);

} // namespace selection_store
