// The sub-course page against the scripted server: what it shows for each purchase and attendance
// state, its failure view and retry, and the attendance card's toggle as the server answers it.
#include "course_fixture.h"

#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "pages/student/CourseDetails/sub_course_details.h"
#include "widgets/course/attendance_card.h"
#include "widgets/kit_support.h"
#include "widgets/my_cus_appbar.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using testing::courseEnvelope;
using testing::ScriptedReply;
using testing::subCourseData;

namespace {

// The page's data under the course fixture, with the home controller the cart operations use.
struct PageFixture : testing::CourseFixture {
    // Runs after CourseFixture's constructor, so the course controller is in place before any
    // page. The board is shown here because a child widget becomes visible only with its parent.
    PageFixture() {
        home = registerOrKeep<HomeController>();
        signIn(QStringLiteral("T-1"));
        sessionToken = QStringLiteral("T-1");
        board = std::make_unique<QWidget>();
        board->resize(600, 900);
        board->show();
    }
    // The board goes first and takes the pages it owns with it, while the controllers they use
    // still exist. The global token is then cleared so that it does not reach the next row.
    ~PageFixture() {
        board.reset();
        sessionToken = QString();
    }

    // The page, once its load has ended.
    SubCourseDetails* open(std::optional<qint64> id) {
        // The board owns the page. A test may delete it earlier, which takes it off the board
        // again.
        auto* page = new SubCourseDetails(id, board.get());
        page->resize(board->size());
        page->show();
        QTest::qWait(0); // the load starts after the first frame
        // Without the turn of the event loop above, the flag could still be down because the load
        // had not started, and this wait would end too soon. A timeout only warns, since QVERIFY
        // cannot be used in a function that returns a value; the test's own checks then fail.
        if (!QTest::qWaitFor([this] { return !course->courseDetailsLoading.value(); }))
            qWarning("the load did not end");
        QTest::qWait(0); // the rebuilds
        return page;
    }

    // Holds a share in the home controller for as long as the fixture lives.
    std::shared_ptr<HomeController> home;
    std::unique_ptr<QWidget> board;
};

// A missing bar or crumb gives an empty text, so the caller's check fails instead of reading past
// the list. The index must not be negative.
QString crumbOf(QWidget* page, int index) {
    auto* bar = page->findChild<MyCusAppbar*>();
    return bar && index < bar->crumbs().size() ? bar->crumbs().at(index)->text() : QString();
}

// A missing bar gives a marker text, because an empty title is a valid result: the failed load
// expects a bar that is there but has no title.
QString titleOf(QWidget* page) {
    auto* bar = page->findChild<MyCusAppbar*>();
    return bar ? bar->titleLabel()->text().trimmed() : QStringLiteral("<no bar>");
}

} // namespace

// Each page test has its own PageFixture and scripts the server before it opens a page, since the
// page sends its request by itself soon after it is shown.
class TestSubCoursePage : public QObject {
    Q_OBJECT

private slots:
    // The rows fit one rule: cut the name at its first closing bracket, then keep what follows the
    // last opening one. "Maths (Part (2)) x" is cut to "Maths (Part (2" and gives "2"; a bracket
    // that is missing simply leaves its side uncut.
    void theBreadcrumbNamesTheCourseByItsBracketedPart_data() {
        QTest::addColumn<QString>("courseName");
        QTest::addColumn<QString>("crumb");
        QTest::newRow("brackets inside") << "Algebra (Grade 10) 2024"
                                         << "Grade 10";
        QTest::newRow("no brackets") << "Algebra"
                                     << "Algebra";
        QTest::newRow("two pairs: the first") << "Physics (A) (B)"
                                              << "A";
        QTest::newRow("nested: the innermost open") << "Maths (Part (2)) x"
                                                    << "2";
        QTest::newRow("a closing bracket only") << "Closed) only"
                                                << "Closed";
        QTest::newRow("an opening bracket only") << "Open (only"
                                                 << "only";
        QTest::newRow("empty") << ""
                               << "";
    }
    void theBreadcrumbNamesTheCourseByItsBracketedPart() {
        QFETCH(QString, courseName);
        QFETCH(QString, crumb);
        QCOMPARE(SubCourseDetails::shortCourseName(courseName), crumb);
    }

    // Opened without an id, the page loads currentSubCourseId.
    void thePageShowsWhatTheTermOffers_data() {
        // The last two columns are what the page must show. The "no content" text needs a term
        // with no lectures and no attendance; the card needs attendance on a term that is bought.
        QTest::addColumn<int>("purchased");
        QTest::addColumn<int>("hasAttendance");
        QTest::addColumn<int>("lectures");
        QTest::addColumn<bool>("noContent");
        QTest::addColumn<bool>("attendanceCard");
        QTest::newRow("bought, lectures, no attendance") << 1 << 0 << 2 << false << false;
        QTest::newRow("bought, no lectures") << 1 << 0 << 0 << true << false;
        QTest::newRow("not bought, no lectures") << 0 << 0 << 0 << true << false;
        QTest::newRow("bought with attendance") << 1 << 1 << 2 << false << true;
        // Neither shows here: the attendance keeps the "no content" text away, and without the
        // purchase there is no card.
        QTest::newRow("attendance, not bought") << 0 << 1 << 0 << false << false;
    }
    void thePageShowsWhatTheTermOffers() {
        QFETCH(int, purchased);
        QFETCH(int, hasAttendance);
        QFETCH(int, lectures);
        QFETCH(bool, noContent);
        QFETCH(bool, attendanceCard);
        PageFixture f;
        // Set before the page is built, as a page without an id takes its term from here.
        currentSubCourseId = 55;
        f.server.on(
            QStringLiteral("lectures_by_sub_course_id/55"),
            ScriptedReply::json(200, courseEnvelope(subCourseData(55, 5, "Algebra (Grade 10) 2024", purchased,
                                                                  hasAttendance, lectures))));
        // This page is never shown and is deleted before the event loop runs, so it shows the
        // state before any reply and sends no request. The count of one request below depends on
        // that.
        auto* page = new SubCourseDetails(std::nullopt, f.board.get());
        QVERIFY(page->findChild<SubCourseDetailsLoading*>()); // before the reply
        delete page;
        page = f.open(std::nullopt);

        QCOMPARE(f.server.requestsTo(QStringLiteral("lectures_by_sub_course_id/55")).size(), 1);
        QVERIFY(!page->findChild<SubCourseDetailsLoading*>());
        QCOMPARE(titleOf(page), QStringLiteral("Term 1"));
        QVERIFY(crumbOf(page, 0).contains(QStringLiteral("Grade 10")));
        QVERIFY(crumbOf(page, 1).contains(QStringLiteral("Term 1")));
        // Compares whether the label exists with what the row expects, so a label shown by mistake
        // fails as well as a missing one.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("subCourseNoContent")) != nullptr, noContent);
        auto* card = page->findChild<AddOnsSubCourseWidget*>();
        QCOMPARE(card != nullptr, attendanceCard);
        if (card) {
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("attendancePrice"))->text(),
                     QStringLiteral("15.0 KD"));
            QVERIFY(card->cartToggle());
        }
        QVERIFY(page->isFavorite.value());
        QVERIFY(!page->inCart.value());
        // The course id comes from the reply, where term 55 belongs to course 5; the test itself
        // set only the term.
        QCOMPARE(currentCourseId, 5);
    }

    // A failed load shows its failure and a retry, never the term held from before.
    void aFailedLoadShowsTheFailureAndARetry_data() {
        // The two rows fail in different ways, one in the envelope of a 200 reply and one by its
        // HTTP status, and the page must treat them alike.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("server error") << 500 << false;
    }
    void aFailedLoadShowsTheFailureAndARetry() {
        QFETCH(int, status);
        QFETCH(bool, success);
        PageFixture f;
        // Term 55 is loaded first so that the controller holds a record which would show an
        // attendance card. Deleting its page leaves that record held, and term 56 then fails on
        // top of it.
        f.server.on(QStringLiteral("lectures_by_sub_course_id/55"),
                    ScriptedReply::json(200, courseEnvelope(subCourseData(55, 5, "Algebra", 1, 1, 2))));
        delete f.open(55);
        f.server.on(QStringLiteral("lectures_by_sub_course_id/56"),
                    ScriptedReply::json(status, courseEnvelope("null", success)));
        SubCourseDetails* page = f.open(56);

        QVERIFY(page->findChild<QLabel*>(QStringLiteral("subCourseError")));
        QVERIFY(!page->findChild<AddOnsSubCourseWidget*>());
        // Empty and not "<no bar>": the bar stays, but the title of term 55 must be gone from it.
        QCOMPARE(titleOf(page), QString());
        auto* retry = page->findChild<QPushButton*>(QStringLiteral("subCourseRetry"));
        QVERIFY(retry);

        // Replaces the failing reply for the same path before the click, so the retry asks for the
        // same term and now succeeds.
        f.server.on(QStringLiteral("lectures_by_sub_course_id/56"),
                    ScriptedReply::json(200, courseEnvelope(subCourseData(56, 5, "Algebra", 1, 1, 2))));
        QTest::mouseClick(retry, Qt::LeftButton);
        // The click only starts the load, so the card is polled for. Once it is there the rebuild
        // is done, and the next two checks need no wait.
        QTRY_VERIFY(page->findChild<AddOnsSubCourseWidget*>());
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("subCourseError")));
        QCOMPARE(titleOf(page), QStringLiteral("Term 1"));
    }

    // The toggle adds the attendance; the card shows it in the cart only when the server took it.
    void theAttendanceToggleFollowsTheServer_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void theAttendanceToggleFollowsTheServer() {
        QFETCH(bool, accepted);
        PageFixture f;
        f.server.on(QStringLiteral("lectures_by_sub_course_id/55"),
                    ScriptedReply::json(200, courseEnvelope(subCourseData(55, 5, "Algebra", 1, 1, 2))));
        // The answer for an accepted add, with no package changes to apply. The refused row gets
        // null data and a false success flag instead.
        const QByteArray cart = "{\"cart_count\":3,\"add_package_id\":null,\"remove_package_id\":null,"
                                "\"add_package_courses_ids\":[],\"remove_package_courses_ids\":[]}";
        f.server.on(QStringLiteral("cart/add"),
                    ScriptedReply::json(200, courseEnvelope(accepted ? cart : QByteArray("null"), accepted)));
        SubCourseDetails* page = f.open(55);
        // This pointer is used only up to the click. The page may rebuild its card afterwards, so
        // later reads look the toggle up again.
        IconButton* toggle = page->findChild<AddOnsSubCourseWidget*>()->cartToggle();
        QCOMPARE(toggle->asset(), QStringLiteral("assets/images/add_attendance.svg"));

        // The number of running operations before the tap, kept as the level to come back to, as
        // others may be running already.
        const int running = engine::detachedRunning();
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(f.server.requestsTo(QStringLiteral("cart/add")).at(0).body).object();
        // The attendance has no id of its own in the request: it is named by its type together
        // with the id of the term, 55.
        QCOMPARE(body.value(u"type").toString(), QStringLiteral("SubAttendance"));
        QCOMPARE(body.value(u"id").toInteger(), 55);
        // Finds the card anew on each call and gives an empty text while there is none, so the
        // polling below can go on through a rebuild.
        const auto shown = [page] {
            auto* card = page->findChild<AddOnsSubCourseWidget*>();
            return card && card->cartToggle() ? card->cartToggle()->asset() : QString();
        };
        if (accepted) {
            QTRY_COMPARE(shown(), QStringLiteral("assets/images/cartfill.svg"));
        } else {
            // The refused icon is the same as before the tap, so polling for it would pass at once
            // and prove nothing. The test waits for the operation to end, lets pending events run,
            // and only then compares.
            QTRY_COMPARE(engine::detachedRunning(), running); // the tap's operation has ended
            QTest::qWait(0);
            QCOMPARE(shown(), QStringLiteral("assets/images/add_attendance.svg"));
        }
    }
};

// The page tests need the application object this creates, as no widget can be built without one.
QTEST_MAIN(TestSubCoursePage)
#include "tst_sub_course_page.moc"
