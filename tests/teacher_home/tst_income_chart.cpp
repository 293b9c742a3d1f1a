// The income chart on the teacher home: what a third shows on its axes and where its arrows lead,
// against a scripted server for the years they load.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "pages/teacher/chart_widget.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QToolButton>

using testing::ScriptedReply;

namespace {

QByteArray homeOf(int year) {
    QJsonArray chart;
    for (int month = 0; month < 12; ++month)
        chart.append(year % 100 * 100 + month); // every value of every year differs
    const QJsonObject data{
        {"chart", chart},
        {"courses", QJsonArray{QJsonObject{{"id", 31}, {"created_at", "2024-02-01T10:00:00.000000Z"}}}}};
    return QJsonDocument(QJsonObject{{"success", true}, {"message", ""}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// The Qt Charts chart that VaskChart's view of `widget` shows.
QChart* chartOf(const ChartWidget& widget) {
    const auto* view = qobject_cast<QChartView*>(widget.plot());
    return view ? view->chart() : nullptr;
}

QStringList axisLabels(const ChartWidget& chart, Qt::Alignment side) {
    const QList<QAbstractAxis*> axes =
        chartOf(chart)->axes(side == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
    return axes.isEmpty() ? QStringList() : qobject_cast<QCategoryAxis*>(axes.first())->categoriesLabels();
}

QByteArray homeWith(const QList<int>& months) {
    QJsonArray chart;
    for (int value : months)
        chart.append(value);
    return QJsonDocument(
               QJsonObject{{"success", true}, {"message", ""}, {"data", QJsonObject{{"chart", chart}}}})
        .toJson(QJsonDocument::Compact);
}

// The texts the chart draws on its axes, as they show.
QStringList drawnLabels(const ChartWidget& chart) {
    QStringList shown;
    for (QGraphicsItem* item : chartOf(chart)->scene()->items())
        if (const auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            shown.append(text->toPlainText());
    return shown;
}

} // namespace

class IncomeChart : public QObject {
    Q_OBJECT

private slots:
    // The sandbox teacher's year: in every third the two highest values lie close together, and
    // the lower one's label hid the highest's.
    void theHighestValueOfEachThirdIsLabelled_data() {
        QTest::addColumn<int>("third");
        QTest::addColumn<QString>("highest");
        QTest::addColumn<QString>("lowest");
        QTest::newRow("January to April") << 0 << "686"
                                          << "421";
        QTest::newRow("May to August") << 1 << "480"
                                       << "171";
        QTest::newRow("September to December") << 2 << "684"
                                               << "490";
    }
    void theHighestValueOfEachThirdIsLabelled() {
        QFETCH(int, third);
        QFETCH(QString, highest);
        QFETCH(QString, lowest);
        testing::NetworkFixture f;
        sessionToken = QStringLiteral("T-2");
        f.signIn(sessionToken.value());
        auto teacher = registerOrKeep<HomeTeacherController>();
        f.server.on(
            QStringLiteral("teacher/home"),
            ScriptedReply::json(200, homeWith({463, 664, 686, 421, 480, 464, 171, 236, 671, 684, 490, 490})));
        testing::await(teacher->getHome());

        ChartWidget chart;
        chart.resize(px(kitW()), px(kitW() * 0.8)); // the home gives it the window's width
        chart.show();
        for (int step = 0; step < third; ++step)
            chart.forwardButton()->click();
        QTRY_VERIFY2(drawnLabels(chart).contains(highest), qPrintable(drawnLabels(chart).join(u',')));
        QVERIFY2(drawnLabels(chart).contains(lowest), qPrintable(drawnLabels(chart).join(u',')));
        teacher.reset();
    }

    // In Arabic the chart reads from the right: the back arrow on the right, pointing right (as the
    // English forward arrow does), the months from the right, the values on the right.
    void theChartIsMirroredInArabic_data() {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("en") << false;
        QTest::newRow("ar") << true;
    }
    void theChartIsMirroredInArabic() {
        QFETCH(bool, arabic);
        testing::NetworkFixture f;
        sessionToken = QStringLiteral("T-2");
        f.signIn(sessionToken.value());
        auto teacher = registerOrKeep<HomeTeacherController>();
        f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(2025)));
        testing::await(teacher->getHome());

        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ChartWidget english;
        english.resize(px(kitW()), px(kitW() * 0.8));
        english.show();
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        ChartWidget chart;
        chart.setLayoutDirection(kitDirection()); // as the teacher home is
        chart.resize(px(kitW()), px(kitW() * 0.8));
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart) && QTest::qWaitForWindowExposed(&english));
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));

        const int back = chart.backButton()->mapTo(&chart, QPoint()).x();
        const int forward = chart.forwardButton()->mapTo(&chart, QPoint()).x();
        QCOMPARE(back > forward, arabic);
        const QImage backArrow = chart.backButton()->grab().toImage();
        QCOMPARE(backArrow == english.forwardButton()->grab().toImage(), arabic);
        QCOMPARE(backArrow == english.backButton()->grab().toImage(), !arabic);
        QCOMPARE(chartOf(chart)->axes(Qt::Horizontal).first()->isReverse(), arabic);
        QCOMPARE(chartOf(chart)->axes(Qt::Vertical).first()->alignment(),
                 arabic ? Qt::AlignRight : Qt::AlignLeft);
        teacher.reset();
    }

    void theArrowsWalkThroughTheThirdsAndTheYears() {
        testing::NetworkFixture f;
        sessionToken = QStringLiteral("T-2");
        f.signIn(sessionToken.value());
        auto teacher = registerOrKeep<HomeTeacherController>();
        const int now = QDate::currentDate().year();
        f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(now)));
        testing::await(teacher->getHome());

        auto chart = std::make_unique<ChartWidget>();
        QCOMPARE(chart->yearLabel()->text(), QString::number(now));
        // A month label only where a point is.
        QCOMPARE(axisLabels(*chart, Qt::AlignBottom), (QStringList{"JAN", "FEB", "MAR", "APR"}));
        const int base = now % 100 * 100;
        QCOMPARE(axisLabels(*chart, Qt::AlignLeft),
                 (QStringList{QString::number(base), QString::number(base + 1), QString::number(base + 2),
                              QString::number(base + 3)}));
        // A label on the very edge of the range is not drawn: the lowest and highest lie inside.
        const auto* left = qobject_cast<QCategoryAxis*>(chartOf(*chart)->axes(Qt::Vertical).first());
        QVERIFY(left->min() < base && left->max() > base + 3);

        chart->forwardButton()->click();
        chart->forwardButton()->click();
        QCOMPARE(chart->third(), 2);
        QCOMPARE(axisLabels(*chart, Qt::AlignBottom), (QStringList{"SEP", "OCT", "NOV", "DEC"}));
        QCOMPARE(axisLabels(*chart, Qt::AlignLeft).first(), QString::number(base + 8));
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/home")).size(), 1); // no load within a year

        // Past December: the next year loads.
        f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(now + 1)));
        chart->forwardButton()->click();
        QTRY_COMPARE(teacher->year.value(), now + 1);
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/home")).last().queryValue("year"),
                 QString::number(now + 1));
        QCOMPARE(chart->third(), 0);

        // Back down to 2023, the first year of the incomes, however late the teacher's first course
        // came (2024 here), and no further.
        for (int year = now; year >= 2023; --year) {
            f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(year)));
            const auto fresh = std::make_unique<ChartWidget>(); // the page builds a new chart per load
            QVERIFY(fresh->backButton()->isEnabled());
            fresh->backButton()->click();
            QTRY_COMPARE(teacher->year.value(), year);
        }
        const auto earliest = std::make_unique<ChartWidget>();
        QCOMPARE(earliest->yearLabel()->text(), QStringLiteral("2023"));
        QVERIFY(!earliest->backButton()->isEnabled());
        const qsizetype sent = f.server.requestsTo(QStringLiteral("teacher/home")).size();
        earliest->stepBack();
        QTest::qWait(50);
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/home")).size(), sent);
        teacher.reset();
    }
};

QTEST_MAIN(IncomeChart)
#include "tst_income_chart.moc"
