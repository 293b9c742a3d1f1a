/*
 * Checks the translation tables against a JSON reference, the order in which a text is looked up,
 * and how the language travels from the stores to the texts, names and validator messages. The
 * language lives in several places: the AppController, the current locale, the models' language
 * code and two stores. Tests fill a store, register a controller, which reads the typed store as
 * it starts, and then compare these places. The locale, code, registry and language store are
 * process-wide, so cleanup() restores them.
 */
#include "fake_stores.h"
#include "log_capture.h"

#include "app_controller.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "models/name_model.h"
#include "services/local_storge.h"
#include "utils/translation.h"
#include "utils/validator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {
const QLocale english(QLocale::English, QLocale::UnitedStates);
// Locales are compared with their country, so another Arabic locale would not pass for this one.
const QLocale arabic(QLocale::Arabic, QLocale::Kuwait);

// Turns a table's keys into a set, so two tables can be compared without regard to their order.
QSet<QString> keySet(const QHash<QString, QString>& table) {
    return {table.keyBegin(), table.keyEnd()};
}

// AppController as start-up registers it: permanently, its initialisation run by the registry.
std::shared_ptr<AppController> startAppController(std::shared_ptr<engine::KeyValueStore> preferences) {
    return engine::registry().put(std::make_shared<AppController>(std::move(preferences)), true);
}
} // namespace

class TestTranslation : public QObject {
    Q_OBJECT

    QJsonObject reference;

private slots:
    // Loads the reference once for the whole class. A failed check here makes Qt Test skip the
    // other tests, so they do not run against an empty reference.
    void initTestCase() {
        QFile file(QStringLiteral(VASK_TEST_DATA_DIR "/core/translation_tables.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        reference = QJsonDocument::fromJson(file.readAll()).object();
        QVERIFY(!reference.isEmpty());
    }
    // Runs after each data row, so a row that sets no locale really starts without one.
    void cleanup() {
        engine::registry().reset();
        Translation::setCurrentLocale(std::nullopt);
        models::setCurrentLanguageCode(QStringLiteral("ar"));
        setLanguageStore(nullptr);
    }

    void englishTableIsTheReference() {
        // value() returns a copy; the const reference keeps that copy alive until the end of the
        // test.
        const QHash<QString, QString>& table = Translation::keys().value(QStringLiteral("en_US"));
        const QJsonArray keys = reference.value(QStringLiteral("enKeys")).toArray();
        const QJsonObject texts = reference.value(QStringLiteral("enTexts")).toObject();
        // A fixed count guards against a truncated reference, over which the loop below would pass
        // too easily.
        QCOMPARE(keys.size(), 326);
        QSet<QString> expected;
        for (const QJsonValue& key : keys) {
            expected << key.toString();
            // The reference lists a text only where it may differ from its key; for a key without
            // an entry, the default makes the key itself the expected text.
            const QString text = texts.value(key.toString()).toString(key.toString());
            QVERIFY2(table.contains(key.toString()), qPrintable(key.toString()));
            QCOMPARE(table.value(key.toString()), text);
        }
        // The loop finds missing keys; comparing the sets also finds keys the table has beyond the
        // reference.
        QCOMPARE(keySet(table), expected);
        for (const QJsonValue& key : reference.value(QStringLiteral("identityKeys")).toArray())
            QCOMPARE(table.value(key.toString()), key.toString());
    }

    // The Arabic table must have the English keys except those listed under "noArabic". Texts are
    // compared where the reference gives them, and the other rows must at least not be blank.
    void arabicTableIsTheReference() {
        const QHash<QString, QString>& table = Translation::keys().value(QStringLiteral("ar_AR"));
        QSet<QString> expected;
        for (const QJsonValue& key : reference.value(QStringLiteral("enKeys")).toArray())
            expected << key.toString();
        // remove() returns false for a key that is not in the set, so an unknown or repeated entry
        // in this list fails the test.
        for (const QJsonValue& key : reference.value(QStringLiteral("noArabic")).toArray())
            QVERIFY(expected.remove(key.toString()));
        // From 326 distinct keys, 319 remain once seven without Arabic are taken out.
        QCOMPARE(expected.size(), 319);
        QCOMPARE(keySet(table), expected);
        const QJsonObject texts = reference.value(QStringLiteral("arTexts")).toObject();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            QVERIFY2(table.contains(it.key()), qPrintable(it.key()));
            QCOMPARE(table.value(it.key()), it.value().toString());
        }
        // Trimmed for this check only: some texts end in a blank that belongs to them, but a text
        // of blanks alone does not count as a translation.
        for (const QString& key : expected)
            QVERIFY2(!table.value(key).trimmed().isEmpty(), qPrintable(key));
        // There are exactly two tables, and the comparison depends on their order.
        QCOMPARE(Translation::keys().keys(), (QStringList{QStringLiteral("ar_AR"), QStringLiteral("en_US")}));
    }

    // The rows follow one lookup through its stages: the table of the current locale, then the
    // Arabic table, then the key itself.
    void lookupTriesTheLocaleThenArabicThenTheKey_data() {
        QTest::addColumn<QString>("locale"); // empty: none yet
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("en own wording") << "en_US"
                                        << "passworD"
                                        << "Password";
        QTest::newRow("en other case") << "en_US"
                                       << "help center"
                                       << "Help Center";
        // The English table is more than an identity table: some keys stand for a different
        // wording.
        QTest::newRow("en reworded") << "en_US"
                                     << "Right And Wrong"
                                     << "True or False";
        QTest::newRow("en key as text") << "en_US"
                                        << "Password"
                                        << "Password";
        // The table is named ar_AR and the locale is ar_KW, so the match has to go by the language
        // and not by the full name.
        QTest::newRow("ar by language code") << "ar_KW"
                                             << "Follow"
                                             << "متابعة";
        // The blank at the end is part of the expected text; lookup does not trim it.
        QTest::newRow("ar trailing blank") << "ar_KW"
                                           << "Password"
                                           << "كلمة السر ";
        // A key without an Arabic row comes back unchanged.
        QTest::newRow("ar no row") << "ar_KW"
                                   << "KD"
                                   << "KD";
        QTest::newRow("ar no row, key as is") << "ar_KW"
                                              << "login"
                                              << "login";
        // French has no table, so the text comes from the Arabic one and not from the English one.
        QTest::newRow("other language falls to Arabic") << "fr_FR"
                                                        << "Follow"
                                                        << "متابعة";
        // Without a locale the Arabic fallback does not apply either: the key comes back although
        // Arabic has a text for it.
        QTest::newRow("no locale yet") << ""
                                       << "Follow"
                                       << "Follow";
        QTest::newRow("en in neither table") << "en_US"
                                             << "Result Not Found"
                                             << "Result Not Found";
        QTest::newRow("ar in neither table") << "ar_KW"
                                             << "Result Not Found"
                                             << "Result Not Found";
        QTest::newRow("ar curly apostrophe") << "ar_KW"
                                             << "Teachers’ Guide"
                                             << "دليل المدرسين";
        // The key has a curly apostrophe and the English text a straight one, so returning the key
        // would fail here.
        QTest::newRow("en curly apostrophe") << "en_US"
                                             << "Teachers’ Guide"
                                             << "Teachers' Guide";
        QTest::newRow("ar supplement") << "ar_KW"
                                       << "No Data"
                                       << "لا توجد بيانات";
        // The same key that gives Arabic two rows above comes back as itself in English and does
        // not fall through to Arabic.
        QTest::newRow("en supplement's key as text") << "en_US"
                                                     << "No Data"
                                                     << "No Data";
        QTest::newRow("other language, supplement in Arabic") << "fr_FR"
                                                              << "Retry"
                                                              << "إعادة المحاولة";
        // A curly apostrophe in an unknown key is returned as it came, not replaced by a straight
        // one.
        QTest::newRow("curly, in no table") << "ar_KW"
                                            << "Go To Students’"
                                            << "Go To Students’";
    }
    void lookupTriesTheLocaleThenArabicThenTheKey() {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // An empty locale means the setter is not called at all, so the lookup runs with no locale
        // set.
        if (!locale.isEmpty())
            Translation::setCurrentLocale(QLocale(locale));
        QCOMPARE(Translation::translate(key), text);
    }

    // "en" and "ar" name their locales whatever is current. Another code keeps the current locale,
    // or gives Arabic when there is none yet.
    void localeOfALanguage_data() {
        QTest::addColumn<QString>("current"); // empty: none yet
        QTest::addColumn<QString>("language");
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en") << ""
                            << "en" << english;
        QTest::newRow("ar") << "en_US"
                            << "ar" << arabic;
        // "fr" gives Arabic here and English two lines further on; the current locale makes the
        // difference.
        QTest::newRow("unknown, no locale yet") << ""
                                                << "fr" << arabic;
        QTest::newRow("unknown keeps the current") << "en_US"
                                                   << "fr" << english;
    }
    void localeOfALanguage() {
        QFETCH(QString, current);
        QFETCH(QString, language);
        QFETCH(QLocale, locale);
        if (!current.isEmpty())
            Translation::setCurrentLocale(QLocale(current));
        QCOMPARE(Translation::getLocaleFromLanguage(language), locale);
    }

    // Compares what the controller makes of each stored value. A missing language and an empty one
    // differ: the first starts in English, the second in Arabic.
    void startLanguageComesFromTheTypedStore_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QLocale>("lang");
        QTest::newRow("nothing stored") << QVariant() << "en" << english;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "ar" << arabic;
        QTest::newRow("en") << QVariant(QStringLiteral("en")) << "en" << english;
        QTest::newRow("ar") << QVariant(QStringLiteral("ar")) << "ar" << arabic;
    }
    void startLanguageComesFromTheTypedStore() {
        QFETCH(QVariant, stored);
        QFETCH(QString, code);
        QFETCH(QLocale, lang);
        testing::LogCapture quiet;
        auto preferences = std::make_shared<testing::MemoryKeyValueStore>();
        // The row without a stored value leaves the key out altogether, which is the case it is
        // meant to show.
        if (stored.isValid())
            preferences->setValue(QStringLiteral("lang"), stored);
        // The store has to be filled before this, as registering the controller runs its
        // initialisation.
        const auto app = startAppController(preferences);

        QCOMPARE(QCoro::waitFor(app->getAppLanguage()), code);
        QCOMPARE(app->lang(), lang);
        // The controller, the translations and the models each hold the language on their own;
        // start-up must bring them to the same one.
        QCOMPARE(Translation::currentLocale(), std::optional(lang));
        QCOMPARE(models::currentLanguageCode(), code);
    }

    // Starts with an empty store, thus in English, so that changing to Arabic is a real change for
    // the binding and the signal.
    void changeLocaleSwitchesTheTextsAndStoresTheLanguage() {
        testing::LogCapture quiet;
        auto preferences = std::make_shared<testing::MemoryKeyValueStore>();
        auto second = std::make_shared<testing::MemoryKeyValueStore>();
        setLanguageStore(second);
        const auto app = startAppController(preferences);
        QProperty<QString> shown;
        // Reading through the bindable makes the binding depend on the language, so the text is
        // worked out anew after a change.
        shown.setBinding([&] { return app->bindableLang().value().name(); });
        // Attached after the controller has started, so setting the first language is not counted.
        QSignalSpy changed(app.get(), &AppController::langChanged);

        Translation::changeLocale(QStringLiteral("ar"));

        QCOMPARE(app->lang(), arabic);
        QCOMPARE(shown.value(), QStringLiteral("ar_KW"));
        // One change gives one signal, although several places are updated.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(Translation::translate(QStringLiteral("Follow")), QStringLiteral("متابعة"));
        // Stored as the short code "ar", the form that the next start reads, and not as "ar_KW".
        QCOMPARE(preferences->value(QStringLiteral("lang")), QVariant(QStringLiteral("ar")));
        QVERIFY(!second->contains(QStringLiteral("lang"))); // the language pages write that one
    }

    // What reacts to a language change reads names in the new language already.
    void bilingualNamesFollowTheLanguage() {
        testing::LogCapture quiet;
        auto preferences = std::make_shared<testing::MemoryKeyValueStore>();
        preferences->setValue(QStringLiteral("lang"), QStringLiteral("en"));
        const auto app = startAppController(preferences);
        // Arabic first, English second.
        const models::Name name{QStringLiteral("متابعة"), QStringLiteral("Follow")};
        QStringList seen;
        QObject context;
        engine::watch(&context, [&] {
            // The value is dropped on purpose: reading it is what makes the callback run again
            // when the language changes.
            app->bindableLang().value();
            // Reads the name inside the callback itself, which shows whether the language code had
            // already moved when the watchers were told.
            seen << name.translated();
        });
        QCOMPARE(name.translated(), QStringLiteral("Follow"));

        Translation::changeLocale(QStringLiteral("ar"));
        QCOMPARE(name.translated(), QStringLiteral("متابعة"));
        Translation::changeLocale(QStringLiteral("en"));
        QCOMPARE(name.translated(), QStringLiteral("Follow"));
        // Three entries for two changes: the first comes from the run that watch() makes at once.
        // An old text in second place would mean that watchers ran before the names had switched.
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("Follow"), QStringLiteral("متابعة"), QStringLiteral("Follow")}));

        // A write that skips setLang() moves the names too.
        app->bindableLang().setValue(arabic);
        QCOMPARE(name.translated(), QStringLiteral("متابعة"));
    }

    // The earlier test's controller went with cleanup(), so the registry has none. The call throws
    // and leaves the locale unset, which means a failed change does not stop halfway.
    void changeLocaleNeedsTheRegisteredAppController() {
        QVERIFY_THROWS_EXCEPTION(engine::NotRegistered, Translation::changeLocale(QStringLiteral("ar")));
        QCOMPARE(Translation::currentLocale(), std::nullopt);
    }

    // The typed store's "lang" sets the texts; the second store's sets the validators' language.
    void eachLanguageValueHasItsReaders_data() {
        QTest::addColumn<QString>("typedLang");
        QTest::addColumn<QString>("secondLang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The two stores hold opposite languages in both rows, so a reader that used the wrong
        // store would give the wrong text.
        QTest::newRow("Arabic texts, English messages") << "ar"
                                                        << "en"
                                                        << "متابعة"
                                                        << "The Name field is required";
        QTest::newRow("English texts, Arabic messages") << "en"
                                                        << "ar"
                                                        << "Follow"
                                                        << "حقل الاسم مطلوب";
    }
    void eachLanguageValueHasItsReaders() {
        QFETCH(QString, typedLang);
        QFETCH(QString, secondLang);
        QFETCH(QString, text);
        QFETCH(QString, message);
        testing::LogCapture quiet;
        auto preferences = std::make_shared<testing::MemoryKeyValueStore>();
        auto second = std::make_shared<testing::MemoryKeyValueStore>();
        preferences->setValue(QStringLiteral("lang"), typedLang);
        second->setValue(QStringLiteral("lang"), secondLang);
        setLanguageStore(second);
        // The returned pointer can be dropped, because the registry keeps the controller.
        startAppController(preferences);

        QCOMPARE(Translation::translate(QStringLiteral("Follow")), text);
        // The empty name is there to provoke the "required" message, whose language comes from the
        // second store.
        QCOMPARE(Validator::validateName(QString()), std::optional(message));
    }
};

// The controller's tasks and the waits need an event loop but no window, so an application without
// a GUI is enough.
QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
