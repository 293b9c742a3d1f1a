/*
 * Turns a chosen level into JSON text for the key-value store and back, and tests whether three
 * levels make a full choice.
 */
#include "models/selected_sections.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

#include "engine/store/key_value_store.h"

namespace models {

SelectedSections SelectedSections::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("SelectedSections"));
    SelectedSections s;
    s.title = r.nameRequired("title");
    s.id = r.integer("id");
    return s;
}

JsonValue SelectedSections::toJson() const {
    return ObjectWriter().add("title", title).add("id", id).done();
}

void storeSelectedSections(engine::KeyValueStore& store, const QString& key, const SelectedSections& value) {
    // The first toJson builds the JSON value, the second its UTF-8 text.
    store.setValue(key, QString::fromUtf8(value.toJson().toJson()));
}

SelectedSections readStoredSelectedSections(const engine::KeyValueStore& store, const QString& key) {
    const QVariant stored = store.value(key);
    if (stored.isNull())
        return SelectedSections::none();
    const QString record = QStringLiteral("SelectedSections");
    // Checked before toString, which would turn a stored number such as 42 into "42" and hide the
    // wrong kind.
    if (stored.typeId() != QMetaType::QString)
        throw ReadError(record, QString(), QStringLiteral("stored value is not a text"));
    return SelectedSections::fromJson(parseJsonOrFail(stored.toString().toUtf8(), record));
}

// A missing third id counts as 0. With both upper titles set, an empty third title with id 7 gives
// false.
bool choiceComplete(const SelectedSections& first, const SelectedSections& second,
                    const SelectedSections& third) {
    // A second level without third levels is committed with an empty third, id 0.
    return !first.title.translated().isEmpty() && !second.title.translated().isEmpty() &&
           (!third.title.translated().isEmpty() || third.id.value_or(0) == 0);
}

} // namespace models
