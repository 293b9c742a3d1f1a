#pragma once

#include "engine/registry/controller.h"

#include <QLocale>
#include <QObject>
#include <QProperty>

#include <QCoro/QCoroTask>

#include <memory>

namespace engine {
class KeyValueStore;
}

// The current locale of the client: en_US for English, ar_KW for Arabic. Registered permanently at
// start-up; registering it reads the stored language, so `lang` is set before anything reads it.
// The root object rebuilds when `lang` changes.
class AppController : public engine::Controller {
    Q_OBJECT
    Q_PROPERTY(QLocale lang READ lang WRITE setLang NOTIFY langChanged BINDABLE bindableLang)

public:
    // `sharedPreferences` is the typed store, read here directly (no trace lines).
    explicit AppController(std::shared_ptr<engine::KeyValueStore> sharedPreferences);
    ~AppController() override;

    // Reads the typed store's "lang" and sets `lang` from it.
    [[nodiscard]] QCoro::Task<> detectLanguageLocale();
    // The typed store's "lang": "en" when absent, "ar" when empty, else the stored text.
    [[nodiscard]] QCoro::Task<QString> getAppLanguage();
    // Stores `language` under "lang" in the typed store and sets `lang` from it.
    [[nodiscard]] QCoro::Task<> setAppLanguage(QString language);

    QLocale lang() const { return m_lang.value(); }
    // The one place the language changes: texts and bilingual names follow it from here.
    void setLang(const QLocale& locale);
    QBindable<QLocale> bindableLang() { return QBindable<QLocale>(&m_lang); }

signals:
    void langChanged();

protected:
    void onInit() override;

private:
    QString storedLanguage() const;
    void useLanguage(const QString& code);

    std::shared_ptr<engine::KeyValueStore> m_sharedPreferences;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppController, QLocale, m_lang,
                                         QLocale(QLocale::English, QLocale::UnitedStates),
                                         &AppController::langChanged)
};
