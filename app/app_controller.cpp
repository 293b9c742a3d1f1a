#include "app_controller.h"

#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "engine/store/key_value_store.h"
#include "models/name_model.h"
#include "utils/translation.h"

#include <QDebug>

namespace {
// Where the text lookup and the records' bilingual names read the language.
void followLocale(const QLocale& locale) {
    Translation::setCurrentLocale(locale);
    models::setCurrentLanguageCode(locale.name());
}
} // namespace

AppController::AppController(std::shared_ptr<engine::KeyValueStore> sharedPreferences)
    : m_sharedPreferences(std::move(sharedPreferences)) {
    // A write through bindableLang() skips setLang(); the texts follow it all the same.
    connect(this, &AppController::langChanged, this, [this] { followLocale(lang()); });
}

AppController::~AppController() = default;

void AppController::onInit() {
    useLanguage(storedLanguage());
}

QCoro::Task<> AppController::detectLanguageLocale() {
    useLanguage(storedLanguage());
    co_return;
}

QCoro::Task<QString> AppController::getAppLanguage() {
    co_return storedLanguage();
}

QCoro::Task<> AppController::setAppLanguage(QString language) {
    if (m_sharedPreferences)
        m_sharedPreferences->setValue(QStringLiteral("lang"), language); // reaches the disk soon after
    engine::detach(this, detectLanguageLocale());
    co_return;
}

void AppController::setLang(const QLocale& locale) {
    // First the readers, then the field: whatever reacts to `lang` already sees the new language.
    followLocale(locale);
    m_lang = locale;
}

QString AppController::storedLanguage() const {
    const QVariant stored =
        m_sharedPreferences ? m_sharedPreferences->value(QStringLiteral("lang")) : QVariant();
    if (stored.typeId() != QMetaType::QString)
        return QStringLiteral("en");
    const QString language = stored.toString();
    return language.isEmpty() ? QStringLiteral("ar") : language;
}

void AppController::useLanguage(const QString& code) {
    qDebug().noquote() << QStringLiteral("Language Code : ") + code;
    setLang(code == u"en" ? QLocale(QLocale::English, QLocale::UnitedStates)
                          : QLocale(QLocale::Arabic, QLocale::Kuwait));
}

// Declared with the translations; defined here, beside the AppController it drives.
void Translation::changeLocale(const QString& language) {
    const std::shared_ptr<AppController> app = engine::registry().find<AppController>();
    const QLocale locale = getLocaleFromLanguage(language);
    app->setLang(locale);
    engine::detach(app.get(), app->setAppLanguage(language)); // the typed store follows
    setCurrentLocale(locale);
    qDebug().noquote() << QStringLiteral("updated to ") + language;
}
