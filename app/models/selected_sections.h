#pragma once

#include "models/json_value.h"
#include "models/name_model.h"

#include <optional>

namespace engine {
class KeyValueStore;
}

namespace models {

// One chosen level of the three-level category choice.
struct SelectedSections {
    Name title;
    std::optional<qint64> id;

    // No choice yet: an empty title and id 0.
    static SelectedSections none() { return SelectedSections{Name{}, 0}; }

    static SelectedSections fromJson(const JsonValue& json);
    JsonValue toJson() const;

    friend bool operator==(const SelectedSections&, const SelectedSections&) = default;
};

// True when each of the three levels has a title in the current language, or the first two have and
// the third is empty with id 0 (the second level has no third levels).
bool choiceComplete(const SelectedSections& first, const SelectedSections& second,
                    const SelectedSections& third);

// The store keys of the three levels.
inline constexpr char kSectionDataKey[] = "sectionData";
inline constexpr char kUnvDataKey[] = "unvData";
inline constexpr char kSubjectDataKey[] = "subjectData";

// Stores the written form as compact JSON text under `key`.
void storeSelectedSections(engine::KeyValueStore& store, const QString& key, const SelectedSections& value);
// Reads back what storeSelectedSections wrote; none() when nothing is stored. Throws ReadError when
// the stored value does not read.
SelectedSections readStoredSelectedSections(const engine::KeyValueStore& store, const QString& key);

} // namespace models
