#include "app_controller.h"

#include "engine/store/key_value_store.h"
#include "utils/translation.h"

#include <QDebug>

AppController::AppController(std::shared_ptr<engine::KeyValueStore> sharedPreferences, QObject* parent)
    : QObject(parent)
    , m_sharedPreferences(std::move(sharedPreferences)) {}

AppController::~AppController() = default;

QCoro::Task<> AppController::onInit() {
    co_await detectLanguageLocale();
}

QCoro::Task<> AppController::detectLanguageLocale() {
    const QString code = co_await getAppLanguage();
    qDebug().noquote() << QStringLiteral("Language Code : ") + code;
    setLang(code == u"en" ? QLocale(QLocale::English, QLocale::UnitedStates)
                          : QLocale(QLocale::Arabic, QLocale::Kuwait));
}

QCoro::Task<QString> AppController::getAppLanguage() {
    const QVariant stored =
        m_sharedPreferences ? m_sharedPreferences->value(QStringLiteral("lang")) : QVariant();
    if (stored.typeId() != QMetaType::QString)
        co_return QStringLiteral("en");
    const QString language = stored.toString();
    co_return language.isEmpty() ? QStringLiteral("ar") : language;
}

QCoro::Task<> AppController::setAppLanguage(QString language) {
    if (m_sharedPreferences)
        m_sharedPreferences->setValue(QStringLiteral("lang"), language); // reaches the disk soon after
    detectLanguageLocale();                                              // not awaited
    co_return;
}

void AppController::setLang(const QLocale& locale) {
    m_lang = locale;
    // The root object builds with `lang` as the application's locale; texts follow it from here.
    // Records' bilingual names (Name::translated) must follow `lang` from this spot as well.
    Translation::setCurrentLocale(locale);
}
