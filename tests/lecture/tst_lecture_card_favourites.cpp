// The lecture card on the favourites page: its heart (a guest goes to the sign-in page, a student's
// tap toggles the favourite on the server, a favourite not for sale can still leave), its cart
// toggle in the compact form, and its tap, which opens the course page at the lecture.
#include "../course_page/course_page_fixture.h"

#include "constants/app_state.h"
#include "constants/route_names.h"
#include "models/favorite.h"
#include "pages/student/CourseDetails/course_details.h"
#include "widgets/course/lecture_card.h"
#include "widgets/kit_support.h"

#include <QAbstractButton>

using testing::courseData;
using testing::courseEnvelope;
using testing::CoursePageFixture;
using testing::CourseShape;
using testing::lectureData;
using testing::ScriptedReply;
using testing::StandIn;

namespace {

// The ids 1000, 100 and 7 are also the ones the tap test scripts on the server, so change them
// together. The lecture is not bought; its sale and cart flags are left to the test.
models::course_details::SubCourseLecture lecture(int forSale = 1, int inCart = 0) {
    models::course_details::SubCourseLecture l;
    l.id = 1000;
    l.courseId = 7;
    l.subCourseId = 100;
    l.name.en = QStringLiteral("Force vectors");
    l.name.ar = QStringLiteral("متجهات القوى");
    l.price = QStringLiteral("2.000");
    l.duration = QStringLiteral("00:45:00");
    l.notesCount = 2;
    l.forSale = forSale;
    l.isPurchased = 0;
    l.inCart = inCart;
    return l;
}

// What the favourites page hands its lecture cards.
LectureCardInputs favouriteInputs(const models::course_details::SubCourseLecture& l, int* redraws) {
    // The counter is held by pointer, so it must outlive the card. Tests read it to learn that the
    // card has asked the page to redraw, which also marks the end of a server exchange.
    LectureCardInputs inputs;
    inputs.lecture = l;
    inputs.fromFav = true;
    inputs.favouritesMode = true;
    inputs.compact = true;
    // The course and sub-course ids are optional in the model and plain numbers here; an absent
    // one becomes 0.
    inputs.courseId = l.courseId.value_or(0);
    inputs.subCourseId = l.subCourseId.value_or(0);
    inputs.onChanged = [redraws] { ++*redraws; };
    return inputs;
}

// The fixture with the sign-in route, and the favourites holding `l`.
struct Favourites : CoursePageFixture {
    explicit Favourites(const models::course_details::SubCourseLecture& l = lecture()) {
        std::vector<engine::RouteEntry> routes;
        routes.push_back({RouteName::login, [] { return new StandIn(RouteName::login); }, {}});
        engine::navigator().setRoutes(std::move(routes));
        models::favorite::Favorite held;
        held.lecture = {l};
        home->favoriteData = held;
        // The silent home reload after a favourite change.
        server.on(QStringLiteral("home"), ScriptedReply::json(200, courseEnvelope("null", false)));
    }
    // Reads the list anew at each call, so the answer reflects what a toggle has just changed.
    bool holds(qint64 id) const {
        for (const auto& l : home->favoriteData.value().lecture)
            if (l.id == id)
                return true;
        return false;
    }
};

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class TestLectureCardFavourites : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row. These globals outlive a fixture, so
    // without the reset a signed-in test would leave its token to the guest test.
    void init() {
        sessionToken = QString();
        lectureTabIndex = 0;
    }

    void theHeartStandsOnlyOnTheFavouritesPage_data() {
        QTest::addColumn<bool>("favouritesMode");
        QTest::addColumn<int>("forSale");
        QTest::addColumn<bool>("heart");
        QTest::newRow("favourites, for sale") << true << 1 << true;
        // A favourite that is no longer sold must still be able to leave the favourites.
        QTest::newRow("favourites, not for sale") << true << 0 << true;
        QTest::newRow("course page") << false << 1 << false;
    }
    void theHeartStandsOnlyOnTheFavouritesPage() {
        QFETCH(bool, favouritesMode);
        QFETCH(int, forSale);
        QFETCH(bool, heart);
        // The heart is not tapped here, so the plain fixture without the sign-in route is enough.
        CoursePageFixture f;
        int redraws = 0;
        // Only favouritesMode is changed afterwards; the course page row keeps the compact form
        // and the other inputs, so the missing heart is due to the mode alone.
        LectureCardInputs inputs = favouriteInputs(lecture(forSale), &redraws);
        inputs.favouritesMode = favouritesMode;
        LectureItem card(inputs, f.board.get());
        card.show();
        QCOMPARE(card.heart() != nullptr, heart);
        if (heart) {
            QVERIFY(card.showsFavourite());
            QCOMPARE(card.heart()->accessibleName(), QStringLiteral("Remove from favourites"));
        }
        // The position mark is absent in all three rows, including the one with favouritesMode
        // off.
        QVERIFY(!testing::part(&card, "lecturePosition"));
    }

    void aGuestsHeartOpensTheSignInAndSendsNothing() {
        Favourites f;
        int redraws = 0;
        LectureItem card(favouriteInputs(lecture(), &redraws), f.board.get());
        card.show();
        click(card.heart());
        // Navigation is awaited first. The checks after it then show that the tap sent nothing,
        // kept the heart as it was and asked for no redraw.
        QTRY_COMPARE(f.route(), RouteName::login);
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(card.showsFavourite());
        QCOMPARE(redraws, 0);
    }

    void aStudentsHeartTogglesTheFavouriteOnTheServer_data() {
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("stays");
        QTest::newRow("accepted: the lecture leaves the favourites") << true << false;
        QTest::newRow("refused: it stays") << false << true;
    }
    void aStudentsHeartTogglesTheFavouriteOnTheServer() {
        QFETCH(bool, success);
        QFETCH(bool, stays);
        Favourites f;
        // The student is signed in through the fixture and through the global token, which init()
        // has emptied.
        f.signIn(QStringLiteral("T-1"));
        sessionToken = QStringLiteral("T-1");
        f.server.on(QStringLiteral("favorites"), ScriptedReply::json(200, courseEnvelope("null", success)));
        int redraws = 0;
        LectureItem card(favouriteInputs(lecture(), &redraws), f.board.get());
        card.show();
        click(card.heart());
        // One redraw is expected after a refusal too, so this wait works for both rows and comes
        // before the results are read.
        QTRY_COMPARE(redraws, 1);
        const auto sent = f.server.requestsTo(QStringLiteral("favorites"));
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = CoursePageFixture::bodyOf(sent.first());
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("lecture"));
        // The id is sent as a string here. QJsonValue::toString() gives an empty string for a
        // number, so the check covers the type as well as the value.
        QCOMPARE(body.value(QStringLiteral("id")).toString(), QStringLiteral("1000"));
        QCOMPARE(f.holds(1000), stays);
        if (success) {
            QVERIFY(!card.showsFavourite());
            QCOMPARE(card.heart()->accessibleName(), QStringLiteral("Add to favourites"));
        }
        // Both rows expect a single home reload, even the refused one. It may start after the
        // redraw, so it is awaited.
        QTRY_VERIFY(f.server.requestsTo(QStringLiteral("home")).size() == 1);
        QVERIFY2(f.server.unexpected().isEmpty(), qPrintable(f.server.unexpected().join(u'\n')));
    }

    // `after` is the card's own cart flag and `toggle` is the picture that goes with it. A refused
    // removal leaves 1 and the filled cart. In the last row the card stays at 0 although the
    // server accepts, while the copy held by the favourites becomes 1.
    void theCartToggleFollowsTheServersAnswer_data() {
        QTest::addColumn<int>("inCart");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("toggle");
        QTest::newRow("removed") << 1 << true << "cart/remove" << 0 << "assets/images/cart.svg";
        QTest::newRow("removal refused: still in the cart")
            << 1 << false << "cart/remove" << 1 << "assets/images/cartfill.svg";
        QTest::newRow("added from the favourites")
            << 0 << true << "cart/add" << 0 << "assets/images/cart.svg";
    }
    void theCartToggleFollowsTheServersAnswer() {
        QFETCH(int, inCart);
        QFETCH(bool, success);
        QFETCH(QString, path);
        QFETCH(int, after);
        QFETCH(QString, toggle);
        // The fixture and the card get the same lecture, so both copies of the cart flag start out
        // equal and can be compared after the tap.
        const models::course_details::SubCourseLecture held = lecture(1, inCart);
        Favourites f(held);
        f.signIn(QStringLiteral("T-1"));
        sessionToken = QStringLiteral("T-1");
        ::fromFav = true;
        f.scriptCart(success);
        int redraws = 0;
        LectureItem card(favouriteInputs(held, &redraws), f.board.get());
        card.show();
        QVERIFY(card.cartToggle());
        click(card.cartToggle());
        // As with the heart, the redraw is counted for accepted and refused answers alike, so it
        // serves as the signal that the answer was handled.
        QTRY_COMPARE(redraws, 1);
        const auto sent = f.server.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = CoursePageFixture::bodyOf(sent.first());
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("ClassCourse"));
        // The cart takes the id as a number, unlike the favourites: toInt() would give 0 for a
        // string.
        QCOMPARE(body.value(QStringLiteral("id")).toInt(), 1000);
        QCOMPARE(card.inputs().lecture.inCart, std::optional<qint64>(after));
        QCOMPARE(card.cartToggle()->asset(), toggle);
        // The favourites' own copy follows an accepted change, from the favourites page.
        if (success)
            QCOMPARE(f.home->favoriteData.value().lecture.first().inCart,
                     std::optional<qint64>(inCart ? 0 : 1));
    }

    void aTapOpensTheCoursePageAtTheLecture() {
        Favourites f;
        CourseShape shape;
        f.server.on(QStringLiteral("course/7"), ScriptedReply::json(200, courseEnvelope(courseData(shape))));
        f.server.on(QStringLiteral("lecture/1000"),
                    ScriptedReply::json(200, courseEnvelope(lectureData(1000, 100, 7))));
        f.server.on(QStringLiteral("comments_by_lecture/1000"),
                    ScriptedReply::json(200, courseEnvelope("[]")));
        // The flags and the tab index start at the opposite of what the tap must leave, so the
        // checks below pass only if the tap really writes them.
        for (QProperty<bool>* flag : {&fromHome, &fromSubscription, &fromSearchPage})
            *flag = true;
        ::fromFav = false;
        lectureTabIndex = 2;
        int redraws = 0;
        LectureItem card(favouriteInputs(lecture(), &redraws), f.board.get());
        card.show();
        click(&card);
        QTRY_COMPARE(f.route(), RouteName::courseDetails);
        QVERIFY(::fromFav.value());
        QVERIFY(!fromHome.value() && !fromSubscription.value() && !fromSearchPage.value());
        QCOMPARE(lectureTabIndex, 0);
        // The route's argument is the course id, not the lecture's; the page is expected to find
        // and open the lecture itself.
        QCOMPARE(engine::navigator().arguments().toLongLong(), 7);
        auto* page = qobject_cast<CourseDetails*>(engine::navigator().currentPage());
        QVERIFY(page);
        // The lecture opens after the page has been reached, so this is awaited before the two
        // indexes are read. Both are 0 because the lecture is the first of the first sub-course.
        QTRY_VERIFY(page->lectureOpen.value());
        QCOMPARE(page->selectedSubCourseIndex.value(), 0);
        QCOMPARE(page->selectedLectureIndex.value(), 0);
        QCOMPARE(f.server.requestsTo(QStringLiteral("course/7")).size(), 1);
        // A request without a scripted reply would be listed here, and the joined list becomes the
        // failure message.
        QVERIFY2(f.server.unexpected().isEmpty(), qPrintable(f.server.unexpected().join(u'\n')));
    }
};

QTEST_MAIN(TestLectureCardFavourites)
#include "tst_lecture_card_favourites.moc"
