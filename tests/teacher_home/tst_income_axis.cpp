// The income chart's arithmetic: which months and values a third shows, how its axes are labelled,
// and where the arrows lead.
#include "utils/income_axis.h"

#include <QTest>

using income_axis::Label;
using income_axis::Step;

// Checks three pure calculations in table-driven tests: cutting a year of monthly values into
// four-month thirds, thinning out axis labels that stand too close, and working out where an arrow
// press leads. Each test function reads one row from the table its "_data" partner builds and
// compares the whole result, with no widget or server involved. The declarations below let lists
// of values, labels and steps travel through those tables, and a printer makes a failed step
// comparison readable.
Q_DECLARE_METATYPE(QList<qint64>)
Q_DECLARE_METATYPE(QList<Label>)
Q_DECLARE_METATYPE(Step)

namespace QTest {
// Qt Test picks up this specialization to print both sides of a failed QCOMPARE, and frees the
// result with delete[], so the string has to come from qstrdup. An empty loadYear prints as
// "none".
template <> char* toString(const Step& s) {
    return qstrdup(QByteArray("{third ") + QByteArray::number(s.third) + ", load " +
                   (s.loadYear ? QByteArray::number(*s.loadYear) : QByteArray("none")) + '}');
}
} // namespace QTest

namespace {

// Builds the expected labels, each with its value as position and the plain digits as text: 3400
// gives "3400", without a thousands separator.
QList<Label> labels(std::initializer_list<qint64> values) {
    QList<Label> out;
    for (qint64 v : values)
        out.append(Label{double(v), QString::number(v)});
    return out;
}

} // namespace

class IncomeAxis : public QObject {
    Q_OBJECT

private slots:
    void aThirdShowsFourMonths_data() {
        QTest::addColumn<QList<qint64>>("chart");
        QTest::addColumn<int>("third");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<QList<Label>>("left");
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");
        // The first third holds 150 twice and the last is out of order, so the rows prove that
        // labels come out ascending and without duplicates: 1200, 3400, 2750, 980 become 980,
        // 1200, 2750, 3400.
        const QList<qint64> year{0, 150, 150, 300, 5, 6, 7, 8, 1200, 3400, 2750, 980};
        QTest::newRow("first third") << year << 0 << QStringList{"JAN", "FEB", "MAR", "APR"}
                                     << labels({0, 150, 300}) << 0.0 << 300.0;
        QTest::newRow("second third")
            << year << 1 << QStringList{"MAY", "JUN", "JUL", "AUG"} << labels({5, 6, 7, 8}) << 5.0 << 8.0;
        // Thousands draw four labels, written as whole numbers in every third.
        QTest::newRow("last third, thousands") << year << 2 << QStringList{"SEP", "OCT", "NOV", "DEC"}
                                               << labels({980, 1200, 2750, 3400}) << 980.0 << 3400.0;
        QTest::newRow("flat at zero") << QList<qint64>(12, 0) << 0 << QStringList{"JAN", "FEB", "MAR", "APR"}
                                      << labels({0}) << 0.0 << 1.0;
        // Equal values would give a range of no height, so it is widened around the value, here by
        // 50 to each side. At zero it runs from 0 to 1 instead and does not go negative.
        QTest::newRow("flat at 500") << QList<qint64>(12, 500) << 1 << QStringList{"MAY", "JUN", "JUL", "AUG"}
                                     << labels({500}) << 450.0 << 550.0;
        // A record with a single month: the rest count as nothing earned.
        QTest::newRow("one value") << QList<qint64>{90} << 0 << QStringList{"JAN", "FEB", "MAR", "APR"}
                                   << labels({0, 90}) << 0.0 << 90.0;
        // Even an empty list has to yield four points, at x 8 to 11 for this third, since the test
        // counts them in every row.
        QTest::newRow("no values") << QList<qint64>{} << 2 << QStringList{"SEP", "OCT", "NOV", "DEC"}
                                   << labels({0}) << 0.0 << 1.0;
    }
    void aThirdShowsFourMonths() {
        QFETCH(QList<qint64>, chart);
        QFETCH(int, third);
        QFETCH(QStringList, months);
        QFETCH(QList<Label>, left);
        QFETCH(double, minY);
        QFETCH(double, maxY);
        const income_axis::Third shown = income_axis::third(chart, third);
        QCOMPARE(shown.points.size(), 4);
        // The x of a point is its month's index in the year, counted from 0: the last third starts
        // at 8 and ends at 11.
        QCOMPARE(shown.points.first().x(), 4.0 * third);
        QCOMPARE(shown.minX, 4.0 * third);
        QCOMPARE(shown.maxX, 4.0 * third + 3); // a month label only where a point is
        QCOMPARE(shown.monthKeys, months);
        QCOMPARE(shown.left, left);
        QCOMPARE(shown.minY, minY);
        QCOMPARE(shown.maxY, maxY);
        QVERIFY(shown.maxY > shown.minY); // never an axis without height
    }

    // Labels closer than a label's height: the one above would be hidden by the one under it, so
    // the highest stays and the lowest when it can, then those between that stand clear.
    void onlyLabelsThatStandApartAreKept_data() {
        QTest::addColumn<QList<Label>>("left");
        QTest::addColumn<double>("gap");
        QTest::addColumn<QList<Label>>("kept");
        QTest::newRow("all apart") << labels({0, 150, 300}) << 100.0 << labels({0, 150, 300});
        // 686 - 664 is 22, less than the gap of 30, so 664 goes. 463 stays, being 42 above 421 and
        // 223 below 686.
        QTest::newRow("the two highest close")
            << labels({421, 463, 664, 686}) << 30.0 << labels({421, 463, 686});
        QTest::newRow("the two lowest close") << labels({10, 12, 80}) << 5.0 << labels({10, 80});
        // 50 survives rather than 40 because the middle is filled from the top down: 45 and 40
        // both lie within 20 of the 50 already kept.
        QTest::newRow("a crowded middle") << labels({0, 40, 45, 50, 100}) << 20.0 << labels({0, 50, 100});
        // When even the lowest is too near the highest (8 - 5 is 3, under 10), the highest wins
        // alone.
        QTest::newRow("all within one gap") << labels({5, 6, 7, 8}) << 10.0 << labels({8});
        QTest::newRow("one label") << labels({500}) << 10.0 << labels({500});
        // A distance equal to the gap counts as clear; only a smaller one drops a label.
        QTest::newRow("exactly a gap apart") << labels({0, 10, 20}) << 10.0 << labels({0, 10, 20});
    }
    void onlyLabelsThatStandApartAreKept() {
        QFETCH(QList<Label>, left);
        QFETCH(double, gap);
        QTEST(income_axis::spaced(left, gap), "kept");
    }

    void theArrowsStep_data() {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("third");
        QTest::addColumn<int>("year");
        QTest::addColumn<Step>("step");
        QTest::newRow("forward within the year") << true << 0 << 2025 << Step{1, std::nullopt};
        QTest::newRow("forward past December") << true << 2 << 2025 << Step{0, 2026};
        QTest::newRow("back within the year") << false << 2 << 2025 << Step{1, std::nullopt};
        // Going back over the year's edge lands on the first third of the year before, not on its
        // last.
        QTest::newRow("back past January") << false << 0 << 2025 << Step{0, 2024};
        QTest::newRow("back at the earliest year") << false << 0 << 2024 << Step{0, std::nullopt};
        // The earliest year limits only the change of year; the thirds inside it can still be
        // walked back.
        QTest::newRow("back within the earliest year") << false << 1 << 2024 << Step{0, std::nullopt};
    }
    void theArrowsStep() {
        QFETCH(bool, forward);
        QFETCH(int, third);
        QFETCH(int, year);
        QFETCH(Step, step);
        // Only back() takes a limit, 2024 in these rows; forward() has none.
        QCOMPARE(forward ? income_axis::forward(third, year) : income_axis::back(third, year, 2024), step);
    }
};

QTEST_MAIN(IncomeAxis)
#include "tst_income_axis.moc"
