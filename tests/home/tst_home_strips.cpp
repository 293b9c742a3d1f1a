// The home's own strips: the subscription card's taps, the carousel and the coupon strip.
#include "home_fixture.h"

#include "Controller/course_controller.h"
#include "pages/student/home/ad_swiper.h"
#include "pages/student/home/home_subscription_widget.h"
#include "widgets/coupons/home_coupons_widget.h"
#include "widgets/kit_pages.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace testing;

// The test slots build a HomeFixture of their own, tap real widgets through QTest and then read
// the outcome from the navigator, the scripted server or a hook. Checks that depend on the event
// loop poll with the QTRY macros. The plain ones expect the state to be right as soon as the click
// returns.
class TestHomeStrips : public QObject {
    Q_OBJECT

private slots:
    // The rows pin how the two flags combine. With both at 1 the tap goes to billing, with only
    // the lock set it loads the locked courses, and blocked 2 does nothing. An empty `opened`
    // means that the details hook must not run.
    void aSubscriptionTapGoesWhereItsFlagsSay_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("blocked");
        QTest::addColumn<int>("locked");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("opened"); // "locked:ID", "course:C,S,K" or empty
        QTest::newRow("blocked and locked: debts") << "Course" << 1 << 1 << "/Billing"
                                                   << "";
        QTest::newRow("locked: its locked courses") << "Course" << 0 << 1 << "/"
                                                    << "locked:7";
        QTest::newRow("blocked 2: nothing") << "Course" << 2 << 0 << "/"
                                            << "";
        QTest::newRow("a course") << "Course" << 0 << 0 << "/"
                                  << "course:7,-1,-1";
        // The id 7 has to arrive as the third number here, with -1 for the two that are unknown.
        // In the course row above it arrives first.
        QTest::newRow("a lecture, no course id") << "ClassCourse" << 0 << 0 << "/"
                                                 << "course:-1,-1,7";
        QTest::newRow("another type: nothing") << "SubCourse" << 0 << 0 << "/"
                                               << "";
    }

    void aSubscriptionTapGoesWhereItsFlagsSay() {
        QFETCH(QString, type);
        QFETCH(int, blocked);
        QFETCH(int, locked);
        QFETCH(QString, route);
        QFETCH(QString, opened);
        HomeFixture f;
        // The pointer is kept so that the loading flag can be read after the tap. It starts at
        // false, so a tap that raises it shows at the end.
        auto course = engine::registry().put(std::make_shared<CourseController>());
        course->courseDetailsLoading = false;
        QString seen;
        // Scripted for every row, though only the locked row goes on to check this request.
        f.server.on(QStringLiteral("courses/locked_courses"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{\"courses\":[],"
                                             "\"amount_to_pay\":0,\"order_id\":1}}"));
        // Records the three ids in argument order, so an id passed in the wrong position changes
        // the text.
        kitPages().openCourseDetails = [&seen](qint64 c, qint64 s, qint64 k) {
            seen = QStringLiteral("course:%1,%2,%3").arg(c).arg(s).arg(k);
        };
        models::home::MySubscriptions subscription;
        subscription.modelType = type;
        subscription.modelId = 7;
        subscription.isBlocked = blocked;
        subscription.isLocked = locked;
        HomeSubscriptionWidget card(subscription);
        card.show();
        QTest::mouseClick(&card, Qt::LeftButton);
        QTRY_COMPARE(f.route(), route);
        if (route == u"/Billing")
            QCOMPARE(engine::navigator().arguments().toInt(), 1);
        // This road does not go through the hook, so the text is built from the request's
        // course_id. The id 7 gives "locked:7", and one final comparison serves all the rows.
        if (opened.startsWith(u"locked:")) {
            // The program's own load of the locked courses.
            QTRY_COMPARE(f.server.requestsTo(QStringLiteral("courses/locked_courses")).size(), 1);
            seen = QStringLiteral("locked:") + f.server.requestsTo(QStringLiteral("courses/locked_courses"))
                                                   .first()
                                                   .queryValue(QStringLiteral("course_id"));
        }
        QCOMPARE(seen, opened);
        // Raising the page's placeholder is the hook's own step (tst_course_page covers it).
        QVERIFY(!course->courseDetailsLoading.value());
        // Lets a running load end before the fixture is destroyed.
        QTRY_VERIFY(!engine::isBusy());
    }

    void theCarouselGoesRoundAndHoldsWhileDragged() {
        HomeFixture f;
        AdSwiper swiper({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
        swiper.resize(600, 230);
        swiper.show();
        // Three pictures give three dots, one for the current page and two for the others.
        QCOMPARE(swiper.dots()->findChildren<SelectPage*>().size(), 1);
        QCOMPARE(swiper.dots()->findChildren<UnSelectPage*>().size(), 2);
        QVERIFY(swiper.isAutoPlaying());
        // The third step starts on the last page, 2, and has to wrap round to 0.
        for (int expected : {1, 2, 0}) {
            swiper.advance();
            QCOMPARE(swiper.currentPage(), expected);
        }
        // A press without its release leaves the carousel held for the checks that follow.
        QTest::mousePress(&swiper, Qt::LeftButton, {}, QPoint(300, 100));
        QVERIFY(!swiper.isAutoPlaying());
        const int held = swiper.currentPage();
        // Called directly, not through a timer, so the hold has to be respected inside advance()
        // itself.
        swiper.advance(); // a tick while held moves nothing
        QCOMPARE(swiper.currentPage(), held);
        QTest::mouseRelease(&swiper, Qt::LeftButton, {}, QPoint(300, 100));
        QVERIFY(swiper.isAutoPlaying());
    }

    void aCouponCardOpensItsSheetThatCopiesTheCode() {
        HomeFixture f;
        models::home::HomeCoupons coupon;
        coupon.code = QStringLiteral("WELCOME10");
        coupon.amount = QStringLiteral("10");
        // With isFixed at 0 the amount is a percentage, so "10" reads as "10 %".
        coupon.isFixed = 0;
        // The same coupon twice must still give two cards, as equal entries are not merged.
        auto* strip = new HomeCouponsWidget({coupon, coupon});
        engine::navigator().setHome([strip] { return strip; });
        QCOMPARE(strip->cards().size(), 2);
        QCOMPARE(HomeCouponCard::valueText(coupon), QStringLiteral("10 %"));
        QTest::mouseClick(strip->cards().first(), Qt::LeftButton);
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        // findChild looks at descendants only, so a sheet that is itself the current page needs
        // the cast below.
        auto* sheet = engine::navigator().currentPage()->findChild<CouponBottomSheet*>();
        if (!sheet)
            sheet = qobject_cast<CouponBottomSheet*>(engine::navigator().currentPage());
        QVERIFY(sheet);
        QTest::mouseClick(sheet->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("WELCOME10"));
        // Closes the sheet so that the strip is in front again for the next tap.
        engine::navigator().back();
        QTest::mouseClick(strip->myCoupons(), Qt::LeftButton);
        QTRY_COMPARE(f.route(), QStringLiteral("/Coupon"));
    }
};

QTEST_MAIN(TestHomeStrips)
#include "tst_home_strips.moc"
