/*
 * Keeps the process-wide language code and picks the Arabic or English text of a Name by it. The
 * code is read at each translation, so a language change affects Names that already exist.
 */
#include "models/name_model.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

namespace {
QString& languageCode() {
    static QString code = QStringLiteral("ar");
    return code;
}
} // namespace

QString currentLanguageCode() {
    return languageCode();
}

void setCurrentLanguageCode(const QString& codeOrLocale) {
    // Cuts at the first underscore, then at the first hyphen, and lowers the case: "en_US" and
    // "EN-gb" both become "en".
    languageCode() = codeOrLocale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
}

Name Name::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Name"));
    Name n;
    // The has() test keeps textForm from storing the word "null" for an absent text.
    n.ar = r.has(u"ar") ? r.textForm(QStringLiteral("ar")) : QString();
    n.en = r.has(u"en") ? r.textForm(QStringLiteral("en")) : QString();
    return n;
}

JsonValue Name::toJson() const {
    return ObjectWriter().add("ar", ar).add("en", en).done();
}

QString Name::translated() const {
    // Any code other than "en" selects Arabic, including an empty one.
    const std::optional<QString>& text = currentLanguageCode() == u"en" ? en : ar;
    return text.value_or(QString());
}

} // namespace models
