/*
 * Tests four app bars: CusAppbar, MyCusAppbar, GlobalAppbar and MyAppbar. Navigation tests push a
 * stack of named pages, build a bar beside it, click one of its buttons and compare the
 * navigator's current route and depth with the row's. The others read the bar's texts, badges,
 * sizes or painted pixels. A `_data` function fills the rows of the test that bears its name, and
 * init gives every row a new kit::Fixture, so the stack starts at "/" and the store empty.
 */
#include "kit_fixture.h"

#include "utils/translation.h"
#include "widgets/cus_appbar.h"
#include "widgets/global_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/my_appbar.h"
#include "widgets/my_cus_appbar.h"

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLayout>

#include <algorithm>

using engine::navigator;

namespace {

// Tests that fetch a column called `route` have a local of that name, which hides this function;
// they call it as ::route().
QString route() {
    return navigator().currentRoute();
}

} // namespace

class TestAppBars : public QObject {
    Q_OBJECT

    std::unique_ptr<kit::Fixture> fixture;

private slots:
    void init() { fixture = std::make_unique<kit::Fixture>(); }
    // The old fixture must go before init makes the next one. Left to the assignment in init, the
    // new fixture would be built first, and the old one's destructor would then reset the
    // navigator just set up.
    void cleanup() { fixture.reset(); }

    // Where the inner-page bar's back arrow leads, for each combination of its settings.
    void cusAppbarBackLeadsWhereItsSettingsSay_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<CusAppbar::Options>("options");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("depth");

        // With "/" below it this stack is 3 deep, so the expected depth tells the outcomes apart:
        // closing the page leaves 2, replacing it leaves 3, and clearing the stack for a new home
        // leaves 1.
        const QStringList billing{QStringLiteral("/Wallet"), QStringLiteral("/Billing")};
        // Starts from the default options and lets the row change only the settings it is about.
        auto with = [](auto set) {
            CusAppbar::Options options;
            set(options);
            return options;
        };
        QTest::newRow("plain page closes")
            << "Wallet" << billing << CusAppbar::Options{} << false << "/Wallet" << 2;
        // "/Billing" gives way to "/home" while "/Wallet" stays below, so the depth is still 3.
        QTest::newRow("billing with backtohome replaces it with home")
            << "Billing" << billing << with([](auto& o) { o.backtohome = true; }) << false << "/home" << 3;
        QTest::newRow("billing with backtohome, in Arabic")
            << "Billing" << billing << with([](auto& o) { o.backtohome = true; }) << true << "/home" << 3;
        // Here the caller passes the title already in Arabic; it must still be taken for the
        // billing page, with the same result as the English key in the row above.
        QTest::newRow("translated title with backtohome")
            << QString::fromUtf8("المحاسبة") << billing << with([](auto& o) { o.backtohome = true; }) << true
            << "/home" << 3;
        // The stack is "/" and "/home". A replacement would give the same route and depth, so this
        // row shows where the user ends, not how.
        QTest::newRow("backtohome on /home itself does nothing")
            << "Subscriptions" << QStringList{QStringLiteral("/home")}
            << with([](auto& o) { o.backtohome = true; }) << false << "/home" << 2;
        QTest::newRow("billing without backtohome closes")
            << "Billing" << billing << CusAppbar::Options{} << false << "/Wallet" << 2;
        // For the billing title the teacher flag wins over backtohome: the page closes on
        // "/Wallet" and is not replaced with "/home".
        QTest::newRow("teacher billing closes") << "Billing" << billing << with([](auto& o) {
            o.fromHomeTeacher = true;
            o.backtohome = true;
        }) << false << "/Wallet" << 2;
        // The same two flags as the row above, but the trailing space makes this another title.
        // The teacher rule then applies and clears the stack, so the depth falls to 1.
        QTest::newRow("title test is exact: 'Billing ' follows the other rules")
            << "Billing " << billing << with([](auto& o) {
                   o.backtohome = true;
                   o.fromHomeTeacher = true;
               })
            << false << "/HomePageTeacher" << 1;
        // In lower case the title is not the billing one either, and backtohome alone does not
        // lead home: the page just closes.
        QTest::newRow("title test is exact: 'billing'")
            << "billing" << billing << with([](auto& o) { o.backtohome = true; }) << false << "/Wallet" << 2;
        QTest::newRow("teacher page clears to the teacher home")
            << "Edit Profile" << billing << with([](auto& o) { o.fromHomeTeacher = true; }) << false
            << "/HomePageTeacher" << 1;
        // Compare the row above: the same teacher flag, but a prePage is set, so the stack is kept
        // and only the top page goes.
        QTest::newRow("teacher page with a prePage only closes")
            << "Billing item" << billing << with([](auto& o) {
                   o.fromHomeTeacher = true;
                   o.prePage = QStringLiteral("Billing");
               })
            << false << "/Wallet" << 2;
        // Both flags are set to fix their order. Were the teacher rule tried first, the route
        // would be "/HomePageTeacher" at depth 1.
        QTest::newRow("fromFav closes before the teacher rule")
            << "Favorites" << billing << with([](auto& o) {
                   o.fromFav = true;
                   o.fromHomeTeacher = true;
               })
            << false << "/Wallet" << 2;
    }
    void cusAppbarBackLeadsWhereItsSettingsSay() {
        QFETCH(QString, title);
        QFETCH(QStringList, stack);
        QFETCH(CusAppbar::Options, options);
        QFETCH(bool, arabic);
        QFETCH(QString, route);
        QFETCH(int, depth);
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        kit::push(stack);
        CusAppbar bar(title, options);
        // Stored after the bar is built, while the fixture has set currentRoleId to 0. The last
        // check thus fails if the bar reads the role only when it is constructed.
        kit::preferences()->setValue(QStringLiteral("role_id"), 2);
        bar.backButton()->click();
        kit::settle();
        QCOMPARE(::route(), route);
        QCOMPARE(navigator().depth(), depth);
        QCOMPARE(currentRoleId.value(), 2);
    }

    // A page opened from a link leaves for the home of the stored role; the bar clears the flag when
    // it goes.
    void cusAppbarOfALinkedPageLeavesForTheRolesHome_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("route");
        QTest::newRow("teacher") << 2 << "/HomePageTeacher";
        QTest::newRow("student") << 3 << "/home";
        // Without a known role there is no home to choose, so the bar closes "/Billing" like a
        // plain page. The depth is 2 in all three rows, and only the route tells them apart.
        QTest::newRow("no role") << 0 << "/Wallet";
    }
    void cusAppbarOfALinkedPageLeavesForTheRolesHome() {
        QFETCH(int, role);
        QFETCH(QString, route);
        kit::push({QStringLiteral("/Wallet"), QStringLiteral("/Billing")});
        // The flag is global and must be set before the bar exists, as it would be for a page
        // opened from a link.
        openedFromLink = true;
        {
            // The bar lives in its own block so that it is destroyed before the flag is checked
            // below.
            CusAppbar bar(QStringLiteral("Wallet"));
            kit::preferences()->setValue(QStringLiteral("role_id"), role);
            bar.backButton()->click();
            kit::settle();
            QCOMPARE(::route(), route);
            QCOMPARE(navigator().depth(), 2);
        }
        QVERIFY(!openedFromLink);
    }

    void cusAppbarHooksRunForInstalmentAndQuiz_data() {
        QTest::addColumn<bool>("frominstall");
        QTest::addColumn<bool>("fromQuizz");
        QTest::addColumn<QString>("ran");
        QTest::addColumn<int>("depth");
        QTest::newRow("instalment page resets the selection, then closes") << true << false << "reset" << 2;
        // The hook takes over the whole step back. The one set in this test does not navigate, so
        // a depth still at 3 shows that the bar closes nothing itself.
        QTest::newRow("quiz question goes back to its lecture") << false << true << "quiz" << 3;
    }
    void cusAppbarHooksRunForInstalmentAndQuiz() {
        QFETCH(bool, frominstall);
        QFETCH(bool, fromQuizz);
        QFETCH(QString, ran);
        QFETCH(int, depth);
        QString seen;
        // Both hooks are set in both rows and write different words, so calling the wrong one
        // shows in `seen`. They refer to a local of this test; the fixture drops them in cleanup.
        kitPages().resetBillingSelection = [&] { seen = QStringLiteral("reset"); };
        kitPages().backFromQuiz = [&] { seen = QStringLiteral("quiz"); };
        kit::push({QStringLiteral("/Wallet"), QStringLiteral("/Page")});
        CusAppbar::Options options;
        options.frominstall = frominstall;
        options.fromQuizz = fromQuizz;
        CusAppbar bar(QStringLiteral("Cart"), options);
        bar.backButton()->click();
        // There is no settle after the click: the hook and the closing are expected to have
        // happened by the time click returns.
        QCOMPARE(seen, ran);
        QCOMPARE(navigator().depth(), depth);
    }

    // Home icons of the three bars with crumbs, by their flags.
    void homeIconsLeadToTheirHome_data() {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<bool>("teacher");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("depth");
        QTest::newRow("inner-page bar, student") << "cus" << false << "/home" << 1;
        QTest::newRow("inner-page bar, teacher") << "cus" << true << "/HomePageTeacher" << 1;
        QTest::newRow("breadcrumb bar, teacher") << "mycus" << true << "/HomePageTeacher" << 1;
        QTest::newRow("breadcrumb bar, student") << "mycus" << false << "/home" << 1;
        // Unlike the rows above, which clear the stack down to one home page, this icon takes away
        // "/Page" alone and leaves "/" and "/Wallet".
        QTest::newRow("global bar only closes the page") << "global" << false << "/Wallet" << 2;
    }
    void homeIconsLeadToTheirHome() {
        QFETCH(QString, bar);
        QFETCH(bool, teacher);
        QFETCH(QString, route);
        QFETCH(int, depth);
        kit::push({QStringLiteral("/Wallet"), QStringLiteral("/Page")});
        // Owns whichever bar the row asks for. `home` points at a button inside that bar, so
        // `view` has to outlive the click.
        std::unique_ptr<QWidget> view;
        QAbstractButton* home = nullptr;
        if (bar == QLatin1String("cus")) {
            CusAppbar::Options options;
            options.fromHomeTeacher = teacher;
            auto* cus = new CusAppbar(QStringLiteral("Wallet"), options);
            home = cus->homeButton();
            view.reset(cus);
        } else if (bar == QLatin1String("mycus")) {
            MyCusAppbar::Options options;
            options.fromTeacher = teacher;
            auto* mycus =
                new MyCusAppbar({QString()}, {QStringLiteral("Course")}, QStringLiteral("Course"), options);
            home = mycus->homeButton();
            view.reset(mycus);
        } else {
            auto* global = new GlobalAppbar({QStringLiteral("My Courses")}, QString());
            home = global->homeButton();
            view.reset(global);
        }
        home->click();
        kit::settle();
        QCOMPARE(::route(), route);
        QCOMPARE(navigator().depth(), depth);
    }

    void cusAppbarCrumbsAndCart_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prePage");
        QTest::addColumn<QString>("pre2Page");
        // Optional, because a page may give no count at all. The rows show that absent, 0 and -2
        // alike mean no cart button, and that 3 brings one.
        QTest::addColumn<std::optional<int>>("cartCount");
        QTest::addColumn<QStringList>("crumbs");
        QTest::addColumn<bool>("cart");
        QTest::newRow("title only, no count") << "Wallet" << QString() << QString() << std::optional<int>()
                                              << QStringList{" / ", " Wallet"} << false;
        QTest::newRow("empty prePage counts as absent, count 0")
            << "Profile"
            << "" << QString() << std::optional<int>(0) << QStringList{" / ", " Profile"} << false;
        QTest::newRow("negative count") << "Coupon"
                                        << "Wallet" << QString() << std::optional<int>(-2)
                                        << QStringList{"/", " Wallet", " / ", " Coupon"} << false;
        // Separators and names are labels of their own, so three levels make six entries. With a
        // prePage the first separator is a bare "/", the later ones " / ".
        QTest::newRow("both crumbs, translated, and a cart")
            << "See all"
            << "Wallet"
            << "Settings" << std::optional<int>(3)
            << QStringList{"/", " Wallet", " / ", " Settings", " / ", " See all"} << true;
        // The crumb is cut to 20 characters with no dots: ten letters, a space and nine more
        // letters. The title label is still expected to hold the whole text.
        QTest::newRow("title of 25 characters: first 20 in the crumb")
            << "Abcdefghij Klmnopqrst Uvw" << QString() << QString() << std::optional<int>()
            << QStringList{" / ", " Abcdefghij Klmnopqrs"} << false;
    }
    void cusAppbarCrumbsAndCart() {
        QFETCH(QString, title);
        QFETCH(QString, prePage);
        QFETCH(QString, pre2Page);
        QFETCH(std::optional<int>, cartCount);
        QFETCH(QStringList, crumbs);
        QFETCH(bool, cart);
        CusAppbar::Options options;
        options.prePage = prePage;
        options.pre2Page = pre2Page;
        options.cartCount = cartCount;
        CusAppbar bar(title, options);
        QStringList shown;
        for (QLabel* crumb : bar.crumbs())
            shown << crumb->text().replace(u'\n', u' ');
        QCOMPARE(shown, crumbs);
        QCOMPARE(bar.titleLabel()->text(), Translation::translate(title));
        QCOMPARE(bar.cartButton() != nullptr, cart);
        if (cart)
            QCOMPARE(bar.cartButton()->badge()->text(), QString::number(*cartCount));
        // Icon buttons have no text to be read out, so a missing accessible name fails the test,
        // and the message lists the class and object name of each widget concerned.
        QVERIFY2(kit::unnamed(&bar).isEmpty(), qPrintable(kit::unnamed(&bar).join(u' ')));
    }

    void cusAppbarCartClosesThePageAndOpensTheCart() {
        kit::push({QStringLiteral("/Wallet"), QStringLiteral("/Page")});
        CusAppbar::Options options;
        options.cartCount = 2;
        CusAppbar bar(QStringLiteral("Coupon"), options);
        bar.cartButton()->click();
        kit::settle();
        QCOMPARE(route(), QStringLiteral("/Cart"));
        // "/", "/Wallet" and "/Cart": the cart takes the place of "/Page". Were the page left open
        // beneath it, the depth would be 4.
        QCOMPARE(navigator().depth(), 3);
    }

    void cusAppbarDividerUnlessFromHomeIsFalse_data() {
        // Three states are needed, because an absent value has to act like true; a plain bool
        // defaulting to false would lose the divider.
        QTest::addColumn<std::optional<bool>>("fromHome");
        QTest::addColumn<bool>("divider");
        QTest::newRow("absent") << std::optional<bool>() << true;
        QTest::newRow("true") << std::optional<bool>(true) << true;
        QTest::newRow("false") << std::optional<bool>(false) << false;
    }
    void cusAppbarDividerUnlessFromHomeIsFalse() {
        QFETCH(std::optional<bool>, fromHome);
        QFETCH(bool, divider);
        CusAppbar::Options options;
        options.fromHome = fromHome;
        QCOMPARE(CusAppbar(QStringLiteral("Wallet"), options).hasDivider(), divider);
    }

    // The trail under the bar is one line, long levels cut with an ellipsis (the levels' path of
    // the teachers' list, for one).
    void cusAppbarTrailStaysOnOneLine_data() {
        QTest::addColumn<QString>("prePage");
        QTest::addColumn<QString>("pre2Page");
        QTest::addColumn<QString>("title");
        QTest::newRow("levels of two words") << "University"
                                             << "Kuwait University"
                                             << "Teachers";
        QTest::newRow("long levels and title") << "Higher Education Institutes"
                                               << "Gulf University for Science and Technology"
                                               << "Recommended Teachers";
    }
    void cusAppbarTrailStaysOnOneLine() {
        QFETCH(QString, prePage);
        QFETCH(QString, pre2Page);
        QFETCH(QString, title);
        CusAppbar::Options options;
        options.prePage = prePage;
        options.pre2Page = pre2Page;
        CusAppbar bar(title, options);
        // The trail is cut to the room it has, so the bar gets the kit's width and is then shown,
        // which makes the layout give the labels their real sizes.
        bar.resize(px(kitW()), bar.sizeHint().height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QWidget* trail = bar.crumbs().first()->parentWidget();
        // One line of text in the crumbs' font. A label less than twice as high cannot hold two
        // lines, which leaves some room for padding.
        const int line = bar.crumbs().first()->fontMetrics().height();
        for (QLabel* crumb : bar.crumbs()) {
            QVERIFY2(!crumb->text().contains(u'\n'), qPrintable(crumb->text()));
            QVERIFY2(crumb->height() < 2 * line, qPrintable(crumb->text()));
        }
        const QMargins margins = trail->layout()->contentsMargins();
        QVERIFY(trail->height() < 2 * line + margins.top() + margins.bottom());
        // The labels run separator, prePage, separator, pre2Page, separator, title, so index 3 is
        // pre2Page with its leading space. It must be whole, as " Kuwait University", or end in
        // the ellipsis character; a cut without a mark fails.
        const QString last = bar.crumbs().at(3)->text();
        QVERIFY2(last.endsWith(QChar(0x2026)) || last == u' ' + pre2Page, qPrintable(last));
    }

    // The breadcrumb bar's crumbs: route targets go back, page targets replace, the last is inert.
    void myCusAppbarCrumbsNavigate_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("courseId");
        // The stack is "/", "/home", "/DetailsCourse", "/DetailsSubCourse" and "/DetailsLecture",
        // 5 deep. Going back to the course leaves 3, and the course id from the options becomes
        // the current one.
        QTest::newRow("route on the stack") << 1 << "/DetailsCourse" << 3 << 7;
        // "/SeeAllTeacher" was never pushed, so going back finds no match and ends at "/", which
        // is never removed. The course id is set all the same.
        QTest::newRow("route not on the stack stops at the first page") << 0 << "/" << 1 << 7;
        QTest::newRow("text without a slash does nothing") << 2 << "/DetailsLecture" << 5 << 0;
        // The lecture page is swapped for the new one, so the depth stays 5. This is the only row
        // that runs the course binding, and it leaves the current course id at 0.
        QTest::newRow("page target replaces the current page") << 3 << "/NewCourse" << 5 << 0;
        // Its target "/home" is on the stack and would work for another crumb, so it is the last
        // position that makes it inert.
        QTest::newRow("last crumb does nothing, even with a route") << 4 << "/DetailsLecture" << 5 << 0;
    }
    void myCusAppbarCrumbsNavigate() {
        QFETCH(int, index);
        QFETCH(QString, route);
        QFETCH(int, depth);
        QFETCH(int, courseId);
        int bindings = 0;
        kitPages().courseBinding = [&] { ++bindings; };
        kit::push({QStringLiteral("/home"), QStringLiteral("/DetailsCourse"),
                   QStringLiteral("/DetailsSubCourse"), QStringLiteral("/DetailsLecture")});
        MyCusAppbar::Options options;
        options.idCourses = 7;
        // Targets and names are matched by index: "Course" leads to "/DetailsCourse", "Term" has
        // the plain text "Course" as its target, and "Quiz" has a page with its own builder.
        MyCusAppbar bar(
            {QStringLiteral("/SeeAllTeacher"), QStringLiteral("/DetailsCourse"), QStringLiteral("Course"),
             CrumbPage{QStringLiteral("/NewCourse"), [] { return new kit::NamedPage("/NewCourse"); }},
             QStringLiteral("/home")},
            {"My Courses", "Course", "Term", "Quiz", "Now"}, QStringLiteral("Now"), options);
        // In this bar a crumb holds its separator and name in one label, so the index is that of
        // the name. The signal is emitted directly because the bar is not shown.
        emit bar.crumbs().at(index)->clicked();
        kit::settle();
        QCOMPARE(::route(), route);
        QCOMPARE(navigator().depth(), depth);
        QCOMPARE(currentCourseId, courseId);
        QCOMPARE(bindings, index == 3 ? 1 : 0);
    }

    void myCusAppbarBackReadsTheRoleAndCloses() {
        kit::push({QStringLiteral("/DetailsCourse")});
        kit::preferences()->setValue(QStringLiteral("role_id"), 3);
        MyCusAppbar bar({QString()}, {QStringLiteral("Course")}, QStringLiteral("Course"));
        bar.backButton()->click();
        QCOMPARE(navigator().depth(), 1);
        QCOMPARE(currentRoleId.value(), 3);
        // The same bar is used a second time with the role now gone from the store. The result
        // must be 0 and not the 3 left by the first click, so the role is read again on every
        // click.
        kit::push({QStringLiteral("/DetailsCourse")});
        kit::preferences()->remove(QStringLiteral("role_id"));
        bar.backButton()->click();
        QCOMPARE(currentRoleId.value(), 0);
    }

    void myCusAppbarInitCrumbAndChat_data() {
        QTest::addColumn<bool>("fromTeacher");
        QTest::addColumn<bool>("withInit");
        QTest::addColumn<bool>("init");
        // The teacher flag wins: withInit brings the first crumb only for a student.
        QTest::newRow("teacher, withInit") << true << true << false;
        QTest::newRow("student without withInit") << false << false << false;
        QTest::newRow("student with withInit") << false << true << true;
    }
    void myCusAppbarInitCrumbAndChat() {
        QFETCH(bool, fromTeacher);
        QFETCH(bool, withInit);
        QFETCH(bool, init);
        bool cleared = false;
        kitPages().clearCategoryTree = [&] { cleared = true; };
        MyCusAppbar::Options options;
        options.fromTeacher = fromTeacher;
        options.withInit = withInit;
        options.chat = true;
        MyCusAppbar bar({QString()}, {QStringLiteral("Lecture")}, QStringLiteral("Lecture"), options);
        QCOMPARE(bar.initCrumb() != nullptr, init);
        // The chat badge shows even at 0, whereas the main bar hides its badges until the count is
        // above 0.
        QCOMPARE(bar.chatButton()->badge()->text(), QStringLiteral("0"));
        QVERIFY(bar.chatButton()->badge()->isVisibleTo(&bar));
        QVERIFY2(kit::unnamed(&bar).isEmpty(), qPrintable(kit::unnamed(&bar).join(u' ')));
        if (!init)
            return;
        // The pages are pushed only now, to have something to clear: from a depth of 3 the first
        // crumb must leave "/InitialSettings" alone on the stack.
        kit::push({QStringLiteral("/home"), QStringLiteral("/Page")});
        emit bar.initCrumb()->clicked();
        kit::settle();
        QVERIFY(cleared);
        QCOMPARE(route(), QStringLiteral("/InitialSettings"));
        QCOMPARE(navigator().depth(), 1);
    }

    // Two limits are tested on both sides. A crumb keeps up to 12 characters and is otherwise cut
    // to 12 plus three dots; a title keeps its natural width up to 14 characters and is held from
    // 15.
    void crumbAndTitleTexts_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("crumb");
        QTest::addColumn<bool>("heldWidth");
        QTest::newRow("12 characters whole") << "Abcdefghijkl"
                                             << " /  Abcdefghijkl" << false;
        QTest::newRow("13 characters cut") << "Abcdefghijklm"
                                           << " /  Abcdefghijkl..." << false;
        QTest::newRow("14 characters: natural title width") << "Abcdefghijklmn"
                                                            << " /  Abcdefghijkl..." << false;
        QTest::newRow("15 characters: held title width") << "Abcdefghijklmno"
                                                         << " /  Abcdefghijkl..." << true;
    }
    void crumbAndTitleTexts() {
        QFETCH(QString, title);
        QFETCH(QString, crumb);
        QFETCH(bool, heldWidth);
        QCOMPARE(MyCusAppbar::crumbText(title), crumb);
        MyCusAppbar bar({QString()}, {title}, title);
        // Equal minimum and maximum widths mean that the label's width is fixed.
        QCOMPARE(bar.titleLabel()->maximumWidth() == bar.titleLabel()->minimumWidth(), heldWidth);
        GlobalAppbar global({}, title);
        // The global bar changes at the same length, but there it shows in the weight: Bold up to
        // 14 characters, Medium from 15.
        QCOMPARE(global.titleLabel()->font().weight(), heldWidth ? QFont::Medium : QFont::Bold);
    }

    void globalAppbarTrailAndBack() {
        kit::push({QStringLiteral("/DetailsCourse")});
        GlobalAppbar bar({QStringLiteral("My Courses")}, QString());
        // The trail label may show a shortened text, so the full text is compared. The cast relies
        // on trailLabel() being an ElidedLabel underneath.
        QCOMPARE(static_cast<ElidedLabel*>(bar.trailLabel())->fullText(), QStringLiteral(" /  My Courses"));
        // With an empty title the label is hidden and leaves no blank space for a screen reader to
        // stop at.
        QVERIFY(!bar.titleLabel()->isVisibleTo(&bar));
        QVERIFY2(kit::unnamed(&bar).isEmpty(), qPrintable(kit::unnamed(&bar).join(u' ')));
        bar.backButton()->click();
        QCOMPARE(navigator().depth(), 1);
    }

    // The main bar's actions by role and flag, and its badges following the counters.
    void myAppbarBadgesFollowTheCounters_data() {
        QTest::addColumn<bool>("isTeacher");
        QTest::addColumn<bool>("hideCart");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("cart");
        QTest::addColumn<bool>("badge");
        QTest::newRow("student, 0") << false << false << 0 << true << false;
        QTest::newRow("student, negative") << false << false << -3 << true << false;
        QTest::newRow("student, 1") << false << false << 1 << true << true;
        // Large counts are written out: the badge reads "120", with no upper limit such as "99+".
        QTest::newRow("student, 120") << false << false << 120 << true << true;
        QTest::newRow("student, cart hidden") << false << true << 5 << false << true;
        // hideCart is false here, so the missing cart is due to the teacher flag alone. The bell
        // keeps its badge.
        QTest::newRow("teacher, never a cart") << true << false << 5 << false << true;
    }
    void myAppbarBadgesFollowTheCounters() {
        QFETCH(bool, isTeacher);
        QFETCH(bool, hideCart);
        QFETCH(int, count);
        QFETCH(bool, cart);
        QFETCH(bool, badge);
        MyAppbar bar({}, isTeacher, hideCart);
        // The badges are checked with isVisible, which is false for any child of a window that has
        // not been shown.
        bar.show();
        QCOMPARE(bar.cart() != nullptr, cart);
        // Changed after the bar was built, as a course page over the home does.
        notificationCount = count;
        // The labels are read straight after these assignments, without running events, so the bar
        // has to update its badges as soon as a counter changes.
        cartCount = count;
        QCOMPARE(bar.bell()->badge()->isVisible(), badge);
        if (badge)
            QCOMPARE(bar.bell()->badge()->text(), QString::number(count));
        if (cart) {
            QCOMPARE(bar.cart()->badge()->isVisible(), badge);
            if (badge)
                QCOMPARE(bar.cart()->badge()->text(), QString::number(count));
        }
        QCOMPARE(bar.titleLabel()->text(), QStringLiteral("VASK"));
        QVERIFY2(kit::unnamed(&bar).isEmpty(), qPrintable(kit::unnamed(&bar).join(u' ')));
    }

    void myAppbarActions_data() {
        QTest::addColumn<bool>("isTeacher");
        QTest::newRow("student") << false;
        QTest::newRow("teacher") << true;
    }
    void myAppbarActions() {
        QFETCH(bool, isTeacher);
        int logo = 0;
        // Optional, so that a hook that never ran can be told from one called with false, which is
        // the student's value.
        std::optional<bool> notificationsFor;
        kitPages().pushNotifications = [&](bool teacher) -> QCoro::Task<QVariant> {
            notificationsFor = teacher;
            co_return QVariant();
        };
        MyAppbar bar([&] { ++logo; }, isTeacher);
        bar.logo()->click();
        QCOMPARE(logo, 1);
        bar.bell()->click();
        QCOMPARE(notificationsFor, std::optional<bool>(isTeacher));
        // A teacher's bar has no cart button, so cart() is null there and must not be clicked.
        if (!isTeacher) {
            bar.cart()->click();
            kit::settle();
            QCOMPARE(route(), QStringLiteral("/Cart"));
        }
    }

    // Each crumb's "/" stands on the side of the crumb before it: on the right in Arabic, whatever
    // script the crumb's name is in (a Latin name once put its "/" on the left, next to the
    // following crumb's).
    void myCusAppbarCrumbsKeepTheirSeparatorTowardsThePreviousOne_data() {
        // Direction and script vary separately, because a Latin name in a right-to-left bar is
        // where the two disagree. The titles have at most 11 characters, under the crumb's limit
        // of 12, so no dots are added to the name's ink.
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("title");
        QTest::newRow("en, Latin") << false << "Term 1";
        QTest::newRow("en, Arabic") << false << "الفصل الأول";
        QTest::newRow("ar, Arabic") << true << "الفصل الأول";
        QTest::newRow("ar, Latin") << true << "CE 201";
        QTest::newRow("ar, Arabic then Latin") << true << "مادة CE 201";
    }
    void myCusAppbarCrumbsKeepTheirSeparatorTowardsThePreviousOne() {
        QFETCH(bool, arabic);
        QFETCH(QString, title);
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        MyCusAppbar bar({QString(), QString()}, {QStringLiteral("Courses"), title}, title);
        // The bar stands alone here, with no parent to take a direction from, so it is given the
        // one that goes with the locale.
        bar.setLayoutDirection(kitDirection());
        bar.resize(600, 200);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QLabel* crumb = bar.crumbs().last();
        // In a face of one width for all, "|" (as neutral as "/") takes the place of "/" exactly.
        crumb->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        const QString text = crumb->text();
        const QImage with = crumb->grab().toImage();
        // replace changes a string in place, so it works on a copy; `text` is needed again for the
        // next picture and to restore the label.
        crumb->setText(QString(text).replace(u'/', u'|'));
        const QImage other = crumb->grab().toImage();
        crumb->setText(QString(text).replace(u'/', u' '));
        const QImage without = crumb->grab().toImage();
        crumb->setText(text);
        // The "/" is where the first two pictures differ; the name is the ink of the third.
        int slash = -1, nameLeft = with.width(), nameRight = -1;
        // Columns are visited left to right, so `slash` ends as the rightmost column in which the
        // pictures differ. The name's bounds start beyond both edges and close in on its ink;
        // greys of 230 and above count as background, which leaves out the faintest edges of the
        // letters.
        for (int x = 0; x < with.width(); ++x)
            for (int y = 0; y < with.height(); ++y) {
                if (with.pixel(x, y) != other.pixel(x, y))
                    slash = x;
                if (qGray(without.pixel(x, y)) < 230) {
                    nameLeft = std::min(nameLeft, x);
                    nameRight = std::max(nameRight, x);
                }
            }
        // Must come before the comparison: were no "/" found, `slash` would still be -1, and the
        // left-to-right check would pass because -1 is less than any nameLeft.
        QVERIFY2(slash >= 0 && nameRight >= 0, qPrintable(text));
        if (arabic)
            QVERIFY2(slash > nameRight, qPrintable(QStringLiteral("\"/\" at %1, name %2 to %3 in \"%4\"")
                                                       .arg(slash)
                                                       .arg(nameLeft)
                                                       .arg(nameRight)
                                                       .arg(text)));
        else
            QVERIFY2(slash < nameLeft, qPrintable(QStringLiteral("\"/\" at %1, name %2 to %3 in \"%4\"")
                                                      .arg(slash)
                                                      .arg(nameLeft)
                                                      .arg(nameRight)
                                                      .arg(text)));
    }

    void backArrowMirrorsInRightToLeft() {
        CusAppbar bar(QStringLiteral("Wallet"));
        QVERIFY(!bar.backButton()->isMirrored());
        // Turned after the bar is built, so the arrow has to follow a change of direction and not
        // only the one it was created with. The home icon points nowhere and stays as it is.
        bar.setLayoutDirection(Qt::RightToLeft);
        QVERIFY(bar.backButton()->isMirrored());
        QVERIFY(!bar.homeButton()->isMirrored());
    }
};

// Supplies main with an application object and runs the slots. The .moc file is included because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAppBars)
#include "tst_app_bars.moc"
