// The student home page: which sections show for which data, the banner, pull-to-refresh, the
// "No Data" state with its retry, the exit sheet and images that load slowly.
#include "home_fixture.h"

#include "Controller/course_controller.h"
#include "engine/overlay/side_drawer.h"
#include "models/json_value.h"
#include "pages/student/home/home_status_banner.h"
#include "widgets/app_image.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/my_appbar.h"
#include "widgets/view_helpers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace testing;
using namespace std::chrono_literals;

// Test tables carry values through Qt's meta-type system, so HomeShape is declared to it before
// addColumn and QFETCH use it. The macro has to stand at global scope, outside any namespace, with
// the type's full name.
Q_DECLARE_METATYPE(testing::HomeShape)

namespace {

// "Name" present and shown, "!Name" absent (or hidden), "Name=3" present that many times.
void checkRows(HomePage* page, const QStringList& expectations) {
    QCoreApplication::processEvents(); // new rows are shown from the event loop
    for (const QString& e : expectations) {
        // Every entry is matched against whole object names, so "Story=2" does not count
        // "storyRow". A failed check returns from this helper only: the test is marked as failed,
        // but its caller carries on with the next statement.
        if (e.startsWith(u'!')) {
            QWidget* found = row(page, e.mid(1));
            QVERIFY2(!found || found->isHidden(), qPrintable(e));
        } else if (e.contains(u'=')) {
            // "CourseWidget=4" splits into the name "CourseWidget" and the count 4. A count of
            // zero, as in "Story=0", passes when no such widget is shown, whether it was never
            // made or is merely hidden.
            const QString name = e.section(u'=', 0, 0);
            const int expected = e.section(u'=', 1).toInt();
            int shown = 0;
            // The search goes down through all descendants, so cards nested inside a strip are
            // found too. Hidden ones add nothing to the count.
            for (QWidget* w : page->sectionList()->findChildren<QWidget*>(name))
                shown += w->isHidden() ? 0 : 1;
            QVERIFY2(shown == expected, qPrintable(e + QStringLiteral(" found %1").arg(shown)));
        } else {
            QWidget* found = row(page, e);
            // isHidden() reads the widget's own state and not that of its ancestors, so a row
            // counts as shown even when it is scrolled out of view.
            QVERIFY2(found && !found->isHidden(), qPrintable(e));
        }
    }
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot of the same name. Each test builds its own HomeFixture, scripts the replies it
// depends on before the page opens, and then waits with the QTRY macros, because replies and
// rebuilt rows arrive through the event loop.
class TestHomePage : public QObject {
    Q_OBJECT

private slots:
    void sectionRowsFollowTheRecord_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<HomeShape>("shape");
        QTest::addColumn<QStringList>("rows");

        // Each count here comes back in the expectations below: stories = 2 gives "Story=2",
        // packages = 3 gives "PackageWidget=3", courses = 4 gives "CourseWidget=4".
        HomeShape full;
        full.stories = 2;
        full.subscriptions = 1;
        full.slides = 2;
        full.packages = 3;
        full.coupons = 2;
        full.courses = 4;
        full.teachers = 2;
        // The value carries its own quotes, so it is JSON text. The model's status in
        // theBannerTakesItsColourAndTab is the plain string without them.
        full.status = "\"You have a debt of \"";
        const QStringList everything{"storyRow",
                                     "Story=2",
                                     "storyDivider",
                                     "statusBanner",
                                     "subscriptionsTitle",
                                     "subscriptionStrip",
                                     "HomeSubscriptionWidget=1",
                                     "AdSwiper",
                                     "HomeSearchWidget",
                                     "SearchBar=1",
                                     "LevelThreeWidget",
                                     "levelBar",
                                     "packagesTitle",
                                     "PackageWidget=3",
                                     "packagesSpacer",
                                     "HomeCouponsWidget",
                                     "thinDivider",
                                     "coursesTitle",
                                     "CourseWidget=4",
                                     "teachersDivider",
                                     "teachersTitle",
                                     "TeacherBox=2",
                                     "bottomSpace",
                                     "!StoryLoading",
                                     "!CourseLoading",
                                     "!TeachersLoading",
                                     "!HomeAdsLoading",
                                     "!HomeCouponsLoading",
                                     "!loadingDivider",
                                     "!subscriptionLoading"};
        // The same record and the same expected rows serve the student and the guest: signing in
        // changes the start-up requests, not the sections.
        QTest::newRow("student, every list") << true << full << everything;
        QTest::newRow("guest, every list") << false << full << everything;

        // With nothing to list, the strips themselves stay, empty, along with the search field and
        // the level widget. Titles, the spacer and the dividers that belong to a section disappear
        // with its cards.
        const QStringList bare{"storyRow",
                               "Story=0",
                               "subscriptionStrip",
                               "HomeSearchWidget",
                               "LevelThreeWidget",
                               "packageStrip",
                               "thinDivider",
                               "courseStrip",
                               "teacherStrip",
                               "bottomSpace",
                               "!storyDivider",
                               "!statusBanner",
                               "!subscriptionsTitle",
                               "!AdSwiper",
                               "!packagesTitle",
                               "!packagesSpacer",
                               "!HomeCouponsWidget",
                               "!coursesTitle",
                               "!CourseWidget",
                               "!teachersDivider",
                               "!teachersTitle",
                               "!TeacherBox",
                               "!loadingDivider"};
        QTest::newRow("guest, empty lists") << false << HomeShape{} << bare;
        QTest::newRow("student, empty lists") << true << HomeShape{} << bare;

        // One filled list brings only its own title and cards, so a header that depended on
        // another section's data would show up here.
        HomeShape courses;
        courses.courses = 1;
        QTest::newRow("courses only")
            << false << courses
            << QStringList{"coursesTitle", "CourseWidget=1",     "!packagesTitle", "!teachersTitle",
                           "!AdSwiper",    "!HomeCouponsWidget", "!storyDivider"};
        HomeShape slidesOnly;
        slidesOnly.slides = 3;
        slidesOnly.teachers = 1;
        QTest::newRow("slides and a teacher")
            << true << slidesOnly
            << QStringList{"AdSwiper", "teachersDivider", "teachersTitle", "TeacherBox=1", "!coursesTitle"};
    }

    void sectionRowsFollowTheRecord() {
        QFETCH(bool, signedIn);
        QFETCH(HomeShape, shape);
        QFETCH(QStringList, rows);
        HomeFixture f;
        // Signing in comes before openHome(), because the page chooses between the short profile
        // and the guest token as it starts.
        if (signedIn)
            f.student();
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(shape)));
        HomePage* page = f.openHome();
        QVERIFY(page);
        // Both the fullest and the barest record are expected to give "bottomSpace", so waiting
        // for it works for every row of the table and tells that the sections are built.
        QTRY_VERIFY(row(page, QStringLiteral("bottomSpace")));
        checkRows(page, rows);
        // The start-up step: the short profile for a student, a guest token for a guest.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("user/my_profile_short")).size(), signedIn ? 1 : 0);
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("guest/create")).size(), signedIn ? 0 : 1);
        // A plain compare is enough by now, since the waits above have seen the start-up step go
        // out. The sections are asked for once, for a student and a guest alike.
        QCOMPARE(f.server.requestsTo(QStringLiteral("sections")).size(), 1);
        QCOMPARE(bool(page->appBar()->cart()), true);
    }

    // While a load runs every strip shows its placeholder and holds no card to tap, and no banner
    // shows; the headers follow the record held meanwhile.
    void aLoadShowsPlaceholdersOnly() {
        // A good load comes first, so that the page holds real cards and a status. Only then can
        // the later checks show that a running load takes the cards and the banner away while the
        // titles stay.
        HomeFixture f;
        HomeShape shape;
        shape.courses = 2;
        shape.subscriptions = 1;
        shape.status = "\"You have a debt of \"";
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(shape)));
        HomePage* page = f.openHome();
        QTRY_VERIFY(row(page, QStringLiteral("CourseWidget")));
        // The reply is replaced only after the first load has shown its courses. A stalled reply
        // never ends the load, so the placeholders stay up for as long as the checks need.
        f.server.on(QStringLiteral("home"), ScriptedReply::stalled());
        page->refreshAction()->trigger();
        QTRY_VERIFY(f.home->homeLoading.value());
        // The loading flag and the rebuilt strips come on different turns of the event loop, so
        // one placeholder is awaited before the whole set is checked.
        QTRY_VERIFY(row(page, QStringLiteral("CourseLoading")));
        checkRows(page, {"CourseLoading=2", "HomeAdsLoading", "HomeCouponsLoading", "TeachersLoading",
                         "subscriptionLoading", "loadingDivider", "coursesTitle", "subscriptionsTitle",
                         "storyDivider", "!statusBanner", "!CourseWidget", "!HomeSubscriptionWidget",
                         "!courseStrip"});
    }

    void theBannerTakesItsColourAndTab_data() {
        // A null color and a toDebt of -1 mean that the field is left unset in the model. Only
        // toDebt 1 leads to tab 1; 0, 2 and an unset value lead to tab 2.
        QTest::addColumn<QString>("color");
        QTest::addColumn<int>("toDebt");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("tab");
        // Orange is the expected colour for "orange" and also the fallback for a colour that is
        // unknown, such as "blue", or absent.
        const QColor orange(0xF8, 0x8B, 0x25);
        QTest::newRow("green, debt") << "green" << 1 << true << QColor(0x27, 0xAE, 0x60) << "/Billing" << 1;
        QTest::newRow("orange, upcoming") << "orange" << 0 << true << orange << "/Billing" << 2;
        QTest::newRow("red, 2 is upcoming")
            << "red" << 2 << true << QColor(0xF4, 0x43, 0x36) << "/Billing" << 2;
        QTest::newRow("blue is orange") << "blue" << -1 << true << orange << "/Billing" << 2;
        QTest::newRow("absent colour") << QString() << 1 << true << orange << "/Billing" << 1;
        // The colour is still worked out when the server is not live, but the tap opens nothing:
        // the route stays "/". The tab of 0 only fills the column and is not compared.
        QTest::newRow("server not live") << "green" << 1 << false << QColor(0x27, 0xAE, 0x60) << "/" << 0;
    }

    void theBannerTakesItsColourAndTab() {
        QFETCH(QString, color);
        QFETCH(int, toDebt);
        QFETCH(bool, live);
        QFETCH(QColor, colour);
        QFETCH(QString, opened);
        QFETCH(int, tab);
        HomeFixture f;
        // This flag is global and not part of the record, so it is set before the banner is built.
        serverIsLive = live;
        models::home::Home home;
        home.status = QStringLiteral("You have a debt of ");
        home.amount = QStringLiteral("12.500");
        // isNull() tells the unset QString() apart from an empty text, and only a colour that was
        // really given is put in the model.
        if (!color.isNull())
            home.color = color;
        if (toDebt >= 0)
            home.toDebt = toDebt;
        auto* banner = new HomeStatusBanner(home);
        // The builder hands out the banner made above and does not make another, so the pointer
        // held by the test is the page on show.
        engine::navigator().setHome([banner] { return banner; });
        QCOMPARE(banner->colour(), colour);
        if (live) {
            QVERIFY(banner->label());
            // The label joins the status, the amount as it was received and the currency: "You
            // have a debt of " + "12.500" + " KD". The space before the amount is the one that
            // ends the status text.
            QCOMPARE(banner->label()->text(), QStringLiteral("You have a debt of 12.500 KD"));
        } else {
            QVERIFY(!banner->label());
            QCOMPARE(banner->height(), 0);
        }
        // The handler is called directly because a banner without height, as in the last table
        // row, has no area to click.
        banner->onTap();
        QTRY_COMPARE(f.route(), opened);
        if (live)
            QCOMPARE(engine::navigator().arguments().toInt(), tab);
    }

    // Signed in without a choice of levels (a sign-in on a new device): the home load reads the
    // profile's levels first, and the short profile goes once, from the page's own step.
    void aSignInWithoutLevelsAsksForTheShortProfileOnce() {
        HomeFixture f;
        f.student();
        // All three choices are cleared after student(), so nothing the sign-in sets up can fill
        // them again, and before openHome(), whose load looks at them.
        sectionData = unvData = subjectData = models::SelectedSections::none();
        QVERIFY(f.openHome());
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("home")).size(), 1);
        // The full profile is read ahead of the home request, so once the home request has been
        // counted this one needs no wait.
        QCOMPARE(f.server.requestsTo(QStringLiteral("user/my_profile")).size(), 1);
        // QTRY_COMPARE would pass as soon as the count reached one and miss a second request
        // coming later. The count is therefore taken once, after the fence.
        fence(f.server);
        QCOMPARE(f.server.requestsTo(QStringLiteral("user/my_profile_short")).size(), 1);
    }

    // The indicator ends with the profile or guest step, even while the home load still runs; a
    // second pull meanwhile sends nothing more; the reloaded record then shows.
    void pullToRefreshReloadsOnce() {
        HomeFixture f;
        f.student();
        HomeShape first;
        first.courses = 1;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(first)));
        HomePage* page = f.openHome();
        QTRY_COMPARE(page->sectionList()->findChildren<QWidget*>(QStringLiteral("CourseWidget")).size(), 1);
        // The start-up step has to be counted before the pull. The totals of 2 further down are
        // then one request from opening the page and one from the refresh.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("user/my_profile_short")).size(), 1);

        // A slow home reply under the client's own time limits: no attempt times out and is sent
        // again, however busy the machine, so each request counted is one the page made.
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(first)).delayedBy(4s));
        // Pulled with the wheel at the top of the list.
        QWidget* viewport = page->findChild<QScrollArea*>(QStringLiteral("homeScroll"))->viewport();
        // An angle of 480 is four wheel notches of 120 each, and a positive y turns towards the
        // top. The list already stands there, so the turn becomes a pull instead of a scroll.
        QWheelEvent pull(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 480),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() delivers the event before it returns, so the refresh state can be checked on
        // the very next line without waiting.
        QCoreApplication::sendEvent(viewport, &pull);
        QVERIFY(page->isRefreshing());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("refreshIndicator"))->isVisibleTo(page));
        // This is the second pull, made while the first still runs. If it got through, the counts
        // below would be 3 and not 2.
        page->refreshAction()->trigger();
        QTRY_VERIFY(!page->isRefreshing());
        QVERIFY(f.home->homeLoading.value()); // the home reply has not come
        QCOMPARE(f.server.requestsTo(QStringLiteral("sections")).size(), 2);
        QCOMPARE(f.server.requestsTo(QStringLiteral("user/my_profile_short")).size(), 2);
        QCOMPARE(f.server.requestsTo(QStringLiteral("home")).size(), 2);

        // The new reply is scripted for the load after this one; the slow load still running was
        // answered with the first record, which has a single course.
        HomeShape second;
        second.courses = 3;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(second)));
        // The reply takes four seconds, close to the five that QTRY_VERIFY waits by default, hence
        // the longer limit. The load must be over before the next trigger, so that the trigger
        // starts a load of its own.
        QTRY_VERIFY_WITH_TIMEOUT(!f.home->homeLoading.value(), 20000); // the slow reply came
        page->refreshAction()->trigger();
        QTRY_COMPARE(page->sectionList()->findChildren<QWidget*>(QStringLiteral("CourseWidget")).size(), 3);
    }

    // While the server keeps answering 411 the page shows "No Data", no cart and does not pull; its
    // retry runs the home load again, once at a time, and a good reply brings the sections back.
    void noDataOffersAWorkingRetry() {
        HomeFixture f;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(411, "{\"success\":false,\"message\":\"\"}"));
        // The returned page is not kept, because the redirect puts another in its place. The page
        // under test is taken from the navigator once the second request has gone out.
        f.openHome(false);
        QTRY_VERIFY(homeRedirectDone.value());
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("home")).size(), 2); // the redirected page asks again
        auto* page = qobject_cast<HomePage*>(engine::navigator().currentPage());
        QVERIFY(page);
        QTRY_VERIFY(!f.home->homeLoading.value());
        QTRY_VERIFY(page->retryButton()->isVisible());
        QVERIFY(!page->appBar()->cart());
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("noDataText"))->text(), QStringLiteral("No Data"));
        // The list has no direct children left at all: in this state the sections are gone, not
        // just hidden.
        QVERIFY(page->sectionList()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());

        // The trigger runs its handler before it returns, so a refresh that had started would
        // already be visible in isRefreshing().
        page->refreshAction()->trigger();
        QVERIFY(!page->isRefreshing());

        // The delay keeps the retry under way long enough to find the button disabled and to click
        // it a second time.
        f.server.on(QStringLiteral("home"),
                    ScriptedReply::json(411, "{\"success\":false,\"message\":\"\"}").delayedBy(200ms));
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        QVERIFY(!page->retryButton()->isEnabled());
        // A disabled button ignores the click, so the total below is 3: two requests from the
        // redirect and one from the first click.
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(page->retryButton()->isEnabled());
        QCOMPARE(f.server.requestsTo(QStringLiteral("home")).size(), 3);
        QVERIFY(homeRedirectDone.value());
        // The pointer is compared, not the route: a second redirect would bring a new HomePage
        // under the same route.
        QCOMPARE(engine::navigator().currentPage(), page); // no second redirect

        HomeShape shape;
        shape.courses = 2;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(shape)));
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // The good reply also resets the redirect flag, which had stayed set through the failed
        // retry.
        QTRY_VERIFY(!homeRedirectDone.value());
        QTRY_COMPARE(page->sectionList()->findChildren<QWidget*>(QStringLiteral("CourseWidget")).size(), 2);
        QVERIFY(!page->retryButton()->isVisible());
        QTRY_VERIFY(page->appBar()->cart());
    }

    // The wiring gives the menu button its side drawer; a second press finds the same drawer open.
    void theMenuButtonOpensTheSideMenu() {
        HomeFixture f;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson({})));
        HomePage* page = f.openHome();
        // openSideMenu() gives access to the handler and does not run it: the check is that the
        // wiring has set one, and the next line finds no drawer yet.
        QVERIFY(HomePage::openSideMenu());
        // The drawer is made on the first press, not together with the page.
        QVERIFY(!page->findChild<engine::SideDrawer*>());
        QTest::mouseClick(page->appBar()->logo(), Qt::LeftButton);
        auto* drawer = page->findChild<engine::SideDrawer*>();
        QVERIFY(drawer);
        QTRY_VERIFY(drawer->isOpen());
        QVERIFY(drawer->panel()->isVisible());
        drawer->close();
        QTest::mouseClick(page->appBar()->logo(), Qt::LeftButton);
        // A closed drawer stays a child of the page and is opened again, so the pointer from the
        // first press remains good for the check that follows.
        QCOMPARE(page->findChildren<engine::SideDrawer*>().size(), 1);
        QTRY_VERIFY(drawer->isOpen());
        // The drawer lies over the home and is not a page of its own, so the route does not
        // change.
        QCOMPARE(f.route(), QStringLiteral("/home"));
    }

    // Reaches the sheet in two ways, by the back key and by calling showExitPopup(), and checks
    // that neither leaves the home route.
    void aBackRequestOpensTheExitSheet() {
        HomeFixture f;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson({})));
        HomePage* page = f.openHome();
        page->setFocus();
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        // The navigator's current page may be the sheet itself or a page that holds it, so both
        // are accepted.
        QVERIFY(qobject_cast<AreYouSureExitBottomSheet*>(engine::navigator().currentPage()) ||
                engine::navigator().currentPage()->findChild<AreYouSureExitBottomSheet*>());
        QCOMPARE(f.route(), QStringLiteral("/home"));
        engine::navigator().back();
        // The call ends with false although nobody has answered the sheet, which is found open on
        // the next line. The result is therefore not the user's choice.
        QCOMPARE(testing::await(page->showExitPopup()), false);
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        QCOMPARE(f.route(), QStringLiteral("/home"));
    }

    // The back key on the home and the window's close request, quickly one after the other in any
    // order, never show two exit sheets: a close request finds the sheet open, a back key closes it.
    void backKeysAndCloseRequestsShowOneExitSheet_data() {
        // Requests are played in order. A back key switches the sheet, so two of them end with
        // none, while a close request only ever opens it: "close", "Escape" ends with 0 and
        // "Escape", "close" with 1.
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("sheets"); // shown at the end
        QTest::newRow("Escape twice") << QStringList{"Escape", "Escape"} << 0;
        QTest::newRow("Backspace, Alt+Left") << QStringList{"Backspace", "Alt+Left"} << 0;
        QTest::newRow("back key, close") << QStringList{"Escape", "close"} << 1;
        QTest::newRow("close, back key") << QStringList{"close", "Escape"} << 0;
        QTest::newRow("close twice") << QStringList{"close", "close"} << 1;
    }
    void backKeysAndCloseRequestsShowOneExitSheet() {
        QFETCH(QStringList, requests);
        QFETCH(int, sheets);
        HomeFixture f;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson({})));
        HomePage* page = f.openHome();
        // Only visible sheets in the whole window are counted, since the object of a sheet that
        // was closed may still exist for a while.
        const auto shown = [&f] {
            int count = 0;
            for (auto* sheet : f.host->window()->findChildren<AreYouSureExitBottomSheet*>())
                count += sheet->isVisible() ? 1 : 0;
            return count;
        };
        for (const QString& request : requests) {
            if (request == u"close") {
                engine::detach(nullptr, showExitSheet()); // what the window's close request runs
            } else {
                // Pressed on the page, before the sheet in front has taken the focus.
                if (request == u"Escape")
                    QTest::keyClick(page, Qt::Key_Escape);
                else if (request == u"Backspace")
                    QTest::keyClick(page, Qt::Key_Backspace);
                else
                    QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
            }
            // Counted both before and after a turn of the event loop, so a second sheet is caught
            // whether it shows at once or from a queued event.
            QVERIFY(shown() <= 1);
            QCoreApplication::processEvents();
            QVERIFY(shown() <= 1);
        }
        QTRY_COMPARE(shown(), sheets);
        // The navigator's own view has to agree with the widgets: an overlay is open exactly when
        // one sheet is left.
        QCOMPARE(engine::navigator().isOverlayOpen(), sheets == 1);
        QCOMPARE(f.route(), QStringLiteral("/home"));
    }

    // Slides whose pictures never arrive: the page is drawn, stays responsive and refreshes.
    void slowPicturesDoNotHoldThePage() {
        HomeFixture f;
        // The stalled paths match slideBase below, so the pictures are asked from the test server
        // and never come.
        f.server.on(QStringLiteral("slow/1.png"), ScriptedReply::stalled());
        f.server.on(QStringLiteral("slow/2.png"), ScriptedReply::stalled());
        HomeShape shape;
        shape.slides = 2;
        shape.courses = 1;
        shape.slideBase = f.server.url(QStringLiteral("slow/")).toString().toUtf8();
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(shape)));
        HomePage* page = f.openHome();
        QTRY_VERIFY(row(page, QStringLiteral("AdSwiper")));
        const QList<AppImage*> slides = row(page, QStringLiteral("AdSwiper"))->findChildren<AppImage*>();
        QCOMPARE(slides.size(), 2);
        // The section is already drawn while its picture is still loading, so building the page
        // did not wait for it.
        QCOMPARE(slides[0]->state(), AppImage::State::Loading);
        page->refreshAction()->trigger();
        QTRY_VERIFY(!page->isRefreshing());
        QTRY_VERIFY(!f.home->homeLoading.value());
        QTRY_VERIFY(row(page, QStringLiteral("CourseWidget")));
        // One request from opening and one from the refresh: the hanging pictures neither blocked
        // the reload nor caused a further one.
        QCOMPARE(f.server.requestsTo(QStringLiteral("home")).size(), 2);
    }

    // A section is made again only when what it shows changed. An equal record, or a change of one
    // list, leaves the other sections' cards in place; the search field is never made again.
    void aSectionIsMadeAgainOnlyWhenWhatItShowsChanged_data() {
        // Each change touches what at most one section shows, and only that section may lose its
        // cards. The level row changes the controller's index instead of the record, and leaves
        // all three in place.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("coursesKept");
        QTest::addColumn<bool>("teachersKept");
        QTest::addColumn<bool>("packagesKept");
        QTest::newRow("the same record again") << "same" << true << true << true;
        QTest::newRow("a member no section shows") << "cart count" << true << true << true;
        QTest::newRow("a teacher followed") << "teacher" << true << false << true;
        QTest::newRow("a course put in the cart") << "course" << false << true << true;
        QTest::newRow("another second level") << "level" << true << true << true;
    }

    void aSectionIsMadeAgainOnlyWhenWhatItShowsChanged() {
        QFETCH(QString, change);
        QFETCH(bool, coursesKept);
        QFETCH(bool, teachersKept);
        QFETCH(bool, packagesKept);
        HomeFixture f;
        HomeShape shape;
        shape.courses = 2;
        shape.teachers = 2;
        shape.packages = 1;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(shape)));
        HomePage* page = f.openHome();
        QTRY_VERIFY(row(page, QStringLiteral("CourseWidget")));
        // The guest step is awaited so that start-up work is over, and a rebuild seen later can
        // only come from the change made here.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("guest/create")).size(), 1);
        // A QPointer turns null when its widget is deleted. A section that was made again is
        // therefore seen as false below, even if the new cards look the same.
        const QPointer<QWidget> course = row(page, QStringLiteral("CourseWidget"));
        const QPointer<QWidget> teacher = row(page, QStringLiteral("TeacherBox"));
        const QPointer<QWidget> package = row(page, QStringLiteral("PackageWidget"));
        const QPointer<QWidget> search = row(page, QStringLiteral("HomeSearchWidget"));

        // Read again from the reply: equal to the record held, but sharing nothing with it.
        const std::optional<models::JsonValue> reply = models::JsonValue::parse(homeJson(shape));
        QVERIFY(reply && reply->member(u"data"));
        models::home::Home record = models::home::Home::fromJson(*reply->member(u"data"));
        if (change == u"cart count")
            record.cartCount = 5;
        else if (change == u"teacher")
            record.teachers[0].isFollowing = 1;
        else if (change == u"course")
            record.courses[0].inCart = 1;
        else if (change == u"level")
            f.home->secondLevelIndex = 1;
        // Assigned in every row, even when nothing in the record differs, so the page has to
        // compare contents to tell whether a section changed.
        f.home->homeData = record;
        QCoreApplication::processEvents(); // a section is made again on the next turn
        // processEvents() called straight from a test does not carry out deleteLater(). Without
        // this line replaced cards would still be alive, and the pointers would not turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(bool(course), coursesKept);
        QCOMPARE(bool(teacher), teachersKept);
        QCOMPARE(bool(package), packagesKept);
        QVERIFY(search);
        // The counts are the same whether a section was kept or made again, so old cards left
        // beside the new ones would fail here.
        checkRows(page, {"CourseWidget=2", "TeacherBox=2", "PackageWidget=1", "HomeSearchWidget"});
    }

    void theGreyBarFollowsTheThirdLevels_data() {
        // The values are ids of second levels in the scripted record: 11 has two third levels to
        // choose between, 12 has just one, and then the bar is hidden.
        QTest::addColumn<qint64>("second");
        QTest::addColumn<bool>("visible");
        QTest::newRow("two third levels") << qint64(11) << true;
        QTest::newRow("one third level") << qint64(12) << false;
    }

    void theGreyBarFollowsTheThirdLevels() {
        QFETCH(qint64, second);
        QFETCH(bool, visible);
        HomeFixture f;
        // The choice is set before the page opens, so the first build already uses it.
        unvData = models::SelectedSections{models::Name{}, second};
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson({})));
        HomePage* page = f.openHome();
        // The bar exists in both cases and only its visibility differs. It has to be found first,
        // because the next check uses the pointer without testing it.
        QTRY_VERIFY(page->sectionList()->findChild<QWidget*>(QStringLiteral("levelBar")));
        QTRY_COMPARE(!page->sectionList()->findChild<QWidget*>(QStringLiteral("levelBar"))->isHidden(),
                     visible);
    }
};

// Supplies main() with the application object that widgets need. The generated moc file is
// included after the class because Q_OBJECT is used in a source file.
QTEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
