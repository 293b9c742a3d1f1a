// A guest searches the real vask-sandbox for a word of a course's Arabic name on the real search
// page, driven by its widgets' names, and opens the course it finds.
#include "engine/async/detach.h"
#include "search/search_fixture.h"
#include "support/e2e_sandbox.h"

#include "pages/student/search/search_course.h"

#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

class TestSearchEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void aWordOfAnArabicNameFindsTheCourseAndOpensIt() {
        testing::E2eSandbox sandbox({.program = QStringLiteral(VASK_SANDBOX_PROGRAM)});
        QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
        testing::SearchFixture f;
        NetworkService::timing() = NetworkTiming{};
        apiBaseUrl = sandbox.apiBase().toString();
        guestSessionToken.clear(); // a guest without a token yet
        Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));

        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/Search")));
        QWidget* page = engine::navigator().currentPage();
        QCOMPARE(page->objectName(), QStringLiteral("Search"));
        auto* field = page->findChild<QLineEdit*>(QStringLiteral("searchField"));
        QVERIFY(field);
        // keyClicks types ASCII only; key events that carry the text take the same user-edit path.
        for (const QChar c : QStringLiteral("الاستاتيكا"))
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(field, Qt::Key_Return);

        QTRY_VERIFY_WITH_TIMEOUT(!f.search->isLoading.value() && page->findChild<SearchCourse*>(), 20000);
        const auto sent = sandbox.requestsTo(QStringLiteral("home_search"));
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.last().status, 200);
        QCOMPARE(sent.last().queryValue(QStringLiteral("key")), QStringLiteral("الاستاتيكا"));
        QCOMPARE(sent.last().queryValue(QStringLiteral("second_category_id")), QStringLiteral("11"));
        QCOMPARE(f.search->result.value()->courses.size(), 1);
        QCOMPARE(f.search->result.value()->courses[0].name.ar.value_or(QString()),
                 QStringLiteral("الاستاتيكا (CE 201)"));

        QTest::mouseClick(page->findChild<SearchCourse*>()->findChild<QFrame*>(QStringLiteral("searchCard")),
                          Qt::LeftButton);
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened[0].course, 101);
        QCOMPARE(f.opened[0].subCourse, -1);
        QCOMPARE(f.opened[0].klass, -1);
        QCOMPARE(currentCourseId, 101);
        QVERIFY(fromSearchPur.value());
        QVERIFY(!fromSearchPage.value());
    }
};

QTEST_MAIN(TestSearchEndToEnd)
#include "tst_search_e2e.moc"
