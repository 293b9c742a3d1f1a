// A guest searches the real vask-sandbox for a word of a course's Arabic name on the real search
// page, driven by its widgets' names, and opens the course it finds.
#include "engine/async/detach.h"
#include "search/search_fixture.h"
#include "support/e2e_sandbox.h"

#include "pages/student/search/search_course.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>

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
        const QString word = QStringLiteral("الاستاتيكا");
        for (const QChar c : word)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(field, Qt::Key_Return);

        // Each key from the third on sends a search, and they overlap: under load an earlier key's
        // search may reach the sandbox, or be answered, last. What the client sent last is the
        // whole word (the longest key), and the result shown is that of the last search it sent.
        const auto keyOf = [](const testing::SandboxRequest& r) {
            return r.queryValue(QStringLiteral("key"));
        };
        std::optional<testing::SandboxRequest> last;
        const auto lastSentArrived = [&] {
            const QList<testing::SandboxRequest> sent = sandbox.requestsTo(QStringLiteral("home_search"));
            const auto longest =
                std::max_element(sent.cbegin(), sent.cend(), [&](const auto& a, const auto& b) {
                    return keyOf(a).size() < keyOf(b).size();
                });
            if (longest != sent.cend() && keyOf(*longest) == word)
                last = *longest;
            return last.has_value();
        };
        QTRY_VERIFY_WITH_TIMEOUT(lastSentArrived(), 20000);
        QCOMPARE(last->status, 200);
        QCOMPARE(last->queryValue(QStringLiteral("second_category_id")), QStringLiteral("11"));
        const QString course = QStringLiteral("الاستاتيكا (CE 201)");
        const auto showsTheCourse = [&] {
            const std::optional<models::search::Search> shown = f.search->result.value();
            return !f.search->isLoading.value() && shown && shown->courses.size() == 1 &&
                   shown->courses[0].name.ar.value_or(QString()) == course &&
                   page->findChildren<SearchCourse*>().size() == 1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsTheCourse(), 20000);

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
