// The course page as a student meets it: opened through the program's hooks against a scripted
// server, its bottom bar for each purchase state, the two tabs, the term lists that open and close,
// the back button's came-from rules, the system back, the failure view with its retry, the intro
// video and the links that may leave the application.
#include "course_page_fixture.h"

#include "Controller/cart_controller.h"
#include "constants/route_names.h"
#include "pages/student/CourseDetails/course_details.h"
#include "router/app_pages.h"
#include "utils/safe_links.h"
#include "widgets/cards/card_requests.h"
#include "widgets/course/lecture_card.h"
#include "widgets/course/sub_course_widget.h"
#include "widgets/kit_support.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>

using testing::courseData;
using testing::courseEnvelope;
using testing::CoursePageFixture;
using testing::CourseShape;
using testing::part;
using testing::ScriptedReply;

namespace {

// The course page fixture with the pages the back rules go to, a recorder in place of the system
// browser and of the hosted-video window.
class PageFixture : public CoursePageFixture {
public:
    PageFixture() {
        std::vector<engine::RouteEntry> routes;
        for (const QLatin1StringView name :
             {RouteName::home, RouteName::favorites, RouteName::subscriptions, RouteName::searchAdv,
              RouteName::login, RouteName::homePageTeacher}) {
            // Copied into the builder by value, because the navigator calls the builder long after
            // this loop variable has gone.
            const QString route(name);
            routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        // Taken from the program's table rather than written out here, so the page under test is
        // built by the same route entry the program uses.
        for (const engine::RouteEntry& entry : AppPages::routes())
            if (entry.path == RouteName::courseDetails)
                routes.push_back(entry);
        engine::navigator().setRoutes(std::move(routes));
        // Answers true, as a browser that took the link would; the address is noted so that a test
        // can compare it.
        webLinkOpener() = [this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        };
        // The task ends as soon as it has noted the address, with no result, so whoever awaits the
        // window goes on at once.
        controllerViews().videoWebView =
            [this](QString url,
                   const models::lecture_details::Video&) -> QCoro::Task<std::optional<JsResult>> {
            windows.append(url);
            co_return std::nullopt;
        };
    }
    // The opener is shared by the whole process and the recorder holds a pointer to this fixture,
    // so it has to be replaced before the fixture goes. This also undoes an opener that a test set
    // by itself.
    ~PageFixture() {
        webLinkOpener() = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }

    // Scripts the answer for one course under its own id: a shape with id 7 answers "course/7".
    // The retry test calls it after a failing reply for the same address and relies on the newer
    // answer being used.
    void serve(const CourseShape& shape) {
        server.on(QStringLiteral("course/") + QString::number(shape.id),
                  ScriptedReply::json(200, courseEnvelope(courseData(shape))));
    }
    // Opens course `id` as the cards do and waits for it to stand.
    CourseDetails* open(qint64 id = 7) {
        kitPages().openCourseDetails(id, -1, -1);
        // Null when another kind of page is on top. The load may still be running at this point,
        // so tests wait for shown() before they touch the contents.
        CourseDetails* page = qobject_cast<CourseDetails*>(engine::navigator().currentPage());
        return page;
    }
    // Not awaited: a push completes when its page closes.
    void push(const QString& route) { engine::detach(nullptr, engine::navigator().pushNamed(route)); }

    QStringList opened;
    QStringList windows;
};

// True once the load has succeeded and the tabs have been built. Both are asked for, since the
// tests go on to look up and click widgets of the built page. A null page counts as not shown.
bool shown(CourseDetails* page) {
    return page && page->loadState().isLoaded() && part(page, "courseTabs");
}

void click(QWidget* widget) {
    // A missing widget fails the test here, but the check returns from this helper and not from
    // the calling slot.
    QVERIFY(widget);
    // Presses 4 pixels from the left edge at half the height: a widget 40 pixels high is hit at
    // (4, 20).
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
}

int visibleLectureCards(QWidget* page) {
    int count = 0;
    // The cards of a closed term may still exist as widgets, so existence is not enough.
    // isVisibleTo() looks at the hidden state up to the page and does not depend on the window
    // being on screen.
    for (auto* card : page->findChildren<LectureItem*>())
        count += card->isVisibleTo(page) ? 1 : 0;
    return count;
}

} // namespace

// A slot with a "_data" twin runs once for each row, and each run builds its own fixture. The
// came-from flags and the link state are globals outside the fixture, so a test sets the ones it
// relies on before it goes back.
class CoursePage : public QObject {
    Q_OBJECT

private slots:
    void theHooksOpenTheCourseOnItsPlaceholder() {
        PageFixture f;
        f.serve(CourseShape{});
        // Lowered first, so that the check after opening can hold only if opening the page raised
        // it.
        f.course->courseDetailsLoading = false;
        CourseDetails* page = f.open();
        QVERIFY(page);
        QCOMPARE(f.route(), QString(RouteName::courseDetails));
        // Checked without waiting: the placeholder has to be up as soon as the hook returns,
        // before the answer has been waited for.
        QVERIFY(f.course->courseDetailsLoading.value());
        QVERIFY(part(page, "CourseDetailsLoading"));
        QTRY_VERIFY(shown(page));
        // A loaded page means the request was made, so first() has an element to return by now.
        QCOMPARE(f.server.requestsTo(QStringLiteral("course/7"))
                     .first()
                     .queryValue(QStringLiteral("device_number")),
                 QStringLiteral("D-1"));

        // A card opens it through its own hook, which raises the placeholder as well.
        f.course->courseDetailsLoading = false;
        // This hook hands the page back without pushing it, so no navigator entry owns it and the
        // test deletes it.
        QWidget* made = kitPages().courseDetails(CoursePageRequest{7, {}, false, -1, -1});
        QVERIFY(f.course->courseDetailsLoading.value());
        delete made;
    }

    void theBottomBarFollowsThePurchaseState_data() {
        QTest::addColumn<int>("purchased");
        QTest::addColumn<int>("inCart");
        QTest::addColumn<QByteArray>("price");
        QTest::addColumn<QByteArray>("whatsapp");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("cart");
        QTest::newRow("paid") << 0 << 0 << QByteArray("30.000") << QByteArray() << "bar"
                              << "assets/images/add_to_cart.svg";
        QTest::newRow("in the cart") << 0 << 1 << QByteArray("30.000") << QByteArray() << "bar"
                                     << "assets/images/cartfill.svg";
        // A price of zero keeps the bar but takes the cart button out of it, unlike a bought
        // course, which loses the bar altogether.
        QTest::newRow("free") << 0 << 0 << QByteArray("0.00") << QByteArray() << "bar"
                              << "<none>";
        QTest::newRow("bought, with WhatsApp")
            << 1 << 0 << QByteArray("30.000") << QByteArray("https://wa.me/96550000000") << "whatsapp"
            << "<none>";
        // Without a link there is nothing to offer a buyer, so neither the bar nor the WhatsApp
        // button is built.
        QTest::newRow("bought, without WhatsApp") << 1 << 0 << QByteArray("30.000") << QByteArray() << "none"
                                                  << "<none>";
    }
    void theBottomBarFollowsThePurchaseState() {
        QFETCH(int, purchased);
        QFETCH(int, inCart);
        QFETCH(QByteArray, price);
        QFETCH(QByteArray, whatsapp);
        QFETCH(QString, bar);
        QFETCH(QString, cart);
        PageFixture f;
        CourseShape shape;
        shape.isPurchased = purchased;
        shape.inCart = inCart;
        shape.price = price;
        shape.whatsapp = whatsapp;
        f.serve(shape);
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        // Waited for, since the bottom part may be built after the tabs that shown() looks for. In
        // the rows without a bar the comparison is already true at the first try.
        QTRY_COMPARE(part(page, "addToCartBar") != nullptr, bar == u"bar");
        QCOMPARE(part(page, "courseWhatsApp") != nullptr, bar == u"whatsapp");
        auto* cartButton = part<IconButton>(page, "barCart");
        QCOMPARE(cartButton ? cartButton->asset() : QStringLiteral("<none>"), cart);
        QCOMPARE(page->isInCart.value(), inCart == 1);
        if (bar == u"whatsapp") {
            click(part(page, "courseWhatsApp"));
            // The whole list is compared: the link has to reach the opener unchanged, and just
            // once.
            QCOMPARE(f.opened, QStringList{QString::fromLatin1(whatsapp)});
        }
    }

    // A payment that emptied the cart leaves no mark on the course page under it: once back there,
    // its cart icon is out and the terms offer their own cart buttons again.
    void aPaymentThatEmptiedTheCartUnmarksThePageUnderIt() {
        PageFixture f;
        f.signIn(QStringLiteral("T-1"));
        sessionToken = QStringLiteral("T-1");
        CourseShape shape;
        // Starts from the marked state. The filled icon and the missing term button are checked
        // first, so the later checks show a change and not a state that held all along.
        shape.inCart = 1;
        f.serve(shape);
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        QTRY_VERIFY(part<IconButton>(page, "barCart"));
        QCOMPARE(part<IconButton>(page, "barCart")->asset(), QStringLiteral("assets/images/cartfill.svg"));
        QVERIFY(!part(page, "subCourseCart"));

        // The cart that the reload reads is empty in every list, so course 7 is no longer in it.
        f.server.on(
            QStringLiteral("carts"),
            ScriptedReply::json(200, courseEnvelope("{\"debts\":[],\"courses\":[],\"sub_courses\":[],"
                                                    "\"services\":[],\"lectures\":[],\"total\":\"0.00\"}")));
        // These three addresses answer with the same refusal as the failed-load test, which leaves
        // the cart reply as the one that carries data.
        f.server.on(QStringLiteral("installments"), ScriptedReply::json(200, courseEnvelope("null", false)));
        f.server.on(QStringLiteral("user/my_wallet"),
                    ScriptedReply::json(200, courseEnvelope("null", false)));
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, courseEnvelope("null", false)));
        // The payment page over the course page.
        f.push(QString(RouteName::home));
        QTRY_COMPARE(f.route(), QString(RouteName::home));
        engine::registry().lazyPut<CartController>(true);
        testing::await(engine::registry().find<CartController>()->reloadAfterPayment());
        engine::navigator().back();
        QTRY_COMPARE(f.route(), QString(RouteName::courseDetails));
        // The button is looked up again at each try instead of being kept, because the update may
        // replace it. The first half guards the moment when there is none.
        QTRY_VERIFY(part<IconButton>(page, "barCart") &&
                    part<IconButton>(page, "barCart")->asset() == u"assets/images/add_to_cart.svg");
        QVERIFY(!page->isInCart.value());
        QTRY_VERIFY(part(page, "subCourseCart"));
    }

    void onlyWebLinksLeaveTheApplication_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://wa.me/96550000000" << true;
        QTest::newRow("http") << "http://example.com/a" << true;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("messaging scheme") << "whatsapp://send?phone=965" << false;
        // The scheme is right here but the host between the slashes is empty, which is enough to
        // turn the link down.
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyWebLinksLeaveTheApplication() {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        PageFixture f;
        QCOMPARE(openWebLink(link), opens);
        // A link that was turned down must not reach the opener at all, so the list stays empty
        // and the false result alone would not do.
        QCOMPARE(f.opened.size(), opens ? 1 : 0);
        // One that the desktop refuses is reported too.
        webLinkOpener() = [](const QUrl&) { return false; };
        // Holds in all rows for two reasons: the bad links are stopped as before, while for the
        // good ones the opener's own false comes back as the result.
        QVERIFY(!openWebLink(link));
    }

    void theTabsSwitchAndATapOnTheShownTabKeepsIt() {
        PageFixture f;
        f.serve(CourseShape{});
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        // The contents are the tab a fresh page starts on, so the first click below lands on the
        // tab already shown and must change nothing.
        QTRY_VERIFY(part(page, "courseContents"));
        click(part(page, "contentsTab"));
        QTRY_VERIFY(part(page, "subCourseCard"));
        QVERIFY(page->showContents.value());
        click(part(page, "aboutTab"));
        QTRY_VERIFY(part(page, "courseAbout"));
        // The number and its caption share one label, split by a line break.
        QTRY_COMPARE(part<QLabel>(page, "courseSubscribers")->text(), QStringLiteral("120\nSubscribers"));
        QCOMPARE(part<QLabel>(page, "courseTeacher")->text(), QStringLiteral("Ahmad Haddad"));
        click(part(page, "aboutTab"));
        // Lets the pending events run, so a tap that wrongly switched the tab would have taken
        // effect before the checks.
        QTest::qWait(0);
        QTRY_VERIFY(part(page, "courseAbout"));
        QVERIFY(!page->showContents.value());
        click(part(page, "contentsTab"));
        QTRY_VERIFY(part(page, "courseContents"));
    }

    void aTermTapOpensAndClosesItsLectures() {
        PageFixture f;
        CourseShape shape;
        shape.terms = 2;
        shape.lecturesPerTerm = 3;
        f.serve(shape);
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        QTRY_COMPARE(page->findChildren<SubCourseWidget*>().size(), 2);
        // One value per term, in the order of the terms: 0.0 is closed and 1.0 is open. Tapping
        // the first of two gives {1.0, 0.0}, and a second tap returns it to {0.0, 0.0}.
        QCOMPARE(f.course->subCoursesOpacity.value(), (QList<double>{0.0, 0.0}));
        QCOMPARE(visibleLectureCards(page), 0);
        click(page->findChildren<SubCourseWidget*>().first());
        // Three cards and not six: opening the first term must leave the second one's lectures
        // hidden.
        QTRY_COMPARE(visibleLectureCards(page), 3);
        QCOMPARE(f.course->subCoursesOpacity.value(), (QList<double>{1.0, 0.0}));
        QVERIFY(page->findChildren<SubCourseWidget*>().first()->isExpanded());
        // Looked up anew, so the test does not depend on the first tap having left the same widget
        // in place.
        click(page->findChildren<SubCourseWidget*>().first());
        QTRY_COMPARE(visibleLectureCards(page), 0);
        QCOMPARE(f.course->subCoursesOpacity.value(), (QList<double>{0.0, 0.0}));
    }

    void aTermWithoutLecturesStaysClosed() {
        PageFixture f;
        CourseShape shape;
        shape.terms = 1;
        shape.lecturesPerTerm = 0;
        f.serve(shape);
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        QTRY_VERIFY(part(page, "subCourseCard"));
        click(part(page, "subCourseCard"));
        // The expected value equals the starting one, so a wait for it would end at once. Running
        // the pending events first gives a wrong opening the chance to show.
        QTest::qWait(0);
        QCOMPARE(f.course->subCoursesOpacity.value(), QList<double>{0.0});
    }

    // The routes in "below" are pushed in order, so the last one lies directly under the course
    // page. For {"/Favorites", "/home"}, one step back gives /home, while the favourites rule has
    // to pass over it to /Favorites.
    void theBackButtonFollowsTheCameFromFlags_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("below");
        QTest::addColumn<QString>("after");
        QTest::newRow("no flag") << "" << QStringList{"/Favorites", "/home"} << "/home";
        QTest::newRow("home") << "fromHome" << QStringList{"/Favorites", "/home"} << "/home";
        QTest::newRow("favourites") << "fromFav" << QStringList{"/Favorites", "/home"} << "/Favorites";
        // The rule looks for a page that is not in the stack, so it goes down past both pushed
        // pages and ends at the bottom route "/".
        QTest::newRow("favourites not below") << "fromFav" << QStringList{"/home", "/SearchAdv"} << "/";
        QTest::newRow("subscriptions")
            << "fromSubscription" << QStringList{"/Subscriptions", "/home"} << "/Subscriptions";
        QTest::newRow("advanced search")
            << "fromSearchPage" << QStringList{"/SearchAdv", "/home"} << "/SearchAdv";
        // Goes back a single page although the search page is further down; the "advanced search"
        // row, with the same stack, goes all the way to it.
        QTest::newRow("search result") << "fromSearchPur" << QStringList{"/SearchAdv", "/home"} << "/home";
    }
    void theBackButtonFollowsTheCameFromFlags() {
        QFETCH(QString, flag);
        QFETCH(QStringList, below);
        QFETCH(QString, after);
        PageFixture f;
        f.serve(CourseShape{});
        for (const QString& route : below)
            f.push(route);
        // Lets a data row name its flag as text. The values point at the shared properties
        // themselves, so the same table serves to set one and to check them all afterwards.
        const QHash<QString, QProperty<bool>*> flags{{QStringLiteral("fromHome"), &fromHome},
                                                     {QStringLiteral("fromFav"), &fromFav},
                                                     {QStringLiteral("fromSubscription"), &fromSubscription},
                                                     {QStringLiteral("fromSearchPage"), &fromSearchPage},
                                                     {QStringLiteral("fromSearchPur"), &fromSearchPur}};
        // The empty name has no entry, and looking it up would give a null pointer to write
        // through.
        if (!flag.isEmpty())
            *flags.value(flag) = true;
        int refreshes = 0;
        // Built through the card's hook because its request can carry the refresh callback, which
        // is counted here.
        CourseDetails* page = qobject_cast<CourseDetails*>(
            kitPages().courseDetails(CoursePageRequest{7, [&refreshes] { ++refreshes; }, false, -1, -1}));
        // The builder just hands over the page made above, so the navigator shows the very object
        // the test holds.
        engine::detach(nullptr, engine::navigator().pushPage(QString(RouteName::courseDetails),
                                                             [page] { return page; }));
        QTRY_COMPARE(f.route(), QString(RouteName::courseDetails));
        QTRY_VERIFY(shown(page));
        // The stored role and the one in memory are made to differ (3 and 0), so the last check
        // can hold only if going back read the stored one again.
        f.storage->saveToDisk(QStringLiteral("role_id"), 3);
        currentRoleId = 0;
        click(part(page, "courseBack"));
        QTRY_COMPARE(f.route(), after);
        // The callback runs exactly once whichever rule applies, the row without a flag included.
        QCOMPARE(refreshes, 1);
        // Every flag is used up once its rule went back.
        for (QProperty<bool>* set : flags)
            QVERIFY(!set->value());
        QCOMPARE(currentRoleId.value(), 3);
    }

    // Opened from a link, the page leaves for the home of the stored role instead of what was below.
    void theBackButtonOfALinkedPageLeavesForTheRolesHome_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("after");
        QTest::newRow("teacher") << 2 << "/HomePageTeacher";
        QTest::newRow("student") << 3 << "/home";
        // Role 0 has no home to leave for, so the button falls back to an ordinary step to the
        // page below.
        QTest::newRow("no role") << 0 << "/Favorites";
    }
    void theBackButtonOfALinkedPageLeavesForTheRolesHome() {
        QFETCH(int, role);
        QFETCH(QString, after);
        PageFixture f;
        f.serve(CourseShape{});
        f.push(QStringLiteral("/Favorites"));
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        openedFromLink = true;
        f.storage->saveToDisk(QStringLiteral("role_id"), role);
        click(part(page, "courseBack"));
        QTRY_COMPARE(f.route(), after);
        // The bottom page counts too. Without a role the two are the bottom page and /Favorites;
        // with a role the home has taken the place of /Favorites, since standing on top of it
        // would give 3.
        QCOMPARE(engine::navigator().depth(), 2);
        QTRY_VERIFY(!openedFromLink);
    }

    void backWithTheLectureViewOpenOnlyClosesIt_data() {
        QTest::addColumn<bool>("systemBack");
        QTest::newRow("back button") << false;
        QTest::newRow("Escape") << true;
    }
    void backWithTheLectureViewOpenOnlyClosesIt() {
        QFETCH(bool, systemBack);
        PageFixture f;
        f.serve(CourseShape{});
        f.push(QStringLiteral("/home"));
        // Serves as a telltale: the came-from rules use their flags up when they run, so a flag
        // still set at the end shows that they did not.
        fromFav = true;
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        // The property is set directly, which puts the page into the open state without loading a
        // lecture.
        page->lectureOpen = true;
        if (systemBack)
            QTest::keyClick(page, Qt::Key_Escape);
        else
            page->backButtonClick();
        QVERIFY(!page->lectureOpen.value());
        QCOMPARE(f.route(), QString(RouteName::courseDetails));
        QVERIFY(fromFav.value());
    }

    // With fromFav set and this stack the page's own button would pass /home and land on
    // /Favorites. Escape must stop at /home and leave the flag as it was.
    void theSystemBackGoesOnePageWithoutTheCameFromRules() {
        PageFixture f;
        f.serve(CourseShape{});
        f.push(QStringLiteral("/Favorites"));
        f.push(QStringLiteral("/home"));
        fromFav = true;
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_COMPARE(f.route(), QStringLiteral("/home"));
        QVERIFY(fromFav.value());
    }

    void aFailedLoadShowsTheFailureNotThePreviousCourseAndRetries_data() {
        QTest::addColumn<bool>("transport");
        QTest::newRow("refused") << false;
        QTest::newRow("no answer") << true;
    }
    void aFailedLoadShowsTheFailureNotThePreviousCourseAndRetries() {
        QFETCH(bool, transport);
        PageFixture f;
        // The course another page showed before.
        CourseShape previous;
        previous.id = 9;
        // Puts course 9 into the shared controller, as an earlier page would leave it. The failed
        // page must show neither its tabs nor its bar.
        f.holdCourse(previous);
        // A refusal is an ordinary 200 answer whose body says no, while a dropped one gives no
        // answer at all; both have to end in the same failure view.
        f.server.on(QStringLiteral("course/7"),
                    transport ? ScriptedReply::dropped()
                              : ScriptedReply::json(200, courseEnvelope("null", false)));
        CourseDetails* page = f.open();
        QTRY_VERIFY(page->loadState().isFailed());
        QTRY_VERIFY(part(page, "courseRetry"));
        QVERIFY(!part(page, "courseTabs"));
        QVERIFY(!part(page, "addToCartBar"));
        QVERIFY(!part<QLabel>(page, "courseError")->text().isEmpty());
        f.serve(CourseShape{});
        click(part(page, "courseRetry"));
        QTRY_VERIFY(shown(page));
        // The shared controller must now hold course 7: a retry that only brought the tabs back
        // could still be showing course 9.
        QCOMPARE(f.course->courseDetails.value().id, std::optional<qint64>(7));
        QTRY_VERIFY(part(page, "addToCartBar"));
    }

    void theIntroOpensByItselfOnlyWithAutoIntro_data() {
        QTest::addColumn<int>("autoIntro");
        QTest::addColumn<int>("atOnce");
        QTest::newRow("auto intro") << 1 << 1;
        QTest::newRow("on a tap only") << 0 << 0;
    }
    void theIntroOpensByItselfOnlyWithAutoIntro() {
        QFETCH(int, autoIntro);
        QFETCH(int, atOnce);
        PageFixture f;
        CourseShape shape;
        shape.intro = "https://player.example/video/intro-7";
        shape.autoIntro = autoIntro;
        f.serve(shape);
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        // For the row with 0 this is true at once. The count after the tap, 0 + 1 or 1 + 1, then
        // tells the tap's window from the automatic one.
        QTRY_COMPARE(f.windows.size(), atOnce);
        const auto intro = page->headerMedia()->currentVideo.value();
        QVERIFY(intro);
        QCOMPARE(intro->vimeoUri, std::optional<QString>(QStringLiteral(" jjjj")));
        // The script is checked by one class name it has to contain, not compared in full.
        QVERIFY(intro->hideDebugJs->contains(
            QStringLiteral("DebugPanelButton_module_debugPanelButton__b625b798")));
        QTRY_VERIFY(part(page, "coursePlay"));
        click(part(page, "coursePlay"));
        QTRY_COMPARE(f.windows.size(), atOnce + 1);
        QCOMPARE(f.windows.last(), QStringLiteral("https://player.example/video/intro-7"));
    }

    void aCourseWithoutIntroHasAnEmptyVideoArea() {
        PageFixture f;
        f.serve(CourseShape{});
        CourseDetails* page = f.open();
        QTRY_VERIFY(shown(page));
        QVERIFY(!page->headerMedia()->currentVideo.value());
        QVERIFY(!part(page, "coursePlay"));
        // The back button stands even when there is no video, so such a course can still be left
        // by it.
        QVERIFY(part(page, "courseBack"));
    }
};

QTEST_MAIN(CoursePage)
#include "tst_course_page.moc"
