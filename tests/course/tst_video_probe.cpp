/*
 * Checks how two kinds of player reading become the watched time: a percentage share worked out
 * against a duration, and a progress text passed on as it is. Each _data slot fills the rows, and
 * the slot of the same name runs once per row. Both flatten the optional result to one string, so
 * a missing reading and a wrong one fail the same comparison. The rows share no state.
 */
#include "pages/video_probe.h"

#include <QTest>

// Column values travel through Qt's meta-type system, so the optional string has to be known there
// for addColumn and QFETCH to carry it.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString none = QStringLiteral("<none>");

// The completed flag comes first as a number, then a space and the text, so an unfinished reading
// starts with "0 ".
QString shown(const std::optional<JsResult>& result) {
    return result ? QString::number(result->completed) + u' ' + result->watchedText : none;
}

} // namespace

class TestVideoProbe : public QObject {
    Q_OBJECT

private slots:
    void theShareBecomesTheWatchedTime_data() {
        QTest::addColumn<std::optional<QString>>("share");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("watched"); // "<none>": the last reading stands
        const auto text = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
        // The share is rounded before it is applied: 37.5 becomes 38, and 38% of 600 s is 228 s,
        // or 00:03:48. Unrounded it would be 225 s, or 00:03:45.
        QTest::newRow("a half rounds up") << text("37.5%") << "00:10:00"
                                          << "0 00:03:48 of 00:10:00";
        QTest::newRow("quoted") << text("\"37.5%\"") << "00:10:00"
                                << "0 00:03:48 of 00:10:00";
        // 0.4 rounds to 0, so the 2.4 s it stands for are lost.
        QTest::newRow("below a half rounds down") << text("0.4%") << "00:10:00"
                                                  << "0 00:00:00 of 00:10:00";
        // 99.5 rounds to 100 and gives the full 100 s, yet the completed flag stays 0.
        QTest::newRow("end reached by rounding") << text("99.5%") << "00:01:40"
                                                 << "0 00:01:40 of 00:01:40";
        // Seconds are cut, not rounded: 33% of 10 s is 3.3 s, shown as 3.
        QTest::newRow("a remainder is dropped") << text("33%") << "00:00:10"
                                                << "0 00:00:03 of 00:00:10";
        QTest::newRow("hours") << text("50%") << "02:30:00"
                               << "0 01:15:00 of 02:30:00";
        QTest::newRow("ten hours and more") << text("100%") << "12:00:00"
                                            << "0 12:00:00 of 12:00:00";
        // A duration of zero is still a reading, unlike the empty duration in the next row.
        QTest::newRow("zero duration") << text("50%") << "00:00:00"
                                       << "0 00:00:00 of 00:00:00";
        QTest::newRow("empty duration") << text("50%") << "" << none;
        QTest::newRow("duration of two parts") << text("50%") << "10:00" << none;
        QTest::newRow("duration not whole numbers") << text("50%") << "00:1x:00" << none;
        QTest::newRow("share not a number") << text("about half%") << "00:10:00" << none;
        QTest::newRow("empty share") << text("") << "00:10:00" << none;
        QTest::newRow("no share") << std::optional<QString>() << "00:10:00" << none;
    }
    void theShareBecomesTheWatchedTime() {
        QFETCH(std::optional<QString>, share);
        QFETCH(QString, duration);
        QFETCH(QString, watched);
        QCOMPARE(shown(video_probe::shareReading(share, duration)), watched);
    }

    void theProgressTextIsKeptAsThePlayerWroteIt_data() {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("watched");
        // The surrounding quotes survive here, while the share's reading accepts them and drops
        // them.
        QTest::newRow("quoted") << std::optional(QStringLiteral("\"00:03:48 of 00:10:00\""))
                                << "0 \"00:03:48 of 00:10:00\"";
        // The literal text null counts as no reading, just like an absent optional.
        QTest::newRow("null reads the share") << std::optional(QStringLiteral("null")) << none;
        QTest::newRow("nothing reads the share") << std::optional<QString>() << none;
    }
    void theProgressTextIsKeptAsThePlayerWroteIt() {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, watched);
        QCOMPARE(shown(video_probe::progressReading(text)), watched);
    }
};

QTEST_GUILESS_MAIN(TestVideoProbe)
#include "tst_video_probe.moc"
