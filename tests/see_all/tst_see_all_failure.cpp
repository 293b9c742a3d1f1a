// A see-all list whose load fails against a scripted server: what it showed stays, its placeholders
// end, it says what failed in the student's language and its retry asks again.
#include "see_all_fixture.h"

#include "widgets/cards/course_widget.h"
#include "widgets/cards/package_widget.h"
#include "widgets/cards/teacher_box.h"

#include <QLabel>
#include <QPushButton>

Q_DECLARE_METATYPE(testing::ScriptedReply)

using testing::await;
using testing::ScriptedReply;
using testing::SeeAllFixture;

namespace {

// The four ways a load goes wrong: no connection, a reply that does not come, an HTTP 500, and an
// HTTP 200 whose envelope says success is false.
enum class Failure { Offline, TimedOut, ServerError, Refused };

// Ties a list to the path it loads from and to the two flags that open its page; both flags false
// mean the teachers.
struct Kind {
    QString path;
    bool isCourses;
    bool isPackages;
};

Kind kindOf(const QString& name) {
    if (name == u"courses")
        return {QStringLiteral("courses"), true, false};
    if (name == u"packages")
        return {QStringLiteral("packages"), false, true};
    // Any other name falls through to the teachers, so a misspelt kind in a data row would test
    // the teacher list instead of failing.
    return {QStringLiteral("teachers"), false, false};
}

// A list of `count` entries of that kind.
QByteArray list(const QString& kind, int count) {
    // The total equals the count, so the course list is complete after one page and no further
    // page mixes with the load under test.
    if (kind == u"courses")
        return testing::coursesPage(1, count, count);
    if (kind == u"packages")
        return testing::packagesPage(1, count);
    return testing::teachersList(count);
}

// Counts the card type that belongs to the kind, so cards of another list would not make up the
// number.
int shown(const QString& kind, SeeAll* page) {
    if (kind == u"courses")
        return SeeAllFixture::cards<CourseWidget>(page);
    if (kind == u"packages")
        return SeeAllFixture::cards<PackageWidget>(page);
    return SeeAllFixture::cards<TeacherBox>(page);
}

// The first page of the list again, as a level change asks for it; a failure is the page's to show.
void reload(SeeAllFixture& f, const QString& kind) {
    // The exception is dropped because the test judges the failure by what the page shows. The
    // course controller comes from the registry, so this is called after the page has been opened.
    try {
        if (kind == u"teachers")
            await(f.home->getTeachers());
        else if (kind == u"courses")
            await(engine::registry().find<CourseController>()->getCourses(0));
        else
            await(engine::registry().find<CourseController>()->getPackages(0));
    } catch (const std::exception&) {
    }
}

// Null when the page has built no such label yet, so the waits test the pointer before they ask
// for visibility.
QLabel* errorLabel(SeeAll* page) {
    return page->findChild<QLabel*>(QStringLiteral("seeAllError"));
}
QPushButton* retryButton(SeeAll* page) {
    return page->findChild<QPushButton*>(QStringLiteral("seeAllRetry"));
}

} // namespace

class SeeAllFailure : public QObject {
    Q_OBJECT

private slots:
    void aFailedLoadKeepsTheListAndSaysWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("before"); // entries shown before the failing load; 0: it is the first
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("message");
        // An int, since the failure column holds ints and the test casts them back to the enum.
        const int offline = int(Failure::Offline);
        QTest::newRow("courses, offline") << "courses" << 3 << offline << false << "No Internet connection";
        QTest::newRow("packages, offline") << "packages" << 3 << offline << false << "No Internet connection";
        QTest::newRow("teachers, offline") << "teachers" << 3 << offline << false << "No Internet connection";
        QTest::newRow("teachers, offline, Arabic")
            << "teachers" << 3 << offline << true << QStringLiteral("لا يوجد اتصال بالإنترنت");
        QTest::newRow("courses, timed out")
            << "courses" << 3 << int(Failure::TimedOut) << false << "Connection timedout";
        QTest::newRow("teachers, server error")
            << "teachers" << 3 << int(Failure::ServerError) << false << "Something went wrong";
        // The expected text is the message of the refusing envelope itself, so the server's own
        // words must reach the student.
        QTest::newRow("packages, refused") << "packages" << 3 << int(Failure::Refused) << false << "Not now";
        QTest::newRow("courses, the first load offline")
            << "courses" << 0 << offline << false << "No Internet connection";
        QTest::newRow("teachers, the first load timed out")
            << "teachers" << 0 << int(Failure::TimedOut) << false << "Connection timedout";
    }
    void aFailedLoadKeepsTheListAndSaysWhy() {
        QFETCH(QString, kind);
        QFETCH(int, before);
        QFETCH(int, failure);
        QFETCH(bool, arabic);
        QFETCH(QString, message);
        SeeAllFixture f;
        if (arabic) {
            // The language is set in two places, for the interface texts and for the bilingual
            // names of the models, and before the page is built.
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
            models::setCurrentLanguageCode(QStringLiteral("ar"));
        }
        const Kind k = kindOf(kind);
        // Wrapped in a lambda because the rows need it at different moments: after a good load
        // when entries were shown before, and ahead of opening the page when the first load is to
        // fail.
        const auto fail = [&] {
            switch (Failure(failure)) {
            case Failure::Offline:
                f.goOffline();
                break;
            case Failure::TimedOut:
                // The reply stalls, so the client's own limits have to end the request; they are
                // shortened to keep the row quick.
                SeeAllFixture::shortTimeouts();
                f.server.on(k.path, ScriptedReply::stalled());
                break;
            case Failure::ServerError:
                f.server.on(k.path, ScriptedReply::json(500, "{}"));
                break;
            case Failure::Refused:
                // The transport succeeds here, so the failure can be seen in the envelope alone.
                f.server.on(k.path, ScriptedReply::json(200, testing::envelope("null", false)));
                break;
            }
        };

        SeeAll* page = nullptr;
        if (before) {
            f.server.on(k.path, ScriptedReply::json(200, list(kind, before)));
            page = f.open(QStringLiteral("List"), k.isCourses, k.isPackages);
            QVERIFY(page);
            // The entries must be on screen before the failure is set up, or the later check that
            // they stayed would prove nothing.
            QTRY_COMPARE(shown(kind, page), before);
            fail();
            reload(f, kind);
        } else {
            fail();
            page = f.open(QStringLiteral("List"), k.isCourses, k.isPackages);
            QVERIFY(page);
        }
        // Twenty seconds instead of Qt Test's usual five leave room for a client that tries more
        // than once or waits for its limits to pass.
        QTRY_VERIFY_WITH_TIMEOUT(errorLabel(page) && errorLabel(page)->isVisibleTo(page), 20000);
        QTRY_COMPARE(SeeAllFixture::placeholders(page), 0);
        // Three entries must still be there after a failed reload, and none after a failed first
        // load.
        QTRY_COMPARE(shown(kind, page), before);
        QCOMPARE(errorLabel(page)->text(), message);
        // A screen reader has to get the same text as the eye, for the label here and for the
        // button below.
        QCOMPARE(errorLabel(page)->accessibleName(), message);
        QPushButton* retry = retryButton(page);
        QVERIFY(retry && retry->isVisibleTo(page));
        QVERIFY(!retry->text().isEmpty());
        QCOMPARE(retry->accessibleName(), retry->text());
        if (arabic)
            QCOMPARE(retry->text(), QStringLiteral("إعادة المحاولة"));

        // The server answers again: the retry brings the list, and the message goes.
        NetworkService::timing().readAttempt = std::chrono::seconds(10);
        // Set in every row, so whichever failure was played the retry goes to the scripted server.
        apiBaseUrl = f.server.baseUrl().toString();
        // Five entries differ from both starting counts, 3 and 0, so the count can be reached
        // through the retry's reply alone.
        f.server.on(k.path, ScriptedReply::json(200, list(kind, 5)));
        // Taken just before the click; the check below is on the difference, so earlier requests
        // of a row do not matter.
        const qsizetype asked = f.server.requestsTo(k.path).size();
        retry->click();
        QTRY_COMPARE(shown(kind, page), 5);
        QTRY_VERIFY(!errorLabel(page)->isVisibleTo(page));
        QCOMPARE(f.server.requestsTo(k.path).size(), asked + 1);
        // Teachers are not paged and send no offset, which reads as an empty string; courses and
        // packages must ask for page 0 again.
        QCOMPARE(f.server.requestsTo(k.path).last().queryValue(QStringLiteral("offset")),
                 kind == u"teachers" ? QString() : QStringLiteral("0"));
    }

    // A failed further page keeps the pages that came; the retry asks for that page again.
    void aFailedFurtherPageIsAskedForByTheRetry() {
        SeeAllFixture f;
        // The replies are used in order: page 0 with 25 of 60 courses, a failure for page 1, then
        // page 1 with ids 26 to 50.
        f.server.on(QStringLiteral("courses"),
                    QList<ScriptedReply>{ScriptedReply::json(200, testing::coursesPage(1, 25, 60)),
                                         ScriptedReply::json(500, "{}"),
                                         ScriptedReply::json(200, testing::coursesPage(26, 25, 60))});
        SeeAll* page = f.open(QStringLiteral("Courses"), true, false);
        QTRY_COMPARE(SeeAllFixture::cards<CourseWidget>(page), 25);
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Once the second request is out the pulling stops, so the failed page is not
                // asked for again by a scroll; the third request has to come from the retry.
                if (f.server.requestsTo(QStringLiteral("courses")).size() < 2)
                    SeeAllFixture::reachEnd(page);
                return f.server.requestsTo(QStringLiteral("courses")).size() >= 2;
            },
            5000));
        QTRY_VERIFY(errorLabel(page) && errorLabel(page)->isVisibleTo(page));
        // The failed page may not take away the 25 cards of the first one.
        QTRY_COMPARE(SeeAllFixture::cards<CourseWidget>(page), 25);
        retryButton(page)->click();
        QTRY_COMPARE(SeeAllFixture::cards<CourseWidget>(page), 50);
        QVERIFY(!errorLabel(page)->isVisibleTo(page));
        // Offset 1 stands twice: the retry repeats the failed page instead of starting at 0 or
        // moving on to 2.
        QCOMPARE(f.offsets(QStringLiteral("courses")), (QList<int>{0, 1, 1}));
    }
};

QTEST_MAIN(SeeAllFailure)
#include "tst_see_all_failure.moc"
