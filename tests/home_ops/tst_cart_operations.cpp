// HomeController's two cart operations against a scripted server: what they send, which copies of
// an item they mark, the server's package bundling, bad replies, add-ons, the other-university road
// and double clicks.
#include "engine/async/detach.h"
#include "home_ops_fixture.h"

#include "widgets/cart/addation_basket.h"
#include "widgets/cart/alert_to_add_cart_bottom_sheet.h"
#include "widgets/cart/continue_shopping.h"

#include <QAbstractButton>
#include <QCheckBox>

using testing::await;
using testing::HomeOpsFixture;
using testing::ScriptedReply;

namespace {

// Lets a data row name its options as text. For example, "lectureRow,isService" sets isService to
// true and subCourseId to 0, and leaves the other flags false. A name that matches nothing is
// ignored without a message, so a misspelt one tests the default options.
CartAddOptions place(const QString& names) {
    CartAddOptions o;
    // Skipping empty parts turns an empty text into an empty list, which leaves every option at
    // its default.
    const QStringList flags = names.split(u',', Qt::SkipEmptyParts);
    o.fromhome = flags.contains(QStringLiteral("fromhome"));
    o.fromFav = flags.contains(QStringLiteral("fromFav"));
    o.fromTeach = flags.contains(QStringLiteral("fromTeach"));
    o.fromdet = flags.contains(QStringLiteral("fromdet"));
    o.fromseeAll = flags.contains(QStringLiteral("fromseeAll"));
    o.isService = flags.contains(QStringLiteral("isService"));
    o.addaon = flags.contains(QStringLiteral("addaon"));
    // This name has no bool of its own but gives subCourseId a value. The seeded term has id 7,
    // not 0, and the lecture rows below still expect the lecture inside it to be marked.
    if (flags.contains(QStringLiteral("lectureRow")))
        o.subCourseId = 0;
    return o;
}

// The id decides how the add-on is sent. 41 goes out as "SubCourse" with id 41, while 0 means the
// course's attendance and goes out as "Attendance" with the course's id. Both parameters are
// optional so that a case can leave the id out.
models::course_details::AddOn addOn(std::optional<qint64> id, std::optional<qint64> courseId) {
    models::course_details::AddOn a;
    a.id = id;
    a.courseId = courseId;
    a.price = QStringLiteral("5.000");
    a.forSale = 1;
    a.isSelected = true;
    return a;
}

} // namespace

// Tests of HomeController's cart adds and removals. Most cases await the operation and check its
// result, the flags, the global cartCount and the recorded requests. Cases that start from a
// button in a basket or sheet have no task to await, so they poll instead. The add-ons chosen in a
// basket reach an add through globals, not through its arguments, so a case sets those globals
// before the call.
class CartOperations : public QObject {
    Q_OBJECT

private slots:
    // The codes 4 and 7 have no text of their own and share the lecture's "ClassCourse". The last
    // row repeats the course without signing in, to bring out the one extra member a guest sends.
    void addSendsTheTypeTextAndTheCallersUniversity_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("text");
        QTest::newRow("package") << 0 << false << "Package";
        QTest::newRow("course") << 1 << false << "Course";
        QTest::newRow("sub-course") << 2 << false << "SubCourse";
        QTest::newRow("lecture") << 3 << false << "ClassCourse";
        QTest::newRow("code 4") << 4 << false << "ClassCourse";
        QTest::newRow("attendance") << 5 << false << "Attendance";
        QTest::newRow("sub attendance") << 6 << false << "SubAttendance";
        QTest::newRow("code 7") << 7 << false << "ClassCourse";
        QTest::newRow("guest course") << 1 << true << "Course";
    }
    void addSendsTheTypeTextAndTheCallersUniversity() {
        QFETCH(int, code);
        QFETCH(bool, guest);
        QFETCH(QString, text);
        HomeOpsFixture f;
        if (!guest)
            f.signInAsStudent();
        f.server.on(QStringLiteral("cart/add"), HomeOpsFixture::cartReply(1));
        f.server.on(QStringLiteral("cart/remove"), HomeOpsFixture::cartReply(0));
        // The mapping is checked on its own first, so a wrong text can be told apart from a wrong
        // request body.
        QCOMPARE(HomeController::cartTypeText(code), text);
        QVERIFY(await(f.home->addToCartNew(HomeOpsFixture::id, code)));
        // The removal uses the same id and code as the add, so both bodies can be compared with
        // one expected text.
        QVERIFY(await(f.home->removeFromCart(HomeOpsFixture::id, code)));
        // value(0) gives an empty record when no request was sent, so the comparisons below fail
        // instead of reading past the end.
        const QJsonObject add = f.bodyOf(f.server.requestsTo(QStringLiteral("cart/add")).value(0));
        // The count catches a member too many. The four are type, version, id and
        // ignore_semester_diff, and a guest adds second_category_id.
        QCOMPARE(add.keys().size(), guest ? 5 : 4);
        QCOMPARE(add.value("type").toString(), text);
        QCOMPARE(add.value("version").toString(), QStringLiteral("12"));
        QCOMPARE(add.value("id").toInteger(), HomeOpsFixture::id);
        QCOMPARE(add.value("ignore_semester_diff").toInteger(), 0);
        QCOMPARE(add.contains("second_category_id"), guest);
        if (guest)
            QCOMPARE(add.value("second_category_id").toInteger(), 11);
        const QJsonObject remove = f.bodyOf(f.server.requestsTo(QStringLiteral("cart/remove")).value(0));
        // The whole object is compared, so a removal has to send these two members and nothing
        // else, for a guest too.
        QCOMPARE(remove, QJsonObject({{"type", text}, {"id", HomeOpsFixture::id}}));
        // The add's reply said 1 and the removal's said 0, so the later reply has to win.
        QCOMPARE(cartCount.value(), 0);
        QVERIFY(!engine::isBusy());
    }

    // Every copy holds the id 7, whatever its kind: only the copies of the added kind may change.
    void addMarksTheCopiesOfThatItemOnly_data() {
        // Each row lists exactly the copies that may change, in the order of flags(). An adding
        // place marks its own copy, and a course add marks the home's course as well in each of
        // these rows. Copies on pages the add did not come from keep 0.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("course card on the home") << 1 << "fromhome"
                                                 << "" << QStringList{"home"};
        QTest::newRow("course card on the favourites") << 1 << "fromFav"
                                                       << "" << QStringList{"home", "favCourse"};
        QTest::newRow("course card on the teacher page") << 1 << "fromTeach"
                                                         << "" << QStringList{"home", "teacher"};
        QTest::newRow("course card on a see-all list") << 1 << "fromseeAll"
                                                       << "" << QStringList{"home", "list"};
        QTest::newRow("course page bar") << 1 << "fromdet"
                                         << "" << QStringList{"home", "page"};
        // Attendance of a course marks the home's course although no place is given.
        QTest::newRow("course attendance") << 5 << ""
                                           << "" << QStringList{"home"};
        // The record passed along widens the marking. With `sub` the course page's two term copies
        // change, and with `subDet` in the next row the term page's copy changes too.
        QTest::newRow("term card of the course page") << 2 << ""
                                                      << "sub" << QStringList{"pageSub", "pageService"};
        QTest::newRow("term page bar") << 2 << ""
                                       << "subDet" << QStringList{"pageSub", "pageService", "subPage"};
        QTest::newRow("term on the favourites") << 2 << "fromFav"
                                                << "" << QStringList{"favSub"};
        QTest::newRow("lecture row") << 3 << "lectureRow"
                                     << "" << QStringList{"pageLecture", "lecturePage"};
        // With isService the lecture is looked for under the services, so its twin under the
        // sub-courses keeps 0.
        QTest::newRow("service lecture row") << 3 << "lectureRow,isService"
                                             << "" << QStringList{"pageServiceLecture", "lecturePage"};
        QTest::newRow("lecture on the favourites") << 3 << "fromFav"
                                                   << "" << QStringList{"favLecture"};
        // Code 4 is sent with the lecture's text but marks nothing, even with the options of a
        // lecture row. Sending and marking treat the code separately.
        QTest::newRow("code 4") << 4 << "lectureRow"
                                << "" << QStringList{};
        // Attendance has a flag of its own beside inCart, so the term itself must not look as if
        // it had been added.
        QTest::newRow("term attendance") << 6 << ""
                                         << "" << QStringList{"pageAttendance", "subPageAttendance"};
        // The seeded package has this very id and still keeps 0, because package flags follow the
        // ids named in the reply.
        QTest::newRow("package") << 0 << ""
                                 << "" << QStringList{};
    }
    void addMarksTheCopiesOfThatItemOnly() {
        QFETCH(int, code);
        QFETCH(QString, options);
        QFETCH(QString, record);
        QFETCH(QStringList, changed);
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(0);
        f.server.on(QStringLiteral("cart/add"), HomeOpsFixture::cartReply(4));
        CartAddOptions o = place(options);
        // The record is a copy of the seeded term, so it carries the shared id 7 and a cleared
        // flag, as the page's own card would.
        if (record == QLatin1String("sub"))
            o.sub = f.course->courseDetails.value().subCourses.first();
        if (record == QLatin1String("subDet"))
            o.subDet = f.course->subCourseDetails.value().subCourse;
        QVERIFY(await(f.home->addToCartNew(HomeOpsFixture::id, code, o)));
        QCOMPARE(f.changedFrom(0), changed);
        // One item was added, yet the count is 4, so it has to be taken from the reply and not
        // raised by one.
        QCOMPARE(cartCount.value(), 4);
        // The fixture emptied the add-on globals, so no second add may follow.
        QCOMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), 1);
    }

    // Removal is told nothing about a place, so it clears more widely than an add marks. The
    // favourites, the teacher page and the lists change whichever page the removal came from.
    void removeClearsTheCopiesOfThatItemOnly_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("pageFromFavourites");
        QTest::addColumn<QStringList>("changed");
        // The pageService copy belongs to a term with the same id 7, and a course removal clears
        // it as well, while pageSub keeps its 1.
        QTest::newRow("course") << 1 << false
                                << QStringList{"home", "favCourse", "teacher", "list", "page", "pageService"};
        QTest::newRow("term") << 2 << false << QStringList{"favSub", "pageSub", "pageService", "subPage"};
        QTest::newRow("lecture") << 3 << false << QStringList{"favLecture", "pageLecture", "lecturePage"};
        // With the global fromFav set, the copies on the course and lecture pages keep their 1 and
        // only the favourites' lecture is cleared.
        QTest::newRow("lecture, course page from the favourites") << 3 << true << QStringList{"favLecture"};
        QTest::newRow("term attendance") << 6 << false << QStringList{"pageAttendance", "subPageAttendance"};
        // An add with code 5 marks the home's course, but a removal with code 5 clears nothing
        // there.
        QTest::newRow("course attendance") << 5 << false << QStringList{};
        QTest::newRow("package") << 0 << false << QStringList{};
    }
    void removeClearsTheCopiesOfThatItemOnly() {
        QFETCH(int, code);
        QFETCH(bool, pageFromFavourites);
        QFETCH(QStringList, changed);
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(1);
        // The operation reads this from a global and not from its arguments. The fixture's
        // constructor set it to false.
        fromFav = pageFromFavourites;
        f.server.on(QStringLiteral("cart/remove"), HomeOpsFixture::cartReply(2));
        QVERIFY(await(f.home->removeFromCart(HomeOpsFixture::id, code, {false, 0})));
        QCOMPARE(f.changedFrom(1), changed);
        QCOMPARE(cartCount.value(), 2);
        // Removing starts no reload and opens nothing.
        QCOMPARE(f.paths(), QStringList{"cart/remove"});
        QVERIFY(!engine::navigator().isOverlayOpen());
    }

    // The rows vary the reply, not the call. The package ids and course ids it names decide which
    // copies move.
    void packageBundlingFollowsTheReply_data() {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("changed");
        // Package 7 turns on in both package lists, and course 7 turns on in the home only. The
        // favourites, teacher and page copies of that course keep 0.
        QTest::newRow("package completed")
            << false << true << QByteArray(",\"add_package_id\":7,\"add_package_courses_ids\":[7]")
            << QStringList{"home", "homePackage", "listPackage"};
        QTest::newRow("package broken on removal")
            << true << true << QByteArray(",\"remove_package_id\":7,\"remove_package_courses_ids\":[7]")
            << QStringList{"home", "homePackage", "listPackage"};
        // The reply reports no success and names no courses. The package's two flags are still
        // cleared, while the course keeps 1.
        QTest::newRow("refused removal still bundles")
            << true << false << QByteArray(",\"remove_package_id\":7")
            << QStringList{"homePackage", "listPackage"};
        // Neither 70 nor 8 is a seeded id, so a change here would mean that the ids in the reply
        // were not compared.
        QTest::newRow("other ids") << false << true
                                   << QByteArray(",\"add_package_id\":70,\"add_package_courses_ids\":[8]")
                                   << QStringList{};
    }
    void packageBundlingFollowsTheReply() {
        QFETCH(bool, remove);
        QFETCH(bool, success);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, changed);
        HomeOpsFixture f;
        f.signInAsStudent();
        // An add has to turn flags on and a removal has to turn them off, so each starts from the
        // opposite value; otherwise a change would not be visible.
        const int start = remove ? 1 : 0;
        f.seedCopies(start);
        // A package: no flag of its own changes but those the reply names.
        f.server.on(remove ? QStringLiteral("cart/remove") : QStringLiteral("cart/add"),
                    HomeOpsFixture::cartReply(9, data, success));
        // No seeded copy has the id 70, so whatever changes can only come from the ids in the
        // reply.
        const bool result =
            remove ? await(f.home->removeFromCart(70, 0)) : await(f.home->addToCartNew(70, 0));
        QCOMPARE(result, success);
        QCOMPARE(f.changedFrom(start), changed);
        // The count is taken over even in the row with the refused removal. A refused add differs
        // here, as its count is ignored.
        QCOMPARE(cartCount.value(), 9);
    }

    // Each row breaks one thing the operation depends on. All of them must be noticed before the
    // first flag or count is written, so that nothing is left half applied.
    void badReplyChangesNothing_data() {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("addOnWithoutId");
        const bool none = false;
        QTest::newRow("add without cart_count")
            << false << QByteArray("{\"add_package_courses_ids\":[],\"remove_package_courses_ids\":[]}")
            << none;
        // The number arrives as text, and "2" is not accepted in place of 2.
        QTest::newRow("add with a text count")
            << false
            << QByteArray(
                   "{\"cart_count\":\"2\",\"add_package_courses_ids\":[],\"remove_package_courses_ids\":[]}")
            << none;
        QTest::newRow("add without the added courses")
            << false << QByteArray("{\"cart_count\":2,\"remove_package_courses_ids\":[]}") << none;
        QTest::newRow("add without the removed courses")
            << false << QByteArray("{\"cart_count\":2,\"add_package_courses_ids\":[]}") << none;
        // The reply itself is complete in this row. What fails is the second entry of the chosen
        // add-ons.
        QTest::newRow("add-on without an id")
            << false
            << QByteArray(
                   "{\"cart_count\":2,\"add_package_courses_ids\":[],\"remove_package_courses_ids\":[]}")
            << true;
        // The reply names course 7 as removed. Clearing flags before looking at the count would
        // therefore show on the home's copy.
        QTest::newRow("remove without cart_count")
            << true << QByteArray("{\"add_package_courses_ids\":[],\"remove_package_courses_ids\":[7]}")
            << none;
    }
    void badReplyChangesNothing() {
        QFETCH(bool, remove);
        QFETCH(QByteArray, data);
        QFETCH(bool, addOnWithoutId);
        HomeOpsFixture f;
        f.signInAsStudent();
        const int start = remove ? 1 : 0;
        f.seedCopies(start);
        // 5 is neither the 2 of the replies nor the usual starting 0, so an unwanted write or
        // reset shows.
        cartCount = 5;
        // The first add-on is valid. As only one request is expected in the end, it must not be
        // sent either when a later entry has no id.
        if (addOnWithoutId)
            addonsListAddToCart = {addOn(41, HomeOpsFixture::id), addOn(std::nullopt, HomeOpsFixture::id)};
        f.server.on(remove ? QStringLiteral("cart/remove") : QStringLiteral("cart/add"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":" + data + "}"));
        // Names several places at once, so that marking too early would show on as many copies as
        // possible.
        CartAddOptions o = place(QStringLiteral("fromFav,fromTeach,fromdet,fromseeAll"));
        QVERIFY(!(remove ? await(f.home->removeFromCart(HomeOpsFixture::id, 1))
                         : await(f.home->addToCartNew(HomeOpsFixture::id, 1, o))));
        // Gives the caller a general text, unlike a lost connection, which has a message of its
        // own.
        QCOMPARE(f.home->changeFailure.value(), QStringLiteral("Something went wrong"));
        QCOMPARE(f.changedFrom(start), QStringList{});
        QCOMPARE(cartCount.value(), 5);
        QVERIFY(!engine::isBusy());
        QVERIFY(!engine::navigator().isOverlayOpen());
        // The one request is the add or removal itself: no add-on follows it and no reload is
        // started.
        QCOMPARE(f.server.requests().size(), 1);
    }

    void refusedAddChangesNothing() {
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(0);
        // The reply offers a count of 3, and the check below expects cartCount to stay 0, so a
        // refused add must not take the count over.
        f.server.on(QStringLiteral("cart/add"), HomeOpsFixture::cartReply(3, {}, false));
        // Left over from an earlier failure, this text has to be cleared by the new add, or the
        // caller would report the wrong reason.
        f.home->changeFailure = QStringLiteral("stale");
        QVERIFY(!await(f.home->addToCartNew(HomeOpsFixture::id, 1, place(QStringLiteral("fromFav")))));
        // The server answered: nothing failed.
        QCOMPARE(f.home->changeFailure.value(), QString());
        QCOMPARE(f.changedFrom(0), QStringList{});
        QCOMPARE(cartCount.value(), 0);
        QVERIFY(!engine::navigator().isOverlayOpen());
        QVERIFY(!engine::isBusy());
    }

    void addOnsFollowTheCourseInOrderUnderOneOverlay() {
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(0);
        // Answered in order: the course gets 1, the add-on 41 gets 2 and the attendance gets 3, so
        // the final count also tells that the last reply was used.
        f.server.on(QStringLiteral("cart/add"),
                    QList<ScriptedReply>{HomeOpsFixture::cartReply(1), HomeOpsFixture::cartReply(2),
                                         HomeOpsFixture::cartReply(3)});
        QList<bool> busyAtEachRequest;
        // Notes the busy state at the moment each request arrives. Three times true means the busy
        // overlay covers the add-ons too and does not end after the course.
        QObject::connect(
            &f.server, &testing::ScriptedServer::requestReceived, &f.server,
            [&](const testing::RecordedRequest&) { busyAtEachRequest.append(engine::isBusy()); });
        // The basket is open over the home: the add closes it and opens one added-to-cart dialog.
        models::home::Course card = f.home->homeData.value().courses.first();
        card.addOns = {addOn(41, HomeOpsFixture::id), addOn(0, HomeOpsFixture::id)};
        // Detached because the test has to go on working with the basket while the dialog is open.
        engine::detach(this, engine::navigator().showDialog(
                                 [card] { return new AddationBasket(card, BasketPlace{true}, false, {}); }));
        auto* basket = f.top<AddationBasket>();
        QVERIFY(basket);
        QVERIFY(addOnBasketOpen);
        QCOMPARE(basket->tickBoxes().size(), 2);
        // Unticking and ticking again makes 41 the last box touched. It must still be sent before
        // the attendance, so the order is that of the add-on list and not that of the clicks.
        basket->tickBoxes().first()->setChecked(false);
        basket->tickBoxes().first()->setChecked(true);
        basket->confirmButton()->click();
        QTRY_VERIFY(f.top<ContinueShopping>() != nullptr);
        QTRY_VERIFY(!engine::isBusy());
        const auto adds = f.server.requestsTo(QStringLiteral("cart/add"));
        QCOMPARE(adds.size(), 3);
        QCOMPARE(f.bodyOf(adds[0]).value("type").toString(), QStringLiteral("Course"));
        QCOMPARE(f.bodyOf(adds[1]).value("type").toString(), QStringLiteral("SubCourse"));
        QCOMPARE(f.bodyOf(adds[1]).value("id").toInteger(), 41);
        QCOMPARE(f.bodyOf(adds[2]).value("type").toString(), QStringLiteral("Attendance"));
        // The attendance add-on had the id 0, but the course's id is what goes to the server.
        QCOMPARE(f.bodyOf(adds[2]).value("id").toInteger(), HomeOpsFixture::id);
        QCOMPARE(busyAtEachRequest, (QList<bool>{true, true, true}));
        QCOMPARE(cartCount.value(), 3);
        QVERIFY(!addOnBasketOpen);
        // The confirm closed the basket and opened the dialog, so the two globals have to end up
        // with opposite values.
        QVERIFY(continueShoppingOpen);
        // The basket is gone: the dialog is the one overlay over the home.
        QCOMPARE(engine::navigator().depth(), 2);
    }

    void failedAddOnIsSaidToTheCaller() {
        HomeOpsFixture f;
        f.signInAsStudent();
        // The last reply is there for an attendance add that must not happen. Were it sent, it
        // would succeed and move the count to 3.
        f.seedCopies(0);
        // The connection of the first add-on closes twice (the client resends once): no reply.
        f.server.on(QStringLiteral("cart/add"),
                    QList<ScriptedReply>{HomeOpsFixture::cartReply(1), ScriptedReply::dropped(),
                                         ScriptedReply::dropped(), HomeOpsFixture::cartReply(3)});
        addonsListAddToCart = {addOn(41, HomeOpsFixture::id), addOn(0, HomeOpsFixture::id)};
        // The result is false although the course went in, so a false result does not mean that
        // the cart is unchanged.
        QVERIFY(!await(f.home->addToCartNew(HomeOpsFixture::id, 1)));
        QCOMPARE(f.home->changeFailure.value(), noInternetMessage);
        // The course itself is in the cart; the add-on after the failed one was not sent.
        QCOMPARE(f.changedFrom(0), QStringList{"home"});
        // This is the count from the course's own reply, which is kept when a later add-on fails.
        QCOMPARE(cartCount.value(), 1);
        QStringList types;
        for (const auto& r : f.server.requestsTo(QStringLiteral("cart/add")))
            types.append(f.bodyOf(r).value("type").toString());
        // Looks at the kinds of request instead of their number, because a resent add-on can
        // appear more than once. The failed add-on has to be the last kind seen.
        QVERIFY2(!types.contains(QStringLiteral("Attendance")), qPrintable(types.join(u',')));
        QCOMPARE(types.last(), QStringLiteral("SubCourse"));
        QVERIFY(!engine::isBusy());
        QVERIFY(!continueShoppingOpen);
    }

    // The baskets' choice belongs to the one add it was made for, whatever its outcome.
    void theBasketsChoiceIsUsedUpByItsAdd_data() {
        // The two rows end the first add in different ways, with a readable refusal and with a
        // reply that is not JSON.
        QTest::addColumn<QByteArray>("first");
        QTest::newRow("refused") << QByteArray("{\"success\":false,\"message\":\"no\",\"data\":null}");
        QTest::newRow("unreadable") << QByteArray("<html>");
    }
    void theBasketsChoiceIsUsedUpByItsAdd() {
        QFETCH(QByteArray, first);
        HomeOpsFixture f;
        f.signInAsStudent();
        f.server.on(QStringLiteral("cart/add"),
                    QList<ScriptedReply>{ScriptedReply::json(200, first), HomeOpsFixture::cartReply(1)});
        // Both globals a basket can fill are set, so each has to be emptied by the add, even
        // though a course add has no use for the term's attendance.
        addonsListAddToCart = {addOn(41, HomeOpsFixture::id)};
        addonsSubCourseToAddCart = true;
        // Either way of failing is accepted here, a false result or an exception. What matters is
        // the state of the globals afterwards.
        try {
            QVERIFY(!await(f.home->addToCartNew(HomeOpsFixture::id, 1)));
        } catch (const std::exception&) {
            // The unreadable reply reaches the caller.
        }
        QVERIFY(addonsListAddToCart.value().isEmpty());
        QVERIFY(!addonsSubCourseToAddCart.value());
        // Another item added later carries nothing of it.
        QVERIFY(await(f.home->addToCartNew(8, 1)));
        // One request for each add. Had the choice survived, the add of item 8 would have been
        // followed by a third request for add-on 41.
        QCOMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), 2);
    }

    // The repeat after the conflict sheet carries the choice of the add it repeats.
    void theConflictRepeatCarriesTheChosenAddOns() {
        HomeOpsFixture f;
        f.signInAsStudent();
        // The 407 goes to the first add, the next reply to its repeat and the last one to the
        // add-on.
        f.server.on(QStringLiteral("cart/add"),
                    QList<ScriptedReply>{ScriptedReply::json(407, "{}"), HomeOpsFixture::cartReply(1),
                                         HomeOpsFixture::cartReply(2)});
        // The repeat also reloads the course, and a refusal keeps that reload from mattering to
        // this case.
        f.server.on(QStringLiteral("course/7"),
                    ScriptedReply::json(200, "{\"success\":false,\"message\":\"later\",\"data\":null}"));
        addonsListAddToCart = {addOn(41, HomeOpsFixture::id)};
        // The first add ends with false as soon as the sheet is up; it does not wait for the
        // answer.
        QVERIFY(!await(f.home->addToCartNew(HomeOpsFixture::id, 1)));
        // The global is already empty while the sheet is open. The repeat therefore needs its own
        // copy of the choice and cannot read it here again.
        QVERIFY(addonsListAddToCart.value().isEmpty());
        auto* sheet = f.top<AlertToAddCartBottomSheet>();
        QVERIFY(sheet);
        sheet->clearButton()->click();
        // The three are the add that met the conflict, its repeat and the add-on, which makes
        // index 2 the one to look at below.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), 3);
        const auto adds = f.server.requestsTo(QStringLiteral("cart/add"));
        QCOMPARE(f.bodyOf(adds[2]).value("type").toString(), QStringLiteral("SubCourse"));
        QCOMPARE(f.bodyOf(adds[2]).value("id").toInteger(), 41);
        QTRY_VERIFY(!engine::isBusy());
    }

    // A course whose add-on the server refused is in the cart, but the dialog does not say all went in.
    void aRefusedAddOnOpensNoAddedDialog() {
        HomeOpsFixture f;
        f.signInAsStudent();
        // The second reply is an answer that says no, not a lost connection.
        f.server.on(
            QStringLiteral("cart/add"),
            QList<ScriptedReply>{HomeOpsFixture::cartReply(1), HomeOpsFixture::cartReply(1, {}, false)});
        addonsListAddToCart = {addOn(41, HomeOpsFixture::id)};
        // The result stays true because the course itself was taken. This differs from an add-on
        // whose request fails, which makes the whole add return false.
        QVERIFY(await(f.home->addToCartNew(HomeOpsFixture::id, 1)));
        QCOMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), 2);
        QVERIFY(f.top<ContinueShopping>() == nullptr);
        QVERIFY(!continueShoppingOpen);
    }

    void termAttendanceGoesAfterTheTerm() {
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(0);
        f.server.on(QStringLiteral("cart/add"),
                    QList<ScriptedReply>{HomeOpsFixture::cartReply(1), HomeOpsFixture::cartReply(2)});
        // Stands for the attendance ticked in a term's basket. It makes the term's add send a
        // second request.
        addonsSubCourseToAddCart = true;
        CartAddOptions o;
        o.subDet = f.course->subCourseDetails.value().subCourse;
        QVERIFY(await(f.home->addToCartNew(HomeOpsFixture::id, 2, o)));
        const auto adds = f.server.requestsTo(QStringLiteral("cart/add"));
        QCOMPARE(adds.size(), 2);
        // The term's attendance goes out as "SubAttendance", unlike the course's, which is
        // "Attendance".
        QCOMPARE(f.bodyOf(adds[1]).value("type").toString(), QStringLiteral("SubAttendance"));
        QVERIFY(!addonsSubCourseToAddCart);
        // Both kinds of flag are set here: inCart on the copies of the term and inCartAttendance
        // on the two pages. The favourites' term is marked as well, which the plain add from the
        // term page does not do.
        QCOMPARE(f.changedFrom(0), (QStringList{"favSub", "pageSub", "pageService", "pageAttendance",
                                                "subPage", "subPageAttendance"}));
        QCOMPARE(cartCount.value(), 2);
    }

    void addedToCartDialogOpensOnce_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("addaon");
        QTest::addColumn<bool>("alreadyOpen");
        QTest::addColumn<bool>("opens");
        QTest::newRow("course") << 1 << false << false << true;
        // With `addaon` set, the codes 2 and 5 leave the dialog closed, while code 6 two rows
        // below still opens it.
        QTest::newRow("add-on term") << 2 << true << false << false;
        QTest::newRow("add-on attendance") << 5 << true << false << false;
        QTest::newRow("add-on term attendance") << 6 << true << false << true;
        // A dialog that is already up must not get a second one on top of it.
        QTest::newRow("dialog already open") << 1 << false << true << false;
    }
    void addedToCartDialogOpensOnce() {
        QFETCH(int, code);
        QFETCH(bool, addaon);
        QFETCH(bool, alreadyOpen);
        QFETCH(bool, opens);
        HomeOpsFixture f;
        f.signInAsStudent();
        f.server.on(QStringLiteral("cart/add"), HomeOpsFixture::cartReply(1));
        if (alreadyOpen)
            engine::detach(this, engine::navigator().showDialog([] { return new ContinueShopping; }, false));
        // Read after the optional dialog is up, so the difference below counts only what the add
        // itself opens.
        const int depth = engine::navigator().depth();
        CartAddOptions o;
        o.addaon = addaon;
        QVERIFY(await(f.home->addToCartNew(HomeOpsFixture::id, code, o)));
        QCOMPARE(engine::navigator().depth(), depth + (opens ? 1 : 0));
        QCOMPARE(f.top<ContinueShopping>() != nullptr, opens || alreadyOpen);
    }

    void continueShoppingLeadsToTheCart() {
        HomeOpsFixture f;
        engine::detach(this, engine::navigator().showDialog([] { return new ContinueShopping; }, false));
        auto* dialog = f.top<ContinueShopping>();
        QVERIFY(dialog);
        // The global follows the dialog: it is set while the dialog is up and has to be cleared
        // when it closes. Later adds look at it to avoid a second dialog.
        QVERIFY(continueShoppingOpen);
        QCOMPARE(dialog->cartButton()->accessibleName(), QStringLiteral("Go To Cart"));
        dialog->cartButton()->click();
        // Checked without polling, so the click has to close the dialog and change the route
        // before it returns.
        QVERIFY(!continueShoppingOpen);
        QCOMPARE(f.route(), QStringLiteral("/Cart"));
        QVERIFY(engine::registry().isRegistered<CourseController>());
        QVERIFY(!engine::navigator().isOverlayOpen());
    }

    // `changed` holds the copies marked after the repeat, and `reloads` the paths asked for
    // besides the adds. A cancelled sheet leaves both empty.
    void otherUniversityAsksThenRetries_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QStringList>("reloads");
        // After a cleared conflict the favourites' and the teacher's copies are marked too,
        // whereas a plain add from the home marks only the home's.
        QTest::newRow("course from the home, cleared")
            << 1 << "fromhome" << true << QStringList{"home", "favCourse", "teacher"}
            << QStringList{"home", "course/7"};
        QTest::newRow("course from the favourites, cleared")
            << 1 << "fromFav" << true << QStringList{"home", "favCourse", "teacher"}
            << QStringList{"home", "favorites", "course/7"};
        // The lecture road reloads the home alone, with no request for the course.
        QTest::newRow("service lecture, cleared")
            << 3 << "lectureRow,isService" << true << QStringList{"pageServiceLecture", "lecturePage"}
            << QStringList{"home"};
        QTest::newRow("course, cancelled") << 1 << "fromhome" << false << QStringList{} << QStringList{};
    }
    void otherUniversityAsksThenRetries() {
        QFETCH(int, code);
        QFETCH(QString, options);
        QFETCH(bool, clear);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, reloads);
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(0);
        // The status 407 is what opens the sheet. The second reply is used only when the user
        // clears the cart, so it stays unread in the cancelled row.
        f.server.on(
            QStringLiteral("cart/add"),
            QList<ScriptedReply>{ScriptedReply::json(407, "{\"success\":false,\"message\":\"other\"}"),
                                 HomeOpsFixture::cartReply(1)});
        // The reloads are refused, so that the flags seen are the operation's own.
        for (const char* path : {"home", "favorites", "course/7"})
            f.server.on(QString::fromLatin1(path),
                        ScriptedReply::json(200, "{\"success\":false,\"message\":\"later\",\"data\":null}"));
        // The conflict ends this add with false, and nothing is marked until the repeat has been
        // answered.
        QVERIFY(!await(f.home->addToCartNew(HomeOpsFixture::id, code, place(options))));
        QCOMPARE(f.changedFrom(0), QStringList{});
        auto* sheet = f.top<AlertToAddCartBottomSheet>();
        QVERIFY(sheet);
        // The busy state has to be over by now, since the sheet is waiting for the user.
        QVERIFY(!engine::isBusy());
        (clear ? sheet->clearButton() : sheet->cancelButton())->click();
        if (clear) {
            QTRY_VERIFY(f.top<ContinueShopping>() != nullptr);
            // Two adds plus the reloads. For the first row that is 4 requests: both adds, home and
            // course/7.
            QTRY_COMPARE(f.server.requests().size(), 2 + reloads.size());
        }
        QTRY_VERIFY(!engine::isBusy());
        QVERIFY(f.top<AlertToAddCartBottomSheet>() == nullptr);
        const auto adds = f.server.requestsTo(QStringLiteral("cart/add"));
        QCOMPARE(adds.size(), clear ? 2 : 1);
        // The repeat sets this to 1, where a first add sends 0, so that the server takes the item
        // in spite of the conflict.
        if (clear)
            QCOMPARE(f.bodyOf(adds[1]).value("ignore_semester_diff").toInteger(), 1);
        QCOMPARE(f.changedFrom(0), changed);
        QStringList others = f.paths();
        others.removeAll(QStringLiteral("cart/add"));
        // Both lists are sorted because the order in which the reloads arrive is not part of what
        // is checked.
        others.sort();
        reloads.sort();
        QCOMPARE(others, reloads);
    }

    void secondClickWhileRunningSendsNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("add") << "add";
        QTest::newRow("remove") << "remove";
        QTest::newRow("favourite") << "favourite";
    }
    void secondClickWhileRunningSendsNothing() {
        QFETCH(QString, operation);
        HomeOpsFixture f;
        f.signInAsStudent();
        // The delay keeps the first operation running long enough for the second click to fall
        // inside it.
        const auto slow = [](ScriptedReply r) { return r.delayedBy(std::chrono::milliseconds(150)); };
        f.server.on(QStringLiteral("cart/add"), slow(HomeOpsFixture::cartReply(1)));
        f.server.on(QStringLiteral("cart/remove"), slow(HomeOpsFixture::cartReply(0)));
        f.server.on(QStringLiteral("favorites"),
                    slow(ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{}}")));
        const QString path = operation == QLatin1String("add")      ? QStringLiteral("cart/add")
                             : operation == QLatin1String("remove") ? QStringLiteral("cart/remove")
                                                                    : QStringLiteral("favorites");
        // Gives the three operations one shape, a task with a bool, so that the steps below are
        // the same for each row.
        const auto start = [&]() -> QCoro::Task<bool> {
            if (operation == QLatin1String("add"))
                return f.home->addToCartNew(HomeOpsFixture::id, 1);
            if (operation == QLatin1String("remove"))
                return f.home->removeFromCart(HomeOpsFixture::id, 1);
            // The controller is passed as a parameter because a coroutine keeps its parameters in
            // its own frame. A capture would live in the temporary lambda, which is gone before
            // the task ends.
            return [](std::shared_ptr<HomeController> home) -> QCoro::Task<bool> {
                auto toggling = home->favorites(QStringLiteral("7"), QStringLiteral("course"), 1);
                co_await toggling;
                // The toggle's own outcome is dropped and true is returned in every case, so this
                // row cannot tell from the result whether a click was ignored.
                co_return true;
            }(f.home);
        };
        auto first = start();
        // Waits until the first request has reached the server. Without this the second click
        // might not meet a running operation.
        QVERIFY(f.server.waitForRequests(1));
        // The ignored add or removal returns false. The await stands on the left of || so that the
        // second click is made for the favourite row too; swapping the sides would skip it there.
        QVERIFY(!await(start()) || operation == QLatin1String("favourite"));
        QVERIFY(await(std::move(first)));
        // Two clicks so far and one request, which is the check that holds for all three rows.
        QCOMPARE(f.server.requestsTo(path).size(), 1);
        // Once the first has ended the same click is sent again.
        await(start());
        // The second request shows that the guard is released at the end and does not block the
        // item for good.
        QCOMPARE(f.server.requestsTo(path).size(), 2);
        // A favourite toggle ends with a silent home reload each time.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("home")).size(),
                     operation == QLatin1String("favourite") ? 2 : 0);
    }
};

QTEST_MAIN(CartOperations)
#include "tst_cart_operations.moc"
