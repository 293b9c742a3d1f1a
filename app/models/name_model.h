#pragma once

#include "models/json_value.h"

#include <QString>

#include <optional>

namespace models {

// The language that bilingual texts are shown in: "en" or "ar". AppController sets it whenever its
// locale changes; until then it is Arabic, the app's fallback language.
QString currentLanguageCode();
// Takes a language code or a locale name ("en", "en_US", "ar_KW").
void setCurrentLanguageCode(const QString& codeOrLocale);

// A text in Arabic and English.
struct Name {
    std::optional<QString> ar;
    std::optional<QString> en;

    // Each text is its member's text form, or the empty text when the member is missing or null.
    static Name fromJson(const JsonValue& json);
    JsonValue toJson() const;

    // The text of the current language, read anew at every call; empty when that text is.
    QString translated() const;

    friend bool operator==(const Name&, const Name&) = default;
};

} // namespace models
