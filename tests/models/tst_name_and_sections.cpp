/*
 * Checks how a two-language Name is read from JSON, written back and picked by language, and how a
 * SelectedSections choice survives a trip through a key-value store. A slot ending in _data
 * supplies rows, which the slot of the same name fetches and checks one at a time. Store tests
 * build their own in-memory store, so no stored value carries over between them. The current
 * language code outlives a single test, which is why cleanup() sets it back to "ar" after a row
 * has run.
 */
#include "models/name_model.h"
#include "models/read_rules.h"
#include "models/selected_sections.h"

#include "engine/store/key_value_store.h"

#include <QMap>
#include <QTest>

using models::JsonValue;
using models::Name;
using models::ReadError;
using models::SelectedSections;

namespace {

// Keeps values in a map for as long as the object lives, so a test that creates one starts with no
// keys. Writes cannot fail here: setValue() reports success even when it replaces an earlier
// value.
class MemoryStore : public engine::KeyValueStore {
public:
    bool setValue(const QString& key, const QVariant& value) override {
        values_.insert(key, value);
        return true;
    }
    QVariant value(const QString& key) const override { return values_.value(key); }
    bool contains(const QString& key) const override { return values_.contains(key); }
    QStringList keys() const override { return values_.keys(); }
    // QMap::remove() gives the number of entries taken out, so removing an absent key returns
    // false.
    bool remove(const QString& key) override { return values_.remove(key) > 0; }
    void clear() override { values_.clear(); }
    // Nothing is buffered, so the coroutine finishes with true without waiting for anything.
    QCoro::Task<bool> flush() override { co_return true; }

private:
    QMap<QString, QVariant> values_;
};

JsonValue parse(const QByteArray& text) {
    return models::parseJsonOrFail(text, "fixture");
}

} // namespace

class TestNameAndSections : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row. Without it a language
    // set by one row would still hold in the next test, and
    // translatedReadsTheLanguageAtEveryCall() would not start from the Arabic text.
    void cleanup() { models::setCurrentLanguageCode("ar"); }

    void nameReadsEachTextFromItsOwnMember_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("ar");
        QTest::addColumn<QString>("en");
        QTest::newRow("both") << QByteArray(R"({"ar":"x","en":"y"})") << "x"
                              << "y";
        QTest::newRow("ar only") << QByteArray(R"({"ar":"x"})") << "x"
                                 << "";
        QTest::newRow("en only") << QByteArray(R"({"en":"y"})") << ""
                                 << "y";
        QTest::newRow("empty object") << QByteArray("{}") << ""
                                      << "";
        QTest::newRow("nulls") << QByteArray(R"({"ar":null,"en":null})") << ""
                               << "";
        QTest::newRow("other kinds in text form") << QByteArray(R"({"ar":5,"en":true})") << "5"
                                                  << "true";
        // The list under "en" is taken as its compact JSON text, and 2.0 keeps its fraction
        // because the decoder tells reals from integers.
        QTest::newRow("real keeps its point") << QByteArray(R"({"ar":2.0,"en":[1]})") << "2.0"
                                              << "[1]";
    }
    void nameReadsEachTextFromItsOwnMember() {
        QFETCH(QByteArray, json);
        QFETCH(QString, ar);
        QFETCH(QString, en);
        const Name n = Name::fromJson(parse(json));
        // A read Name never has an empty field: a missing text is the empty text.
        QCOMPARE(n.ar, std::optional<QString>(ar));
        QCOMPARE(n.en, std::optional<QString>(en));
    }

    void nameRefusesSourcesThatAreNoObject_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("text") << QByteArray("\"x\"");
        QTest::newRow("list") << QByteArray(R"([{"ar":"x"}])");
    }
    void nameRefusesSourcesThatAreNoObject() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(ReadError, Name::fromJson(parse(json)));
    }

    void nameWritesArThenEn() {
        // The source has "en" first, so the expected text shows that the order comes from the
        // writer and not from what was read.
        QCOMPARE(Name::fromJson(parse(R"({"en":"b","ar":"a"})")).toJson().toJson(),
                 QByteArray(R"({"ar":"a","en":"b"})"));
        // A default Name holds no texts and writes null, unlike one read from {}, whose fields are
        // empty texts.
        QCOMPARE(Name{}.toJson().toJson(), QByteArray(R"({"ar":null,"en":null})"));
    }

    void translatedFollowsTheCurrentLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en_US") << "en_US"
                               << "English";
        QTest::newRow("en") << "en"
                            << "English";
        QTest::newRow("ar_KW") << "ar_KW"
                               << "Arabic";
        // Arabic is the fallback: a code that is neither English nor Arabic still gives the Arabic
        // text.
        QTest::newRow("any other language") << "fr_FR"
                                            << "Arabic";
    }
    void translatedFollowsTheCurrentLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const Name n{QStringLiteral("Arabic"), QStringLiteral("English")};
        models::setCurrentLanguageCode(language);
        QCOMPARE(n.translated(), expected);
        // With both fields unset the result is an empty text in whichever language the row has
        // set.
        QCOMPARE(Name{}.translated(), QString());
    }

    void translatedReadsTheLanguageAtEveryCall() {
        const Name n{QStringLiteral("a"), QStringLiteral("e")};
        QCOMPARE(n.translated(), QStringLiteral("a"));
        models::setCurrentLanguageCode("en_US");
        QCOMPARE(n.translated(), QStringLiteral("e"));
        models::setCurrentLanguageCode("ar_KW");
        QCOMPARE(n.translated(), QStringLiteral("a"));
    }

    void selectedSectionsIsStoredAsCompactTextAndReadsBack() {
        MemoryStore store;
        const SelectedSections chosen{Name{QStringLiteral("a"), QStringLiteral("b")}, 7};
        models::storeSelectedSections(store, models::kUnvDataKey, chosen);
        // The key is spelled out here instead of using kUnvDataKey, so changing the constant's
        // text breaks this test. What is stored is one JSON string, not a map.
        QCOMPARE(store.value("unvData"), QVariant(QStringLiteral(R"({"title":{"ar":"a","en":"b"},"id":7})")));
        QCOMPARE(models::readStoredSelectedSections(store, models::kUnvDataKey), chosen);
        QVERIFY(!store.contains(models::kSectionDataKey));
    }

    void selectedSectionsWithNothingStoredIsNoChoice() {
        MemoryStore store;
        const SelectedSections s = models::readStoredSelectedSections(store, models::kSubjectDataKey);
        // Reading a key that was never written does not throw. It gives the "no choice" value,
        // whose id is 0 and not an empty optional.
        QCOMPARE(s, SelectedSections::none());
        QCOMPARE(s.id, std::optional<qint64>(0));
        QCOMPARE(s.title, Name{});
    }

    void selectedSectionsRefusesBadStoredValues_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("where");
        QTest::newRow("no title") << QVariant(QStringLiteral(R"({"id":7})")) << "SelectedSections.title";
        QTest::newRow("title not an object")
            << QVariant(QStringLiteral(R"({"title":"a","id":7})")) << "SelectedSections.title";
        // The id must be an integer in the text itself: 7.0 decodes as a real and "7" as a text,
        // and neither is converted. The empty title object is accepted, so the failure is put down
        // to the id.
        QTest::newRow("id a real") << QVariant(QStringLiteral(R"({"title":{},"id":7.0})"))
                                   << "SelectedSections.id";
        QTest::newRow("id a text") << QVariant(QStringLiteral(R"({"title":{},"id":"7"})"))
                                   << "SelectedSections.id";
        QTest::newRow("not JSON") << QVariant(QStringLiteral("{title")) << "SelectedSections";
        QTest::newRow("not a text") << QVariant(qint64(7)) << "SelectedSections";
    }
    void selectedSectionsRefusesBadStoredValues() {
        QFETCH(QVariant, stored);
        QFETCH(QString, where);
        MemoryStore store;
        store.setValue(models::kSectionDataKey, stored);
        // A try block is used because the location inside the error has to be compared too. QFAIL
        // ends the test, so a read that wrongly succeeds cannot pass by skipping the catch.
        try {
            models::readStoredSelectedSections(store, models::kSectionDataKey);
            QFAIL("read did not fail");
        } catch (const ReadError& e) {
            QCOMPARE(e.where(), where);
        }
    }
};

QTEST_GUILESS_MAIN(TestNameAndSections)
#include "tst_name_and_sections.moc"
