// A guest opens the seed's first teacher from the real teachers' list of the real vask-sandbox, in
// either language: the page stays up while its spinners turn, is not built again meanwhile, and
// scrolls to its last course.
#include "see_all/see_all_fixture.h"
#include "support/e2e_sandbox.h"
#include "support/rebuild_counter.h"

#include "pages/student/teacher/teacher_details.h"
#include "widgets/cards/course_widget.h"
#include "widgets/cards/teacher_box.h"

#include <QLabel>
#include <QTest>

class TestTeacherPageEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void theTeacherOfTheListOpensAndStays_data() {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("English") << false;
        QTest::newRow("Arabic") << true;
    }
    void theTeacherOfTheListOpensAndStays() {
        QFETCH(bool, arabic);
        testing::E2eSandbox sandbox({.program = QStringLiteral(VASK_SANDBOX_PROGRAM)});
        QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
        testing::SeeAllFixture f;
        NetworkService::timing() = NetworkTiming{};
        apiBaseUrl = sandbox.apiBase().toString();
        guestSessionToken.clear(); // a guest without a token yet
        if (arabic) {
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
            models::setCurrentLanguageCode(QStringLiteral("ar"));
        }

        SeeAll* list = f.open(QStringLiteral("Teachers' Guide"), false, false);
        QVERIFY(list);
        TeacherBox* box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (TeacherBox* b : list->findChildren<TeacherBox*>())
                    if (b->isVisibleTo(list) && b->teacher().id == 2)
                        box = b;
                return box != nullptr;
            }(),
            20000);
        QTest::mouseClick(box, Qt::LeftButton);
        auto* page = qobject_cast<TeacherDetails*>(engine::navigator().currentPage());
        QVERIFY(page);
        QCOMPARE(page->teacherId(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<QLabel*>(QStringLiteral("teacherName")), 20000);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("teacherName"))->text(),
                 QStringLiteral("Ahmad Haddad"));
        QVERIFY(page->findChildren<CourseWidget*>().size() >= 2);

        // The spinners turn for a while: the page stays, and so does its body.
        const QPointer<TeacherDetails> alive = page;
        testing::RebuildCounter rebuilds(page->findChild<QWidget*>(QStringLiteral("teacherBody")));
        const QPointer<QScrollArea> courses = page->findChild<QScrollArea*>(QStringLiteral("teacherList"));
        QVERIFY(courses);
        QTest::qWait(1500);
        QVERIFY(alive);
        QCOMPARE(rebuilds.removed(), 0);
        QVERIFY(courses);

        // Its last course comes into view.
        QTRY_VERIFY(courses->verticalScrollBar()->maximum() > 0);
        courses->verticalScrollBar()->setValue(courses->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        CourseWidget* last = page->findChildren<CourseWidget*>().last();
        const QRect at(last->mapTo(courses->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(at.intersects(courses->viewport()->rect()));
        QVERIFY(alive && courses);
        QCOMPARE(sandbox.requestsTo(QStringLiteral("teachers/2")).last().status, 200);
    }
};

QTEST_MAIN(TestTeacherPageEndToEnd)
#include "tst_teacher_page_e2e.moc"
