// The course, teacher and package cards on their own: what each shows for its record, where its taps
// lead, the guest's way to sign-in, the follow button against a scripted server, the locked-courses
// sheet and the package countdown.
#include "card_fixture.h"

#include "Controller/controller_views.h"
#include "Controller/course_controller.h"
#include "Controller/subscriptions_controller.h"
#include "engine/async/detach.h"
#include "pages/student/teacher/teacher_details.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/course_widget.h"
#include "widgets/cards/package_widget.h"
#include "widgets/cards/teacher_box.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

using testing::CardFixture;
using testing::part;
using testing::ScriptedReply;

namespace {

// A missing label reads as an empty string, which lets the tables write "" for a part the card
// does not show. A label that exists but is empty reads the same.
QString textOf(QWidget* card, const char* name) {
    auto* label = part<QLabel>(card, name);
    return label ? label->text() : QString();
}

// Sends the click straight to the given widget, near its top left corner. Qt passes a mouse event
// the widget does not accept on to its parents, which is how a click on a name label can reach the
// card.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
}

// Lets the countdown take its start value after its first frame.
void settle() {
    // Work queued during one pass may have to wait for the next, hence three rounds. Used where
    // nothing is expected to happen, since QTRY macros need a condition to wait for.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The one moment that both at() and the replaced countdown clock work from. The time left is
// therefore exact and does not depend on how long a test takes.
const QDateTime fixedNow(QDate(2026, 3, 1), QTime(10, 0, 0));

// Writes an end time in the pattern the countdown reads. A negative argument gives a time already
// past, and 0 gives the very moment of the clock.
QString at(qint64 secondsAhead) {
    return fixedNow.addSecs(secondsAhead).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// The cards run against a scripted server, and hooks such as kitPages() and controllerViews() put
// simple widgets in place of pages and sheets. A click only starts the work, so tests that wait
// for a reply or a new page poll with QTRY, while those that await a tap's task can check straight
// away.
class CatalogueCards : public QObject {
    Q_OBJECT

private slots:
    // --- Course card ---

    void coursePriceAreaFollowsTheRecord_data() {
        // The first five inputs go into the record and the later columns say what the card shows
        // for them. An empty text means the label is absent or blank, and the cart column is true
        // only in rows that also show a price.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("afterDiscount"); // null: absent
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<int>("forSale");
        QTest::addColumn<int>("purchased");
        QTest::addColumn<bool>("notAvailable");
        QTest::addColumn<QString>("oldPrice");
        QTest::addColumn<bool>("free");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("shownPrice");
        QTest::addColumn<bool>("cart");
        QTest::newRow("free") << "0" << QString() << "0" << 1 << 0 << false << "" << true << ""
                              << "" << false;
        // "0.00" must count as free just like "0", so the price has to be compared as a number and
        // not as text.
        QTest::newRow("free with decimals")
            << "0.00" << QString() << "0" << 1 << 0 << false << "" << true << ""
            << "" << false;
        QTest::newRow("not for sale") << "20" << QString() << "0" << 0 << 0 << true << "" << false << ""
                                      << "" << false;
        // A bought course shows neither price nor cart, even though it is still for sale at 20.
        QTest::newRow("purchased") << "20" << QString() << "0" << 1 << 1 << false << "" << false << ""
                                   << "" << false;
        // With 20 reduced to 15 and a percentage of 25, all three texts appear: the old price, the
        // badge and the new price, each amount with two decimals.
        QTest::newRow("discounted") << "20"
                                    << "15"
                                    << "25" << 1 << 0 << false << "20.00 KD" << false << "(-25%)"
                                    << "15.00 KD" << true;
        // The percentage decides about the old price and the badge. At 0 both stay away, yet the
        // reduced 15.00 KD is still the price shown.
        QTest::newRow("discounted price without percentage") << "20"
                                                             << "15"
                                                             << "0" << 1 << 0 << false << "" << false << ""
                                                             << "15.00 KD" << true;
        QTest::newRow("plain") << "12.5" << QString() << "0" << 1 << 0 << false << "" << false << ""
                               << "12.50 KD" << true;
        // A price that is no number must not pass for zero: the card shows neither the free mark
        // nor a price, and offers no cart button.
        QTest::newRow("unreadable price") << "n/a" << QString() << "0" << 1 << 0 << false << "" << false << ""
                                          << "" << false;
    }
    // QTEST compares with the column it names in the current row, which is why the expected
    // columns are not fetched here.
    void coursePriceAreaFollowsTheRecord() {
        QFETCH(QString, price);
        QFETCH(QString, afterDiscount);
        QFETCH(QString, percentage);
        QFETCH(int, forSale);
        QFETCH(int, purchased);
        CardFixture f;
        models::home::Course c = CardFixture::course();
        c.price = price;
        if (!afterDiscount.isNull())
            c.priceAfterDiscount = afterDiscount;
        c.discountPercentage = percentage;
        c.forSale = forSale;
        c.isPurchased = purchased;
        CourseWidget card(c, false, false, {.fromHome = true}, {}, f.board.get());
        card.show();
        // part() gives a null pointer for a part the card did not build, so the cast to bool tells
        // whether it is there.
        QTEST(bool(part(&card, "courseCardNotAvailable")), "notAvailable");
        QTEST(textOf(&card, "courseCardOldPrice"), "oldPrice");
        QTEST(bool(part(&card, "courseCardFree")), "free");
        QTEST(textOf(&card, "courseCardDiscount"), "discount");
        QTEST(textOf(&card, "courseCardPrice"), "shownPrice");
        QTEST(bool(part(&card, "courseCardCart")), "cart");
        // The heart does not depend on the price area and must be there in every row, bought and
        // unavailable courses included.
        QVERIFY(part(&card, "courseCardHeart"));
    }

    void lockedOrBlockedCourseIsWashedOutUnderTheLock_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("media");
        QTest::newRow("open") << false << false << true;
        QTest::newRow("locked") << true << false << true;
        QTest::newRow("blocked") << false << true << true;
        // Without media there is no image to wash out, so this row expects the lock but no wash.
        QTest::newRow("locked without media") << true << false << false;
    }
    // Being locked and being blocked look the same here. The difference between them only shows
    // when the card is tapped.
    void lockedOrBlockedCourseIsWashedOutUnderTheLock() {
        QFETCH(bool, locked);
        QFETCH(bool, blocked);
        QFETCH(bool, media);
        CardFixture f;
        models::home::Course c = CardFixture::course();
        if (!media)
            c.media.clear();
        CourseWidget card(c, locked, blocked, {.fromSeeAll = true}, {}, f.board.get());
        card.show();
        const bool inactive = locked || blocked;
        QCOMPARE(bool(part(&card, "courseCardImage")), media);
        QCOMPARE(bool(part(&card, "courseCardWash")), inactive && media);
        QCOMPARE(bool(part(&card, "courseCardLock")), inactive);
        QVERIFY(part(&card, "courseCardHeart"));
        // Heart and cart stay visible on an inactive card; blocking stops their taps and does not
        // hide them.
        QVERIFY(part(&card, "courseCardCart"));
    }

    void courseTapOpensTheCoursePage_data() {
        QTest::addColumn<int>("place");
        QTest::newRow("home") << 0;
        QTest::newRow("favourites") << 1;
        QTest::newRow("teacher page") << 2;
        QTest::newRow("see all") << 3;
    }
    void courseTapOpensTheCoursePage() {
        QFETCH(int, place);
        CardFixture f;
        CourseCardPlace where{place == 0, place == 1, place == 2, place == 3};
        CoursePageRequest opened;
        kitPages().courseDetails = [&opened](const CoursePageRequest& page) {
            opened = page;
            return new testing::StandIn(QStringLiteral("/CourseDetails"));
        };
        ::fromSearchPage = true;
        ::fromSubscription = true;
        int redraws = 0;
        CourseWidget card(
            CardFixture::course(42), false, false, where, [&redraws] { ++redraws; }, f.board.get());
        card.show();
        click(part(&card, "courseCardName"));
        QCOMPARE(f.route(), QStringLiteral("/CourseDetails"));
        QCOMPARE(engine::navigator().arguments().toLongLong(), 42);
        QCOMPARE(opened.courseId, qint64(42));
        QCOMPARE(opened.fromSeeAll, place == 3);
        // A course card has no sub-course or class to pass on, so both ids must arrive as -1.
        QCOMPARE(opened.subCourseId, -1);
        QCOMPARE(opened.classId, -1);
        QVERIFY(opened.onChanged);
        // The page gets the card's own redraw callback. Calling it here stands for a change made
        // on the course page and must redraw the hosting page once.
        opened.onChanged();
        QCOMPARE(redraws, 1);
        QCOMPARE(::fromFav.value(), place == 1);
        QCOMPARE(::fromHome.value(), place == 0);
        // Both flags were set to true before the tap, so finding them false shows that the tap
        // cleared them. Left over from an earlier visit, they would tell the course page the wrong
        // origin.
        QVERIFY(!::fromSearchPage.value());
        QVERIFY(!::fromSubscription.value());
        QCOMPARE(currentCourseId, 42);
        QVERIFY(engine::registry().find<CourseController>()->courseDetailsLoading.value());
    }

    void lockedCourseTapOpensTheLockedSheet_data() {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("locked") << false;
        QTest::newRow("locked and blocked") << true;
    }
    // Locked is looked at before blocked: with both set the tap still opens the sheet, while a
    // card that is only blocked ignores it.
    void lockedCourseTapOpensTheLockedSheet() {
        QFETCH(bool, blocked);
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        f.server.on(
            QStringLiteral("courses/locked_courses"),
            ScriptedReply::json(
                200, CardFixture::envelope(true, "{\"courses\":[],\"amount_to_pay\":35,\"order_id\":901}")));
        int sheets = 0;
        controllerViews().courseLockedSheet = [&sheets] {
            ++sheets;
            return new QLabel(QStringLiteral("locked"));
        };
        kitPages().courseDetails = [](const CoursePageRequest&) { return new QLabel; };
        CourseWidget card(CardFixture::course(7), true, blocked, {.fromHome = true}, {}, f.board.get());
        card.show();
        click(part(&card, "courseCardName"));
        // The sheet opens only after the locked-courses reply has come in, so the count is polled
        // and not read right after the click.
        QTRY_COMPARE(sheets, 1);
        const auto requests = f.server.requestsTo(QStringLiteral("courses/locked_courses"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue(QStringLiteral("course_id")), QStringLiteral("7"));
        const auto subscriptions = engine::registry().find<SubscriptionsController>();
        // The order id 901 from the reply must end up in the controller, not just in the sheet.
        QCOMPARE(subscriptions->lockedCourses.value().orderId, std::optional<qint64>(901));
        QVERIFY(!engine::isBusy());
        QVERIFY(engine::navigator().isOverlayOpen());
        QVERIFY(f.route() != QStringLiteral("/CourseDetails"));
        // The hook lives outside this test and its lambda refers to the local counter, so it is
        // emptied before that counter goes out of scope.
        controllerViews().courseLockedSheet = {};
    }

    void failedLockedCoursesRequestOpensNoSheet_data() {
        QTest::addColumn<bool>("offline");
        QTest::newRow("refused") << false;
        QTest::newRow("no connection") << true;
    }
    // Covers the two ways to fail: the server answers no, or no answer comes at all. Both must
    // clear the busy state and leave no overlay open.
    void failedLockedCoursesRequestOpensNoSheet() {
        QFETCH(bool, offline);
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        f.server.on(QStringLiteral("courses/locked_courses"),
                    ScriptedReply::json(200, CardFixture::envelope(false)));
        if (offline)
            f.goOffline();
        int sheets = 0;
        controllerViews().courseLockedSheet = [&sheets] {
            ++sheets;
            return new QLabel;
        };
        // No card is involved here. The controller is called directly, so it has to be in the
        // registry before find() is used.
        registerOrKeepSubscriptions();
        testing::await(engine::registry().find<SubscriptionsController>()->getLockedCourse(7));
        QCOMPARE(sheets, 0);
        QVERIFY(!engine::isBusy());
        QVERIFY(!engine::navigator().isOverlayOpen());
        controllerViews().courseLockedSheet = {};
    }

    // Taps the name, the heart and the cart without a sign-in. The unchanged route therefore also
    // shows that the heart of a blocked card does not lead a guest to sign-in.
    void blockedCourseIgnoresEveryTap() {
        CardFixture f;
        int pages = 0;
        kitPages().courseDetails = [&pages](const CoursePageRequest&) {
            ++pages;
            return new QLabel;
        };
        int redraws = 0;
        CourseWidget card(
            CardFixture::course(), false, true, {.fromHome = true}, [&redraws] { ++redraws; }, f.board.get());
        card.show();
        const QString before = f.route();
        click(part(&card, "courseCardName"));
        click(part(&card, "courseCardHeart"));
        click(part(&card, "courseCardCart"));
        // Gives anything the clicks may have queued a chance to run, so the zero counts below are
        // not merely read too early.
        settle();
        QCOMPARE(pages, 0);
        QCOMPARE(f.route(), before);
        QVERIFY(f.server.requests().isEmpty());
        QCOMPARE(redraws, 0);
        // Opening the locked sheet needs this controller, so its absence shows that a blocked card
        // never started down that way.
        QVERIFY(!engine::registry().isRegistered<SubscriptionsController>());
    }

    void guestHeartOpensSignIn() {
        CardFixture f;
        int redraws = 0;
        CourseWidget card(
            CardFixture::course(), false, false, {.fromHome = true}, [&redraws] { ++redraws; },
            f.board.get());
        card.show();
        click(part(&card, "courseCardHeart"));
        QTRY_COMPARE(f.route(), QStringLiteral("/Login"));
        // Nothing changed for the guest, so the hosting page has no reason to redraw.
        QCOMPARE(redraws, 0);
    }

    void signedInHeartRunsTheRedrawWhenDone() {
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        f.server.on(QStringLiteral("favorites"), ScriptedReply::json(200, CardFixture::envelope(true)));
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, CardFixture::envelope(false)));
        int redraws = 0;
        CourseWidget card(
            CardFixture::course(), false, false, {.fromHome = true}, [&redraws] { ++redraws; },
            f.board.get());
        card.show();
        click(part(&card, "courseCardHeart"));
        QTRY_COMPARE(redraws, 1);
        // By the time the redraw is seen the running mark must be gone, or the heart would not
        // take the next tap.
        QVERIFY(!card.isHeartRunning());
        QVERIFY(f.route() != QStringLiteral("/Login"));
    }

    void cartTapWithAddOnsOpensTheChooserUnticked() {
        CardFixture f;
        models::home::Course c = CardFixture::course(7);
        for (qint64 id : {31, 32}) {
            models::course_details::AddOn addOn;
            addOn.id = id;
            addOn.courseId = 7;
            addOn.price = QStringLiteral("5");
            // Both add-ons start out ticked, so the chooser can only show them unticked if the tap
            // resets them.
            addOn.isSelected = true;
            c.addOns.append(addOn);
        }
        // Filled beforehand so that the empty list checked at the end shows the tap cleared it.
        // Otherwise add-ons left from an earlier choice would carry over into this one.
        addonsListAddToCart = c.addOns;
        // Stays empty until the hook is called, which gives the QTRY_VERIFY below something to
        // wait for.
        std::optional<AddOnBasketRequest> shown;
        kitPages().addOnBasket = [&shown](const AddOnBasketRequest& basket) {
            shown = basket;
            return new QLabel(QStringLiteral("basket"));
        };
        CourseWidget card(c, false, false, {.fromTeach = true}, {}, f.board.get());
        card.show();
        click(part(&card, "courseCardCart"));
        QTRY_VERIFY(shown);
        QVERIFY(engine::navigator().isOverlayOpen());
        QCOMPARE(shown->course.addOns.size(), 2);
        for (const auto& addOn : shown->course.addOns)
            QVERIFY(!addOn.isSelected);
        QVERIFY(shown->place.fromTeach && !shown->place.fromHome);
        QVERIFY(!shown->fromdet);
        QVERIFY(addonsListAddToCart.value().isEmpty());
        // With add-ons the tap only opens the chooser, and nothing may be put in the cart before
        // the choice is made.
        QVERIFY(f.server.requestsTo(QStringLiteral("cart/add")).isEmpty());
    }

    // The spoken names follow the state and say what a tap will do: a course in the cart gets
    // "Remove from cart". The card itself is named after the course.
    void courseButtonsHaveNames() {
        CardFixture f;
        models::home::Course c = CardFixture::course();
        c.inCart = 1;
        c.isFavorite = 1;
        CourseWidget card(c, false, false, {.fromHome = true}, {}, f.board.get());
        card.show();
        QCOMPARE(part(&card, "courseCardCart")->accessibleName(), QStringLiteral("Remove from cart"));
        QCOMPARE(part(&card, "courseCardHeart")->accessibleName(), QStringLiteral("Remove from favourites"));
        QCOMPARE(card.accessibleName(), QStringLiteral("Statics 101"));
    }

    // --- Teacher card ---

    void followButtonShowsTheRecord_data() {
        // The label names the action and not the state: a followed teacher, 1, shows "UnFollow".
        QTest::addColumn<int>("following");
        QTest::addColumn<QString>("label");
        QTest::newRow("following") << 1 << "UnFollow";
        QTest::newRow("not following") << 0 << "Follow";
    }
    void followButtonShowsTheRecord() {
        QFETCH(int, following);
        CardFixture f;
        TeacherBox card(CardFixture::teacher(5, following), true, {}, {}, f.board.get());
        card.show();
        auto* follow = part<QAbstractButton>(&card, "teacherCardFollow");
        QTEST(follow->text(), "label");
        QTEST(follow->accessibleName(), "label");
        QCOMPARE(textOf(&card, "teacherCardName"), QStringLiteral("Sara Al-Ali"));
    }

    // The card starts out followed in every row, so only the success row may end with "Follow".
    // After a refusal or without a connection the old label has to stay.
    void followFlipsOnlyWhenTheServerTookIt_data() {
        QTest::addColumn<int>("outcome"); // 0 success, 1 refused, 2 no connection
        QTest::addColumn<QString>("label");
        QTest::newRow("success") << 0 << "Follow";
        QTest::newRow("refused") << 1 << "UnFollow";
        QTest::newRow("no connection") << 2 << "UnFollow";
    }
    void followFlipsOnlyWhenTheServerTookIt() {
        QFETCH(int, outcome);
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        f.server.on(QStringLiteral("teachers/follow/5"),
                    ScriptedReply::json(200, CardFixture::envelope(outcome == 0)));
        if (outcome == 2)
            f.goOffline();
        TeacherBox card(CardFixture::teacher(5, 1), true, {}, {}, f.board.get());
        card.show();
        auto* follow = part<QAbstractButton>(&card, "teacherCardFollow");
        testing::await(card.followTap());
        QTEST(follow->text(), "label");
        // Offline, the request never reaches the server, so none is recorded. A refused request
        // does arrive and counts as one.
        QCOMPARE(f.server.requestsTo(QStringLiteral("teachers/follow/5")).size(), outcome == 2 ? 0 : 1);
        QVERIFY(!engine::isBusy());
        // The button has to be usable again after each of the three outcomes, so the user can try
        // once more.
        QVERIFY(follow->isEnabled());
    }

    void followCannotSendTwiceWhileItRuns() {
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        f.server.on(
            QStringLiteral("teachers/follow/5"),
            ScriptedReply::json(200, CardFixture::envelope(true)).delayedBy(std::chrono::milliseconds(200)));
        TeacherBox card(CardFixture::teacher(5, 0), false, QStringLiteral("Teachers"), {}, f.board.get());
        card.show();
        auto first = card.followTap();
        QVERIFY(card.isFollowRunning());
        testing::await(card.followTap());
        testing::await(std::move(first));
        QCOMPARE(f.server.requestsTo(QStringLiteral("teachers/follow/5")).size(), 1);
        // The follow state flips with each tap that succeeds, so a second tap let through would
        // have a state to flip back. One request and a true value show that a single flip took
        // place.
        QVERIFY(card.isFollowing.value());
        QCOMPARE(part<QAbstractButton>(&card, "teacherCardFollow")->text(), QStringLiteral("UnFollow"));
    }

    // A guest's tap leads to sign-in before anything is sent, and the follow state must not flip
    // ahead of it.
    void guestFollowOpensSignIn() {
        CardFixture f;
        TeacherBox card(CardFixture::teacher(5, 0), true, {}, {}, f.board.get());
        card.show();
        click(part(&card, "teacherCardFollow"));
        QTRY_COMPARE(f.route(), QStringLiteral("/Login"));
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(!card.isFollowing.value());
    }

    // A new record replaces the state the card holds, in both directions: 0 to 1 gives "UnFollow",
    // then 1 to 0 gives "Follow" again.
    void reloadedRecordGivesTheFollowState() {
        CardFixture f;
        TeacherBox card(CardFixture::teacher(5, 0), true, {}, {}, f.board.get());
        card.show();
        card.setTeacher(CardFixture::teacher(5, 1));
        QCOMPARE(part<QAbstractButton>(&card, "teacherCardFollow")->text(), QStringLiteral("UnFollow"));
        card.setTeacher(CardFixture::teacher(5, 0));
        QCOMPARE(part<QAbstractButton>(&card, "teacherCardFollow")->text(), QStringLiteral("Follow"));
    }

    void teacherTapOpensTheTeacherPage_data() {
        QTest::addColumn<bool>("fromHome");
        QTest::addColumn<int>("returns");
        QTest::newRow("home strip") << true << 0;
        QTest::newRow("see-all list") << false << 1;
    }
    void teacherTapOpensTheTeacherPage() {
        QFETCH(bool, fromHome);
        CardFixture f;
        int returns = 0;
        // Stays empty for the home strip, so coming back from the page must also work without a
        // callback.
        std::function<void()> onReturn;
        if (!fromHome)
            onReturn = [&returns] { ++returns; };
        TeacherBox card(CardFixture::teacher(5, 0), fromHome, QStringLiteral("Teachers"), onReturn,
                        f.board.get());
        card.show();
        click(part(&card, "teacherCardName"));
        QTRY_COMPARE(f.route(), QStringLiteral("/TeacherDetails"));
        auto* page = qobject_cast<TeacherDetails*>(engine::navigator().currentPage());
        QVERIFY(page);
        QCOMPARE(page->teacherId(), qint64(5));
        // The callback belongs to the return, not to the opening, so it must not have run while
        // the teacher page is still on top.
        QCOMPARE(returns, 0);
        engine::navigator().back();
        QTRY_COMPARE(returns, fromHome ? 0 : 1);
        QTEST(returns, "returns");
    }

    // --- Package card ---

    void packageOldPriceIsReadAsANumber_data() {
        // The discount column depends on the old price: each row has a percentage of 25, but the
        // badge appears only when the old price is above zero.
        QTest::addColumn<QString>("oldPrice");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("discount");
        QTest::newRow("zero") << "0"
                              << ""
                              << "";
        QTest::newRow("zero with decimals") << "0.00"
                                            << ""
                                            << "";
        // The package card keeps three decimals, "15.000 KD", where the course card shows two.
        QTest::newRow("old price") << "15.000"
                                   << "15.000 KD"
                                   << "(-25%)";
    }
    void packageOldPriceIsReadAsANumber() {
        QFETCH(QString, oldPrice);
        CardFixture f;
        models::home::Package p = CardFixture::package();
        p.oldPrice = oldPrice;
        p.discountPercentage = QStringLiteral("25");
        PackageWidget card(p, {}, true, f.board.get());
        card.show();
        QTEST(textOf(&card, "packageCardOldPrice"), "shown");
        QTEST(textOf(&card, "packageCardDiscount"), "discount");
        QCOMPARE(textOf(&card, "packageCardPrice"), QStringLiteral("10.000 KD"));
        QVERIFY(part(&card, "packageCardRibbon"));
    }

    // The empty cart icon of this card is cart_icon.svg, a different file from the cartIcon.svg
    // the course card uses.
    void packageCartIconFollowsTheRecord_data() {
        QTest::addColumn<int>("inCart");
        QTest::addColumn<QString>("asset");
        QTest::newRow("in cart") << 1 << "assets/images/cartfill.svg";
        QTest::newRow("not in cart") << 0 << "assets/images/cart_icon.svg";
    }
    void packageCartIconFollowsTheRecord() {
        QFETCH(int, inCart);
        CardFixture f;
        models::home::Package p = CardFixture::package();
        p.inCart = inCart;
        PackageWidget card(p, {}, false, f.board.get());
        card.show();
        auto* button = part(&card, "packageCardCart");
        QVERIFY(button);
        QLabel* icon = button->findChild<QLabel*>();
        QTEST(icon->property("asset").toString(), "asset");
    }

    void boughtPackageOpensTheSubscriptions() {
        CardFixture f;
        // Puts a page on the stack first. With depth 1 at the end, the tap must have replaced that
        // page by the subscriptions and not opened them on top of it.
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/home")));
        models::home::Package p = CardFixture::package();
        p.isPurchased = 1;
        PackageWidget card(p, {}, true, f.board.get());
        card.show();
        // A bought package has no cart button, and a tap on it only navigates: the server must see
        // no request.
        QVERIFY(!part(&card, "packageCardCart"));
        click(part(&card, "packageCardName"));
        QTRY_COMPARE(f.route(), QStringLiteral("/Subscriptions"));
        QCOMPARE(engine::navigator().arguments(), QVariant(true));
        QCOMPARE(engine::navigator().depth(), 1);
        QVERIFY(f.server.requests().isEmpty());
    }

    // --- Countdown ---

    void countdownStartsAtTheWholeMinutesLeft_data() {
        // The text is days, hours and minutes, with leftover seconds dropped. 36 hours and 10
        // seconds become 1 day and 12 hours, "01:12:00", and 59 seconds are no whole minute, so
        // "00:00:00". Days are padded to two digits but not cut off: 120 days stay "120".
        QTest::addColumn<qint64>("ahead");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two days and a half hour") << qint64(2 * 86400 + 30 * 60 + 10) << "02:00:30";
        QTest::newRow("thirty-six hours") << qint64(36 * 3600 + 10) << "01:12:00";
        QTest::newRow("mixed") << qint64(86400 + 13 * 3600 + 25 * 60 + 40) << "01:13:25";
        QTest::newRow("last minute") << qint64(59) << "00:00:00";
        QTest::newRow("more than 99 days") << qint64(120 * 86400 + 3600) << "120:01:00";
    }
    void countdownStartsAtTheWholeMinutesLeft() {
        QFETCH(qint64, ahead);
        CardFixture f;
        // clock() returns a reference, so assigning to it swaps the time source. This has to
        // happen before the countdown is built and reads the time.
        PackageDurationWidget::clock() = [] { return fixedNow; };
        PackageDurationWidget countdown(at(ahead), true, f.board.get());
        // The start value is not there right after construction. The widget shows zeros until the
        // event loop has run, and only then does the timer exist.
        QCOMPARE(countdown.shownTime(), QStringLiteral("00:00:00"));
        QTRY_VERIFY(countdown.timer1());
        QTEST(countdown.shownTime(), "shown");
        QCOMPARE(countdown.timer1()->interval(), 1000);
        QVERIFY(countdown.timer1()->isActive());
    }

    // Calls the tick by hand instead of waiting real seconds. The loops process no events, so the
    // timer adds no ticks of its own in between.
    void countdownTicksDownAndStopsAtZero() {
        CardFixture f;
        PackageDurationWidget::clock() = [] { return fixedNow; };
        PackageDurationWidget countdown(at(2 * 86400 + 30 * 60 + 10), true, f.board.get());
        QTRY_VERIFY(countdown.timer1());
        for (int i = 0; i < 61; ++i)
            countdown.addTime1();
        // The start drops the 10 seconds and leaves 30:00 minutes. After 61 ticks 28:59 remain,
        // shown as 28.
        QCOMPARE(countdown.shownTime(), QStringLiteral("02:00:28"));

        // 65 seconds are cut to one whole minute, so the count starts at 60 and reaches 0 after 60
        // ticks.
        PackageDurationWidget shortOne(at(65), true, f.board.get());
        QTRY_VERIFY(shortOne.timer1());
        QCOMPARE(shortOne.duration1(), std::chrono::seconds(60));
        for (int i = 0; i < 60; ++i)
            shortOne.addTime1();
        QCOMPARE(shortOne.duration1(), std::chrono::seconds(0));
        // Reaching zero does not yet end the timer. The tick after that finds nothing left to take
        // away and removes it, and the shown time stays at zero instead of going negative.
        QVERIFY(shortOne.timer1());
        shortOne.addTime1();
        QVERIFY(!shortOne.timer1());
        QCOMPARE(shortOne.shownTime(), QStringLiteral("00:00:00"));
    }

    void countdownWithoutAFutureEndStaysAtZero_data() {
        QTest::addColumn<QString>("expiredAt");
        QTest::newRow("absent") << QString();
        QTest::newRow("not a date") << "next week";
        // The ISO form has a T between date and time where at() writes a space. The date lies
        // three days ahead, so only the pattern can keep the countdown from starting.
        QTest::newRow("other pattern") << fixedNow.addDays(3).toString(Qt::ISODate);
        QTest::newRow("past") << at(-(3 * 86400 + 5 * 3600));
        // An end equal to the current moment counts as over: nothing is left to count, so no timer
        // is made.
        QTest::newRow("now") << at(0);
    }
    void countdownWithoutAFutureEndStaysAtZero() {
        QFETCH(QString, expiredAt);
        CardFixture f;
        PackageDurationWidget::clock() = [] { return fixedNow; };
        PackageDurationWidget countdown(expiredAt, false, f.board.get());
        // A countdown that was going to start would do so in these rounds, so the missing timer is
        // a real result and not just an early look.
        settle();
        QVERIFY(!countdown.timer1());
        QCOMPARE(countdown.shownTime(), QStringLiteral("00:00:00"));
    }

    void countdownTimerStopsWhenTheCardGoesAway() {
        CardFixture f;
        PackageDurationWidget::clock() = [] { return fixedNow; };
        models::home::Package p = CardFixture::package();
        p.expiredAt = at(3600);
        // Made on the heap so the test decides when the card goes away. Its parent is the board,
        // and deleting the card first also takes it off the board's list of children, so it is not
        // deleted twice.
        auto* card = new PackageWidget(p, {}, true, f.board.get());
        QTRY_VERIFY(card->countdown()->timer1());
        // QPointer turns null when its object is destroyed, so the last check shows that the timer
        // was deleted with the card and cannot fire into a widget that is gone.
        QPointer<QTimer> timer = card->countdown()->timer1();
        delete card;
        QVERIFY(!timer);
    }

private:
    // Adds a controller only when none is registered, so one that is already there keeps its state
    // and is not replaced.
    static void registerOrKeepSubscriptions() {
        if (!engine::registry().isRegistered<SubscriptionsController>())
            engine::registry().put(std::make_shared<SubscriptionsController>());
    }
};

QTEST_MAIN(CatalogueCards)
#include "tst_catalogue_cards.moc"
