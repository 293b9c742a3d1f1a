/*
 * Checks that parseDuration() reads up to three colon-separated parts, counted from the seconds
 * backwards, into whole microseconds, with unusable parts counting as 0 instead of failing.
 */
#include "utils/parse_duration.h"

#include <QTest>

class TestParseDuration : public QObject {
    Q_OBJECT

private slots:
    void readsHoursMinutesAndSecondsAsMicroseconds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("microseconds");
        QTest::newRow("the start") << QStringLiteral("00:00:00") << qint64(0);
        // 3600 + 120 + 3.5 = 3723.5 seconds, times a million.
        QTest::newRow("all three parts, decimal seconds")
            << QStringLiteral("01:02:03.5") << qint64(3723500000);
        QTest::newRow("seconds only") << QStringLiteral("42") << qint64(42000000);
        QTest::newRow("minutes and seconds") << QStringLiteral("1:30") << qint64(90000000);
        // 1,000,000.4 microseconds round to 1,000,000.
        QTest::newRow("seconds rounded to the microsecond")
            << QStringLiteral("0:00:01.0000004") << qint64(1000000);
        QTest::newRow("garbage") << QStringLiteral("soon") << qint64(0);
        QTest::newRow("empty") << QString() << qint64(0);
        // The "x" gives 0 hours and the rest still counts: 60 + 5 = 65 seconds.
        QTest::newRow("a part of garbage counts as 0") << QStringLiteral("x:01:05") << qint64(65000000);
        QTest::newRow("infinite seconds") << QStringLiteral("00:00:inf") << qint64(0);
        // Negative seconds count as 0 and are not subtracted, so one minute remains, not 55
        // seconds.
        QTest::newRow("negative seconds") << QStringLiteral("00:01:-5") << qint64(60000000);
    }
    void readsHoursMinutesAndSecondsAsMicroseconds() {
        QFETCH(QString, text);
        QFETCH(qint64, microseconds);
        QCOMPARE(parseDuration(text), microseconds);
    }
};

QTEST_APPLESS_MAIN(TestParseDuration)
#include "tst_parse_duration.moc"
