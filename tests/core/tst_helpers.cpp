/*
 * Checks the small helpers that pages share: short view counts, rounding, window sizes, start
 * values, level names and the unpacking of replies. Most tests compare a plain function with a
 * table of rows. The size tests attach a TestHost and resize its window, and the divisor test sets
 * the global isLargeScreen. Both are process-wide, so cleanup() puts them back.
 */
#include "Enums/levels.h"
#include "constants/app_state.h"
#include "engine/host/host.h"
#include "support/test_host.h"
#include "utils/helper.h"

#include <QJsonDocument>
#include <QTest>
#include <QWidget>

class TestHelpers : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        // The attached host was a local of the test that just ended, so the pointer is dropped
        // before another test can use it.
        engine::attachHost(nullptr);
        isLargeScreen = false;
    }

    void shortViews_data() {
        QTest::addColumn<qint64>("views");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        // Exactly 1,000 is still written out; the short form starts one above it.
        QTest::newRow("1,000") << qint64(1000) << "1000";
        QTest::newRow("1,001") << qint64(1001) << "1K";
        // 1,260 / 1,000 = 1.26, which one decimal turns into 1.3.
        QTest::newRow("1,260") << qint64(1260) << "1.3K";
        QTest::newRow("1,500") << qint64(1500) << "1.5K";
        QTest::newRow("2,000") << qint64(2000) << "2K";
        QTest::newRow("10,000") << qint64(10000) << "10K";
        // 999.949 thousand rounds to 999.9 and keeps its K, while 999.999 in the next row would
        // round to 1000.0 and so moves up to 1M.
        QTest::newRow("999,949") << qint64(999949) << "999.9K";
        QTest::newRow("999,999") << qint64(999999) << "1M";
        QTest::newRow("1,000,000") << qint64(1000000) << "1M";
        QTest::newRow("1,000,001") << qint64(1000001) << "1M";
        QTest::newRow("2,500,000") << qint64(2500000) << "2.5M";
        QTest::newRow("10,000,000") << qint64(10000000) << "10M";
    }
    void shortViews() {
        QFETCH(qint64, views);
        QFETCH(QString, text);
        QCOMPARE(getShortViews(views), text);
    }

    void roundsToCentsHalfAwayFromZero_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // 0.125 is exact in binary, so times 100 it is a true half, 12.5, and goes to 13; the
        // negative row mirrors it to -13.
        QTest::newRow("half up") << 0.125 << 0.13;
        QTest::newRow("negative half") << -0.125 << -0.13;
        QTest::newRow("down") << 1.234 << 1.23;
        QTest::newRow("whole") << 2.0 << 2.0;
        QTest::newRow("zero") << 0.0 << 0.0;
    }
    void roundsToCentsHalfAwayFromZero() {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundDouble(value), rounded);
    }

    void sizesFollowTheWindow() {
        // Without an attached host the width is 0 rather than an error.
        QCOMPARE(NumberParsing::w(), 0.0); // no window yet
        testing::TestHost host;
        engine::attachHost(&host);
        host.window()->resize(600, 900);
        QCOMPARE(NumberParsing::w(), 600.0);
        QCOMPARE(NumberParsing::h(), 900.0);
        host.window()->resize(1200, 800); // maximised for the PDF viewer
        QCOMPARE(NumberParsing::w(), 1200.0);
        QCOMPARE(NumberParsing::h(), 800.0);
    }

    // The first call fixes the answer for the rest of the process, so a test that runs before this
    // one must not ask for appSize(), or the 600 by 900 expected here would already be lost.
    void appSizeKeepsTheSizeOfItsFirstUse() {
        testing::TestHost host;
        engine::attachHost(&host);
        host.window()->resize(600, 900);
        QCOMPARE(appSize(), QSizeF(600, 900));
        host.window()->resize(1200, 800);
        QCOMPARE(appSize(), QSizeF(600, 900));
    }

    void choicesStartUnchosen() {
        for (const models::SelectedSections* level : {&sectionData, &unvData, &subjectData}) {
            // An unchosen section has the id 0, not an empty optional.
            QCOMPARE(level->id, std::optional<qint64>(0));
            QCOMPARE(level->title, models::Name{});
            QVERIFY(level->title.translated().isEmpty());
        }
        QVERIFY(!userMain.id && !userMain.firstName);
        QVERIFY(addonsListAddToCart.value().isEmpty());
    }

    void wideWindowChoosesTheFirstDivisor_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("large");
        QTest::addColumn<double>("divisor");
        QTest::newRow("500 is not wide") << 500.0 << false << 99.0;
        // The limit is exclusive and the width keeps its fraction: cut to a whole number, 500.5
        // would be 500 and not wide.
        QTest::newRow("500.5 is wide") << 500.5 << true << 140.0;
        QTest::newRow("1200 is wide") << 1200.0 << true << 140.0;
        QTest::newRow("460 is not wide") << 460.0 << false << 99.0;
    }
    void wideWindowChoosesTheFirstDivisor() {
        QFETCH(double, width);
        QFETCH(bool, large);
        QFETCH(double, divisor);
        QCOMPARE(isLargeScreenWidth(width), large);
        // screenDivisor() takes no width; it picks its first or second argument by this global, so
        // the flag has to be set before the call.
        isLargeScreen = isLargeScreenWidth(width);
        QCOMPARE(screenDivisor(140, 99), divisor);
    }

    void levelsReadAsTheirNames() {
        // The text carries the type's name as a prefix, not the bare level.
        QCOMPARE(toString(Levels::level1), QStringLiteral("Levels.level1"));
        QCOMPARE(toString(Levels::level2), QStringLiteral("Levels.level2"));
        QCOMPARE(toString(Levels::level3), QStringLiteral("Levels.level3"));
    }

    void dataOfAReply() {
        const QJsonObject list = QJsonDocument::fromJson(R"({"success":true,"data":[1,2]})").object();
        const QJsonObject object = QJsonDocument::fromJson(R"({"success":true,"data":{"id":7}})").object();
        QCOMPARE(Helper::getDatajson(list), QJsonValue(QJsonArray{1, 2}));
        QCOMPARE(Helper::getDatajson(object).toObject().value(QStringLiteral("id")).toInt(), 7);
        // A reply without "data" gives undefined, which differs from a JSON null.
        QVERIFY(Helper::getDatajson(QJsonObject{}).isUndefined());
        QCOMPARE(Helper::getData(list), (QJsonArray{1, 2}));
        // getDatajson() hands over whatever "data" holds, but getData() insists on an array and
        // throws for the object.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Helper::getData(object));
    }
};

// The host's window is a widget, so this test needs a GUI application, unlike the guiless tests
// beside it.
QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
