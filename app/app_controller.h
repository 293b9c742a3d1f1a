#pragma once

#include <QLocale>
#include <QObject>
#include <QProperty>

#include <QCoro/QCoroTask>

#include <memory>

namespace engine {
class KeyValueStore;
}

// The current locale of the client: en_US for English, ar_KW for Arabic. Registered permanently at
// start-up; the root object rebuilds when `lang` changes.
class AppController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QLocale lang READ lang WRITE setLang NOTIFY langChanged BINDABLE bindableLang)

public:
    // `sharedPreferences` is the typed store, read here directly (no trace lines).
    explicit AppController(std::shared_ptr<engine::KeyValueStore> sharedPreferences,
                           QObject* parent = nullptr);
    ~AppController() override;

    // Reads the stored language and sets `lang`; done before the first page is built.
    QCoro::Task<> onInit();
    QCoro::Task<> detectLanguageLocale();
    // The typed store's "lang": "en" when absent, "ar" when empty, else the stored text.
    QCoro::Task<QString> getAppLanguage();
    // Stores `language` under "lang" in the typed store and sets `lang` from it.
    QCoro::Task<> setAppLanguage(QString language);

    QLocale lang() const { return m_lang.value(); }
    // Also makes it the application's locale, which the text lookup follows.
    void setLang(const QLocale& locale);
    QBindable<QLocale> bindableLang() { return QBindable<QLocale>(&m_lang); }

signals:
    void langChanged();

private:
    std::shared_ptr<engine::KeyValueStore> m_sharedPreferences;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppController, QLocale, m_lang,
                                         QLocale(QLocale::English, QLocale::UnitedStates),
                                         &AppController::langChanged)
};
