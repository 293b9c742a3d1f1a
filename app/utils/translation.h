#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace engine {
class KeyValueStore;
}

// The second store: it holds one key, "lang", which sets the "locale" request header and the
// validators' language. Opened by start-up before any page runs; never cleared.
engine::KeyValueStore* languageStore();
std::shared_ptr<engine::KeyValueStore> sharedLanguageStore();
void setLanguageStore(std::shared_ptr<engine::KeyValueStore> store);

// The English and Arabic text tables and the lookup of a key in the current locale.
class Translation {
public:
    // [en_US, ar_KW], index for index with langs().
    static const QList<QLocale>& locales();
    // ["en", "ar"].
    static const QStringList& langs();
    // The two tables, "en_US" and "ar_AR": text key → text shown in that language.
    static const QMap<QString, QHash<QString, QString>>& keys();

    // The locale of `language`; for a language not in langs(), the current locale, or ar_KW when
    // there is none.
    static QLocale getLocaleFromLanguage(const QString& language);
    // Switches the whole client to `language` ("en" or "ar") and stores it in the typed store,
    // through the registered AppController (engine::NotRegistered before start-up registered it).
    static void changeLocale(const QString& language);

    // The text of `key` in the current locale, then in Arabic, then (but in English) in the Arabic
    // supplement of texts the tables lack, else the key itself.
    static QString translate(const QString& key);

    // The application's locale, which the lookup follows; none until the language is known.
    static std::optional<QLocale> currentLocale();
    static void setCurrentLocale(std::optional<QLocale> locale);

    // "ar_AR", the table used when the current one lacks a key.
    static const QString& fallbackTable();
};

// The translated attendance help text, in the language current at its first use.
const QString& helpInfoAttend();
