// The cart and heart taps of the course and package cards as the server sees them: the request each
// sends, the flag it changes and the hosting page's redraw, the refusal that changes nothing, and
// the guard against a second request while one runs.
#include "card_fixture.h"

#include "widgets/cards/card_parts.h"
#include "widgets/cards/course_widget.h"
#include "widgets/cards/package_widget.h"

#include <QLabel>

using testing::CardFixture;
using testing::part;
using testing::ScriptedReply;

namespace {

// Only the count varies. The package ids stay null and the course lists empty, so the reply names
// no package to add or remove.
QByteArray cartData(int count) {
    return "{\"cart_count\":" + QByteArray::number(count) +
           ",\"add_package_id\":null,\"remove_package_id\":null,\"add_package_courses_ids\":[],"
           "\"remove_package_courses_ids\":[]}";
}

// Gives cart/add and cart/remove the same reply, so the path a tap takes depends on the card's own
// state. A refusal is still HTTP 200: the envelope says no and its data is null. The delay holds
// back the two cart paths only, and a home request gets an unsuccessful envelope at once.
void scriptCart(CardFixture& f, bool success,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    const QByteArray reply = CardFixture::envelope(success, success ? cartData(2) : QByteArray("null"));
    f.server.on(QStringLiteral("cart/add"), ScriptedReply::json(200, reply).delayedBy(delay));
    f.server.on(QStringLiteral("cart/remove"), ScriptedReply::json(200, reply).delayedBy(delay));
    f.server.on(QStringLiteral("home"), ScriptedReply::json(200, CardFixture::envelope(false)));
}

// Reads the icon's file path from the "asset" property of the label inside the button, so a test
// can compare paths instead of pixels. The card must be showing that button, with a label in it.
QString cartAsset(QWidget* card, const char* button) {
    QLabel* icon = part(card, button)->findChild<QLabel*>();
    return icon->property("asset").toString();
}

} // namespace

// Each test builds its own CardFixture and awaits the tap's task directly instead of clicking, so
// the reply has been handled by the time the checks run. Slots ending in _data supply the rows
// that QFETCH reads in the slot of the same name.
class CardCartTaps : public QObject {
    Q_OBJECT

private slots:
    // The place number picks which one of the four place flags is true. The guest row repeats the
    // home place without a sign-in, so any difference between those two rows comes from the
    // sign-in alone.
    void courseCartTapAddsTheCourse_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("guest");
        QTest::newRow("home") << 0 << false;
        QTest::newRow("favourites") << 1 << false;
        QTest::newRow("teacher page") << 2 << false;
        QTest::newRow("see all") << 3 << false;
        QTest::newRow("guest") << 0 << true;
    }
    void courseCartTapAddsTheCourse() {
        QFETCH(int, place);
        QFETCH(bool, guest);
        CardFixture f;
        if (!guest)
            f.signInAs(QStringLiteral("T-1"));
        // Set in every row, so the sign-in state and not the selection decides whether
        // second_category_id is sent.
        unvData = models::SelectedSections{models::Name{}, 11};
        scriptCart(f, true);
        int redraws = 0;
        // The four comparisons leave exactly one flag true: place 2 gives {false, false, true,
        // false}, the teacher page.
        CourseWidget card(
            CardFixture::course(7), false, false, {place == 0, place == 1, place == 2, place == 3},
            [&redraws] { ++redraws; }, f.board.get());
        card.show();
        testing::await(card.cartTap());
        const auto requests = f.server.requestsTo(QStringLiteral("cart/add"));
        QCOMPARE(requests.size(), 1);
        const QJsonObject body = CardFixture::bodyOf(requests.first());
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("Course"));
        // The version travels as a JSON string and the id as a number. QJsonValue does not convert
        // between them: toString() on a number gives an empty string, and toInt() on a string
        // gives 0.
        QCOMPARE(body.value(QStringLiteral("version")).toString(), QStringLiteral("12"));
        QCOMPARE(body.value(QStringLiteral("id")).toInt(), 7);
        QCOMPARE(body.value(QStringLiteral("ignore_semester_diff")).toInt(), 0);
        QCOMPARE(body.contains(QStringLiteral("second_category_id")), guest);
        // Comparing with a filled optional also fails when the flag was never set, not just when
        // it is 0.
        QCOMPARE(card.data().inCart, std::optional<qint64>(1));
        QCOMPARE(cartAsset(&card, "courseCardCart"), QStringLiteral("assets/images/cartfill.svg"));
        QCOMPARE(redraws, 1);
        // Matters for the guest row: a guest may fill the cart without being sent to sign in,
        // unlike with the heart.
        QVERIFY(f.route() != QStringLiteral("/Login"));
    }

    void courseCartTapTakesTheCourseOut() {
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        scriptCart(f, true);
        models::home::Course c = CardFixture::course(7);
        // The same cartTap() serves both directions. A record that starts at 1 must go to
        // cart/remove and end at 0, not at an empty optional.
        c.inCart = 1;
        int redraws = 0;
        CourseWidget card(
            c, false, false, {.fromHome = true}, [&redraws] { ++redraws; }, f.board.get());
        card.show();
        testing::await(card.cartTap());
        const auto requests = f.server.requestsTo(QStringLiteral("cart/remove"));
        QCOMPARE(requests.size(), 1);
        const QJsonObject body = CardFixture::bodyOf(requests.first());
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("Course"));
        QCOMPARE(body.value(QStringLiteral("id")).toInt(), 7);
        QCOMPARE(card.data().inCart, std::optional<qint64>(0));
        QCOMPARE(cartAsset(&card, "courseCardCart"), QStringLiteral("assets/images/cartIcon.svg"));
        QCOMPARE(redraws, 1);
    }

    void refusedCartChangeLeavesTheCard_data() {
        QTest::addColumn<int>("inCart");
        QTest::newRow("add") << 0;
        QTest::newRow("remove") << 1;
    }
    // Runs the refusal in both directions: the flag keeps the value it started with, 0 or 1, and
    // the page is not redrawn.
    void refusedCartChangeLeavesTheCard() {
        QFETCH(int, inCart);
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        scriptCart(f, false);
        models::home::Course c = CardFixture::course(7);
        c.inCart = inCart;
        int redraws = 0;
        CourseWidget card(
            c, false, false, {.fromSeeAll = true}, [&redraws] { ++redraws; }, f.board.get());
        card.show();
        testing::await(card.cartTap());
        // At least one request must have gone out, or the unchanged flag would only show that the
        // tap did nothing.
        QCOMPARE(f.server.requests().size() >= 1, true);
        QCOMPARE(card.data().inCart, std::optional<qint64>(inCart));
        QCOMPARE(redraws, 0);
        // The running mark has to be dropped after a refusal too, otherwise the card would take no
        // further cart tap.
        QVERIFY(!card.isCartRunning());
    }

    void courseCartCannotSendTwiceWhileItRuns() {
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        // The 200 ms delay keeps the first request open long enough for the second tap to fall
        // inside it.
        scriptCart(f, true, std::chrono::milliseconds(200));
        int redraws = 0;
        CourseWidget card(
            CardFixture::course(7), false, false, {.fromHome = true}, [&redraws] { ++redraws; },
            f.board.get());
        card.show();
        // The first task is kept, not awaited. The running mark must already be up when cartTap()
        // returns, before any event is processed, because the next line checks it.
        auto first = card.cartTap();
        QVERIFY(card.isCartRunning());
        testing::await(card.cartTap());
        testing::await(std::move(first));
        QCOMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), 1);
        // The ignored tap must not redraw either, so the count stays at one for the two taps.
        QCOMPARE(redraws, 1);
    }

    void heartTapTogglesTheFavourite() {
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        f.server.on(QStringLiteral("favorites"), ScriptedReply::json(200, CardFixture::envelope(true)));
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, CardFixture::envelope(false)));
        // Home holds a course with the same id as the card's, as it does when the card is shown on
        // the home page.
        models::home::Home held;
        held.courses = {CardFixture::course(7)};
        f.home->homeData = held;
        int redraws = 0;
        CourseWidget card(
            CardFixture::course(7), false, false, {.fromHome = true}, [&redraws] { ++redraws; },
            f.board.get());
        card.show();
        testing::await(card.heartTap());
        const auto requests = f.server.requestsTo(QStringLiteral("favorites"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("POST"));
        const QJsonObject body = CardFixture::bodyOf(requests.first());
        // This request differs from the cart's: the type is lower case and the id is the string
        // "7", where the cart sends "Course" and the number 7.
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("course"));
        QCOMPARE(body.value(QStringLiteral("id")).toString(), QStringLiteral("7"));
        QCOMPARE(card.data().isFavorite, std::optional<qint64>(1));
        // The record and the drawn heart are checked separately, since a changed flag does not by
        // itself show that the view followed.
        QVERIFY(card.findChild<card_parts::HeartView*>()->isFavourite());
        QCOMPARE(redraws, 1);
    }

    void heartCannotSendTwiceWhileItRuns() {
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        f.server.on(
            QStringLiteral("favorites"),
            ScriptedReply::json(200, CardFixture::envelope(true)).delayedBy(std::chrono::milliseconds(200)));
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, CardFixture::envelope(false)));
        // The redraw callback is left empty here, so the tap must also run to its end without one.
        CourseWidget card(CardFixture::course(7), false, false, {.fromHome = true}, {}, f.board.get());
        card.show();
        auto first = card.heartTap();
        QVERIFY(card.isHeartRunning());
        testing::await(card.heartTap());
        testing::await(std::move(first));
        QCOMPARE(f.server.requestsTo(QStringLiteral("favorites")).size(), 1);
    }

    void packageTapPutsItInAndTakesItOut_data() {
        QTest::addColumn<int>("inCart");
        QTest::addColumn<QString>("path");
        QTest::newRow("add") << 0 << "cart/add";
        QTest::newRow("remove") << 1 << "cart/remove";
    }
    // On a package that is not bought, a tap on the card itself changes the cart. The add row goes
    // from 0 to 1 through cart/add, the remove row from 1 to 0 through cart/remove.
    void packageTapPutsItInAndTakesItOut() {
        QFETCH(int, inCart);
        QFETCH(QString, path);
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        scriptCart(f, true);
        models::home::Package p = CardFixture::package(3);
        p.inCart = inCart;
        int redraws = 0;
        PackageWidget card(
            p, [&redraws] { ++redraws; }, true, f.board.get());
        card.show();
        testing::await(card.cardTap());
        const auto requests = f.server.requestsTo(path);
        QCOMPARE(requests.size(), 1);
        const QJsonObject body = CardFixture::bodyOf(requests.first());
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("Package"));
        QCOMPARE(body.value(QStringLiteral("id")).toInt(), 3);
        QCOMPARE(card.package().inCart, std::optional<qint64>(inCart ? 0 : 1));
        QCOMPARE(cartAsset(&card, "packageCardCart"), inCart ? QStringLiteral("assets/images/cart_icon.svg")
                                                             : QStringLiteral("assets/images/cartfill.svg"));
        QCOMPARE(redraws, 1);
    }

    void packageCartCannotSendTwiceWhileItRuns() {
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        scriptCart(f, true, std::chrono::milliseconds(200));
        PackageWidget card(CardFixture::package(3), {}, false, f.board.get());
        card.show();
        auto first = card.cartTap();
        QVERIFY(card.isCartRunning());
        // The second tap comes through cardTap() while cartTap() is running, so both ways in must
        // share one guard. A guard in only one of them would let a second cart/add through.
        testing::await(card.cardTap());
        testing::await(std::move(first));
        QCOMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), 1);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(CardCartTaps)
#include "tst_card_cart_taps.moc"
