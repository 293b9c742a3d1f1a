// A lecture's quiz row: its icon, name colour, check mark and end for each progress state, bought or
// not, and its tap, which remembers the lecture tab and starts only a bought quiz.
#include "../course_page/course_page_fixture.h"

#include "constants/app_state.h"
#include "widgets/kit_pages.h"
#include "widgets/lecture/quisse_widget.h"

#include <QLabel>

using testing::CoursePageFixture;

namespace {

// Green marks a complete quiz and orange a started one, both when bought; blue is the name's
// colour in all other rows.
const QColor green{0x27, 0xAE, 0x60};
const QColor orange{0xF8, 0x8B, 0x25};
const QColor blue{0x17, 0x17, 0x66};

// Without a mark the optional stays empty, which is different from a mark of 0: an empty one shows
// no label, while 0 shows "0.0%".
models::Quizze quiz(qint64 total, qint64 answered, qint64 purchased, std::optional<double> mark = {}) {
    models::Quizze q;
    q.id = 31;
    q.name.en = QStringLiteral("Quiz 1: vectors");
    q.name.ar = QStringLiteral("الاختبار 1: المتجهات");
    q.totalQuestions = total;
    q.answeredQuestions = answered;
    q.isPurchased = purchased;
    q.mark = mark;
    return q;
}

// The id 401 differs from the quiz's 31, so the tap test would notice the two being swapped.
models::lecture_details::LectureDetailsModel lecture() {
    models::lecture_details::LectureDetailsModel l;
    l.lecture.id = 401;
    l.lecture.name.en = QStringLiteral("Force vectors");
    return l;
}

} // namespace

class TestQuizRow : public QObject {
    Q_OBJECT

private slots:
    // Starting from 0 lets the tap test prove that the row itself wrote the 1, instead of finding
    // it left over from an earlier row.
    void init() { lectureTabIndex = 0; }

    // Progress follows from answered against total: equal is complete, none answered is fresh,
    // anything between is started. The icon depends on progress alone, the name's colour also on
    // the purchase, and the ring appears for a bought quiz that is not complete.
    void aQuizRowShowsItsProgress_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("purchased");
        QTest::addColumn<std::optional<double>>("mark");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("markText"); // empty: no mark
        QTest::addColumn<QString>("ring");     // empty: no ring
        QTest::addColumn<double>("fill");
        const QString complete = QStringLiteral("assets/images/quizz_icon.svg");
        const QString started = QStringLiteral("assets/images/red_quizz_icon.svg");
        const QString fresh = QStringLiteral("assets/images/grey_quizz_icon.svg");
        // Qt Test requires each value to have exactly its column's type, so the empty mark is a
        // typed optional and not std::nullopt.
        const std::optional<double> none;
        // The ring's fill is the answered share, here 3 / 10 = 0.3.
        QTest::newRow("started, bought") << 10 << 3 << 1 << none << started << orange << false << ""
                                         << "3/10" << 0.3;
        QTest::newRow("started, not bought") << 10 << 3 << 0 << none << started << blue << false << ""
                                             << "" << 0.0;
        QTest::newRow("complete, bought")
            << 5 << 5 << 1 << std::optional<double>(80) << complete << green << true << "80.0%"
            << "" << 0.0;
        QTest::newRow("complete, not bought")
            << 5 << 5 << 0 << std::optional<double>(80) << complete << blue << true << "80.0%"
            << "" << 0.0;
        // The mark is rounded to one decimal, not cut off: 66.666 gives 66.7 and not 66.6.
        QTest::newRow("a mark of one decimal")
            << 3 << 3 << 1 << std::optional<double>(66.666) << complete << green << true << "66.7%"
            << "" << 0.0;
        // With 0 of 0 both "complete" and "not started" would fit, and complete must win. No ring
        // is expected, so no share has to be computed from a total of zero.
        QTest::newRow("no questions counts as complete")
            << 0 << 0 << 1 << std::optional<double>(0) << complete << green << true << "0.0%"
            << "" << 0.0;
        // A ring with a fill of 0 is not the same as no ring: the bought quiz shows "0/4", while
        // the same quiz not bought shows nothing there.
        QTest::newRow("not started, bought: an empty ring")
            << 4 << 0 << 1 << none << fresh << blue << false << ""
            << "0/4" << 0.0;
        QTest::newRow("not started, not bought") << 4 << 0 << 0 << none << fresh << blue << false << ""
                                                 << "" << 0.0;
    }
    void aQuizRowShowsItsProgress() {
        QFETCH(int, total);
        QFETCH(int, answered);
        QFETCH(int, purchased);
        QFETCH(std::optional<double>, mark);
        QFETCH(QString, icon);
        QFETCH(QColor, colour);
        QFETCH(bool, check);
        QFETCH(QString, markText);
        QFETCH(QString, ring);
        QFETCH(double, fill);
        CoursePageFixture f;
        QuisseWidget row(lecture(), quiz(total, answered, purchased, mark), 1, f.board.get());
        row.show();
        QCOMPARE(row.iconAsset(), icon);
        auto* name = row.findChild<QLabel*>(QStringLiteral("quizName"));
        QCOMPARE(name->palette().color(QPalette::WindowText), colour);
        QCOMPARE(row.checkMark() != nullptr, check);
        // A missing label is read as an empty string, so one column states both whether the mark
        // is shown and what it says. The ring's text below works the same way.
        QCOMPARE(row.markLabel() ? row.markLabel()->text() : QString(), markText);
        QCOMPARE(row.ring() ? row.ring()->text() : QString(), ring);
        // The fill is compared just when there is a ring; in the rows without one, the 0.0 merely
        // fills the column.
        if (row.ring())
            QCOMPARE(row.ring()->fill(), fill);
        QCOMPARE(row.accessibleName(), QStringLiteral("Quiz 1: vectors"));
    }

    void aTapRemembersTheTabAndStartsOnlyABoughtQuiz_data() {
        QTest::addColumn<int>("purchased");
        QTest::addColumn<int>("starts");
        QTest::newRow("bought") << 1 << 1;
        QTest::newRow("not bought") << 0 << 0;
    }
    void aTapRemembersTheTabAndStartsOnlyABoughtQuiz() {
        QFETCH(int, purchased);
        QFETCH(int, starts);
        CoursePageFixture f;
        QList<std::pair<qint64, qint64>> started;
        // Stands in for the quiz pages, which do not exist yet.
        kitPages().startQuiz = [&started](const models::lecture_details::LectureDetailsModel& l,
                                          const models::Quizze& q) {
            // A missing id is recorded as 0, so it fails the comparison with 401 and 31 below
            // instead of stopping the test here.
            started.append({l.lecture.id.value_or(0), q.id.value_or(0)});
        };
        QuisseWidget row(lecture(), quiz(10, 3, purchased), 1, f.board.get());
        row.show();
        // The checks follow at once without polling, so the tap must set the tab and start the
        // quiz before the click returns.
        QTest::mouseClick(&row, Qt::LeftButton, {}, row.rect().center());
        QCOMPARE(lectureTabIndex, 1); // the Quizzes tab of the view the row is in
        // The tab is remembered in both rows, so a quiz that is not bought still changes it while
        // the list of started quizzes stays empty.
        QCOMPARE(started.size(), starts);
        if (starts)
            QCOMPARE(started.first(), (std::pair<qint64, qint64>(401, 31)));
    }
};

QTEST_MAIN(TestQuizRow)
#include "tst_quiz_row.moc"
