// CartController's cart operations against a scripted server: the paths of a student and a guest,
// what add, remove and clear send and reload, the marks and counters they move, bundling, refusals
// and failures, and a second press while one runs.
#include "cart_fixture.h"

#include "engine/async/detach.h"

using testing::await;
using testing::CartFixture;
using testing::ScriptedReply;

// Drives the cart controller through one operation at a time and checks three things: the requests
// that reached the scripted server, the values the controller then shows, and the counters outside
// it. Each test builds its own fixture, signs in before opening the cart if it plays a student,
// and scripts a path before the call that is to meet that reply. The cart and notification
// counters live outside the fixture variable, so a test that depends on a starting value sets it
// first. A slot ending in _data supplies the rows for the slot of the same name, which runs once
// per row. Marks are checked by seeding all the copies with one value and listing those that moved
// away from it.
class CartControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Two rules cross here: a guest's requests carry the category in the query and a student's do
    // not, and an option is sent only when it is above zero. With both, the option comes first, as
    // in installments?installment_option_id=7&second_category_id=11.
    void theCartAndThePlansFollowTheSessionAndTheOption_data() {
        QTest::addColumn<bool>("guest");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("cart");
        QTest::addColumn<QString>("plans");
        QTest::newRow("student, no option") << false << 0 << "carts"
                                            << "installments";
        QTest::newRow("student, option 7") << false << 7 << "carts"
                                           << "installments?installment_option_id=7";
        // A negative option counts as no option: -3 gives the same bare path as 0.
        QTest::newRow("student, negative option") << false << -3 << "carts"
                                                  << "installments";
        QTest::newRow("guest, no option") << true << 0 << "carts?second_category_id=11"
                                          << "installments?second_category_id=11";
        QTest::newRow("guest, option 7") << true << 7 << "carts?second_category_id=11"
                                         << "installments?installment_option_id=7&second_category_id=11";
    }
    void theCartAndThePlansFollowTheSessionAndTheOption() {
        QFETCH(bool, guest);
        QFETCH(int, option);
        QFETCH(QString, cart);
        QFETCH(QString, plans);
        CartFixture f;
        if (!guest)
            f.signInAsStudent();
        f.openCart();
        // Requests made while opening the cart lie before this mark, so the later comparison sees
        // just the two loads under test.
        qsizetype seen = f.server.requests().size();
        await(f.cart->getCart());
        await(f.cart->getInstallments(option));
        QCOMPARE(f.pathsSince(seen), (QStringList{cart, plans}));
        QCOMPARE(f.cart->cartModel.value().courses.value(0).id, 7);
        // The total is compared as text, so its three decimals must survive; a value turned into a
        // number and back could lose the trailing zeros.
        QCOMPARE(f.cart->cartModel.value().totalWithDebts, QStringLiteral("17.500"));
        QCOMPARE(f.cart->installments.value().installmentOptions.size(), 2);
        QCOMPARE(f.cart->installmentsMessage.value(), QStringLiteral("Pay in parts"));
        QVERIFY(f.cart->cartLoad.state.value().failure.isEmpty());
        QVERIFY(!f.cart->plansLoad.state.value().isLoading());
    }

    // The page raises the loading flag through getCart; the operations' reloads leave it alone.
    void onlyThePagesLoadRaisesItsPlaceholder() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        // The flag is lowered by hand first, so if it is up after a call, that call raised it.
        f.cart->cartLoad.state = engine::LoadState::loaded();
        // With true the load is a quiet one: the cart is fetched while the page keeps showing its
        // present content.
        await(f.cart->getCart(true));
        QVERIFY(!f.cart->cartLoad.state.value().isLoading());
        await(f.cart->getCart());
        QVERIFY(f.cart->cartLoad.state.value().isLoading()); // the page lowers it once the plans came too
    }

    // The two refusals expect the text "m", while a successful reply that lacks the plans' message
    // gives the general text instead. The last row also carries an empty option list, which must
    // not replace the plans already shown.
    void aFailedLoadKeepsWhatWasShownAndSaysWhy_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("cart refused") << "carts" << CartFixture::envelope("null", false) << "m";
        QTest::newRow("plans without data") << "installments" << CartFixture::envelope("null", false) << "m";
        QTest::newRow("plans without message")
            << "installments" << CartFixture::envelope("{\"installment_options\":[]}")
            << "Something went wrong";
    }
    void aFailedLoadKeepsWhatWasShownAndSaysWhy() {
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        // Both loads succeed first, so there is a cart of one course and a list of two plans that
        // the failure could wrongly wipe.
        await(f.cart->getCart());
        await(f.cart->getInstallments(0));
        // From here on the path answers with the row's bad reply; the other path keeps its good
        // one.
        f.server.on(path, ScriptedReply::json(200, reply));
        const bool cart = path == u"carts";
        if (cart) {
            await(f.cart->getCart());
        } else {
            // The catch only lets the test go on to the checks below. It doesn't demand an
            // exception, because the refused row shares this branch.
            try {
                await(f.cart->getInstallments(0));
            } catch (const std::exception&) {
                // A reply without its message is unreadable: the caller hears of it too.
            }
        }
        QCOMPARE(cart ? f.cart->cartLoad.state.value().failure : f.cart->plansLoad.state.value().failure,
                 error);
        // Both models are checked in each row, so a failing load may disturb neither its own data
        // nor the other's.
        QCOMPARE(f.cart->cartModel.value().courses.size(), 1);
        QCOMPARE(f.cart->installments.value().installmentOptions.size(), 2);
        QVERIFY(!f.cart->plansLoad.state.value().isLoading());
    }

    // Plans that come back although the envelope says no are plans all the same.
    void refusedPlansWithPlansAreKept() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        f.server.on(QStringLiteral("installments"),
                    ScriptedReply::json(200, CartFixture::envelope(CartFixture::plansData(44), false)));
        await(f.cart->getInstallments(0));
        // Id 44 appears only in the refused reply, so finding it proves that this reply was the
        // one taken.
        QCOMPARE(f.cart->installments.value().installmentOptions.value(0).id, 44);
        QVERIFY(f.cart->plansLoad.state.value().failure.isEmpty());
    }

    // Rows pair the app's numeric kind with the type name sent to the server, for example 2 with
    // SubCourse and 6 with SubAttendance. The guest row repeats code 2, so only the session
    // differs from the student's.
    void changesSendTheKindsTypeThenReloadTheCartAndThePlans_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("type");
        QTest::newRow("package") << 0 << false << "Package";
        QTest::newRow("course") << 1 << false << "Course";
        QTest::newRow("term or add-on") << 2 << false << "SubCourse";
        QTest::newRow("lecture") << 3 << false << "ClassCourse";
        QTest::newRow("attendance") << 5 << false << "Attendance";
        QTest::newRow("term attendance") << 6 << false << "SubAttendance";
        QTest::newRow("guest's add-on") << 2 << true << "SubCourse";
    }
    // One add and one remove run in turn, and each must send its change first, then reload the
    // cart, then the plans. For a guest with code 2 that gives cart/add,
    // carts?second_category_id=11, then
    // installments?installment_option_id=32&second_category_id=11, and the same again after
    // cart/remove.
    void changesSendTheKindsTypeThenReloadTheCartAndThePlans() {
        QFETCH(int, code);
        QFETCH(bool, guest);
        QFETCH(QString, type);
        CartFixture f;
        if (!guest)
            f.signInAsStudent();
        // The server keeps the second option in force.
        f.server.on(QStringLiteral("installments"),
                    ScriptedReply::json(200, CartFixture::envelope(CartFixture::plansData(31, 32))));
        f.openCart();
        f.server.on(QStringLiteral("cart/add"), CartFixture::cartReply(3));
        f.server.on(QStringLiteral("cart/remove"), CartFixture::cartReply(2));
        // This call has to come before the changes: it asks for no option, yet leaves 32 in the
        // controller because the server's reply names it. The later reloads send that stored
        // value.
        await(f.cart->getInstallments(0)); // as the cart page's opening does
        QCOMPARE(f.cart->installmentOptionId.value(), 32);
        qsizetype seen = f.server.requests().size();
        // A course's change reloads the home too, whose own count then shows: that is another test's.
        const bool counted = code != 1;
        // The await ends after the add's own reloads, which is why the removal's requests can be
        // expected strictly behind them.
        QVERIFY(await(f.cart->addToCartNew(41, code)));
        if (counted)
            QCOMPARE(cartCount.value(), 3);
        QVERIFY(await(f.cart->removeFromCart(41, code)));
        if (counted)
            QCOMPARE(cartCount.value(), 2);
        // The category is the only query on the cart's path, so it follows a question mark there,
        // but it follows an ampersand on the plans' path, where the option already stands.
        const QString level = guest ? QStringLiteral("second_category_id=11") : QString();
        const QString cartPath = guest ? QStringLiteral("carts?") + level : QStringLiteral("carts");
        const QString plans = QStringLiteral("installments?installment_option_id=32") +
                              (guest ? QStringLiteral("&") + level : QString());
        QCOMPARE(f.pathsSince(seen),
                 (QStringList{"cart/add", cartPath, plans, "cart/remove", cartPath, plans}));
        const QJsonObject add = f.bodyOf(f.server.requestsTo(QStringLiteral("cart/add")).value(0));
        QCOMPARE(add.value("type").toString(), type);
        QCOMPARE(add.value("version").toString(), QStringLiteral("12"));
        QCOMPARE(add.value("id").toInteger(), 41);
        // toInteger gives 0 for an absent key as well as for a real 0, so this line and the
        // student's category below accept either form.
        QCOMPARE(add.value("ignore_semester_diff").toInteger(), 0);
        QCOMPARE(add.value("second_category_id").toInteger(), guest ? 11 : 0);
        // The whole object is compared, so a removal may send the type and the id and nothing
        // more, whereas an add is checked key by key.
        QCOMPARE(f.bodyOf(f.server.requestsTo(QStringLiteral("cart/remove")).value(0)),
                 QJsonObject({{"type", type}, {"id", 41}}));
        QVERIFY(!engine::isBusy());
    }

    // A refusal, an unreadable count and a lost connection all end with the cart and plans shown as
    // the server has them and the overlay gone; only the failures are said to the caller.
    void aChangeThatFailsStillReloadsAndClosesTheOverlay_data() {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("count");
        // The envelope reports success but the count is the string "3", which is not accepted as a
        // number.
        const QByteArray textCount =
            CartFixture::envelope("{\"cart_count\":\"3\",\"add_package_id\":null,"
                                  "\"remove_package_id\":null,\"add_package_courses_ids\""
                                  ":[],\"remove_package_courses_ids\":[]}");
        const QString unread = QStringLiteral("Something went wrong");
        // The last column is the counter after starting at 5. A refusal or a body that is not JSON
        // leaves 5; a successful reply with an unreadable count moves it by one, to 6 for an add
        // and 4 for a removal. A refusal has an empty failure text, since only real failures are
        // told to the caller.
        QTest::newRow("add refused") << false << CartFixture::envelope("null", false) << "" << 5;
        QTest::newRow("remove refused") << true << CartFixture::envelope("null", false) << "" << 5;
        QTest::newRow("add with a count that is text") << false << textCount << unread << 6;
        QTest::newRow("remove with a count that is text") << true << textCount << unread << 4;
        QTest::newRow("add, not JSON") << false << QByteArray("<html>") << unread << 5;
    }
    void aChangeThatFailsStillReloadsAndClosesTheOverlay() {
        QFETCH(bool, remove);
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        QFETCH(int, count);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        // Five is unlike the 3 in the unreadable reply, so taking that text as a number would show
        // up as a wrong count.
        cartCount = 5;
        f.server.on(remove ? QStringLiteral("cart/remove") : QStringLiteral("cart/add"),
                    ScriptedReply::json(200, reply));
        // The plans of the cart page's opening, with the option the server put in force.
        await(f.cart->getInstallments(0));
        QCOMPARE(f.cart->installmentOptionId.value(), 31);
        qsizetype seen = f.server.requests().size();
        // Both directions use the same id and kind, so the rows differ only in the operation and
        // its reply.
        const auto change = [&] {
            return remove ? await(f.cart->removeFromCart(7, 2)) : await(f.cart->addToCartNew(7, 2));
        };
        // Text left from an earlier change must be gone afterwards, even in the refusal rows,
        // which expect an empty string.
        f.cart->changeFailure = QStringLiteral("stale");
        QVERIFY(!change());
        QCOMPARE(f.cart->changeFailure.value(), failure);
        // The first request is the change itself and is dropped; what remains is the reload, with
        // option 31 still in force.
        QCOMPARE(f.pathsSince(seen).mid(1), (QStringList{"carts", "installments?installment_option_id=31"}));
        QCOMPARE(cartCount.value(), count);
        QVERIFY(!engine::isBusy());
    }

    // The second call returns false without a request while the first is still waiting. Adding and
    // clearing are each tried against themselves.
    void aSecondPressWhileOneRunsSendsNothing() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        // The delay keeps the first operation open long enough for the second call to arrive
        // during it.
        f.server.on(QStringLiteral("cart/add"),
                    CartFixture::cartReply(1).delayedBy(std::chrono::milliseconds(200)));
        f.server.on(QStringLiteral("cart/remove"),
                    CartFixture::cartReply(0).delayedBy(std::chrono::milliseconds(200)));
        // The task is kept instead of awaited, so the add is under way when the next line presses
        // again.
        auto first = f.cart->addToCartNew(41, 2);
        QVERIFY(!await(f.cart->addToCartNew(41, 2)));
        // The first add must finish before clearing starts, or the clearing would be the second
        // press and be turned away.
        QVERIFY(await(std::move(first)));
        auto clearing = f.cart->clearCart();
        QVERIFY(!await(f.cart->clearCart()));
        QVERIFY(await(std::move(clearing)));
        // Two calls were made for each path but one request arrived, so the refused press never
        // reached the server.
        QCOMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), 1);
        QCOMPARE(f.server.requestsTo(QStringLiteral("cart/remove")).size(), 1);
    }

    // What else follows a removal, by kind: the lists that show courses reload; a term leaves the
    // course page's first term and service of its id; other kinds touch no mark of the course page.
    void aRemovalReloadsOrUnmarksWhatShowsIt_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("course") << 1 << true << QStringList{}; // the reloads bring the marks
        QTest::newRow("term") << 2 << false << QStringList{"pageSub", "pageService"};
        QTest::newRow("lecture") << 3 << false << QStringList{};
        QTest::newRow("term attendance") << 6 << false << QStringList{};
    }
    void aRemovalReloadsOrUnmarksWhatShowsIt() {
        QFETCH(int, code);
        QFETCH(bool, reloads);
        QFETCH(QStringList, changed);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        // All copies start as in the cart, so a mark that differs from 1 afterwards was cleared by
        // the removal.
        f.seedCopies(1);
        f.server.on(QStringLiteral("teachers/3"),
                    ScriptedReply::json(200, CartFixture::envelope("null", false)));
        f.server.on(QStringLiteral("cart/remove"), CartFixture::cartReply(0));
        QVERIFY(await(f.cart->removeFromCart(CartFixture::id, code)));
        if (reloads) {
            // The check polls because these reloads need not have been sent by the time the
            // removal returns.
            for (const char* path : {"home", "courses", "teachers/3"})
                QTRY_VERIFY(!f.server.requestsTo(QString::fromLatin1(path)).isEmpty());
            return;
        }
        // The list must match exactly: a mark cleared without need fails the row just as a missed
        // one does.
        QCOMPARE(f.changedFrom(1), changed);
        for (const char* path : {"home", "courses", "teachers/3"})
            QVERIFY(f.server.requestsTo(QString::fromLatin1(path)).isEmpty());
    }

    // Adding kind 6 marks the attendance on both the course page and the term page. Removing the
    // same kind, by the test above, changes none of the seeded marks.
    void anAddOfATermsAttendanceMarksTheTermsPages() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        f.seedCopies(0);
        f.server.on(QStringLiteral("cart/add"), CartFixture::cartReply(1));
        // The id is the one the seeded copies carry; with another id there would be nothing to
        // match.
        QVERIFY(await(f.cart->addToCartNew(CartFixture::id, 6)));
        QCOMPARE(f.changedFrom(0), (QStringList{"pageAttendance", "subPageAttendance"}));
    }

    // Each row starts from the opposite state, 0 for the add and 1 for the removal, so that the
    // package's move is visible as a change.
    void theServersBundlingMovesThePackages_data() {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("start");
        QTest::newRow("an add completes a package") << false << QByteArray(",\"add_package_id\":7") << 0;
        QTest::newRow("a removal breaks one") << true << QByteArray(",\"remove_package_id\":7") << 1;
    }
    void theServersBundlingMovesThePackages() {
        QFETCH(bool, remove);
        QFETCH(QByteArray, data);
        QFETCH(int, start);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        f.seedCopies(start);
        // The row's fragment starts with a comma because it is spliced in just before the closing
        // brace. Each row thus names a package under one key and leaves the other key out.
        f.server.on(
            remove ? QStringLiteral("cart/remove") : QStringLiteral("cart/add"),
            ScriptedReply::json(200, CartFixture::envelope("{\"cart_count\":4,\"add_package_courses_ids\":[],"
                                                           "\"remove_package_courses_ids\":[]" +
                                                           data + "}")));
        // Code 2 of another id: only the bundling can move the package of id 7.
        QVERIFY(remove ? await(f.cart->removeFromCart(99, 2)) : await(f.cart->addToCartNew(99, 2)));
        // Both places that show the package move together, and the empty course lists leave every
        // course mark alone.
        QCOMPARE(f.changedFrom(start), (QStringList{"homePackage", "listPackage"}));
    }

    // An emptied cart leaves no mark behind anywhere; the notification count is not the cart's.
    void clearingEmptiesTheCartAndEveryMark() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        // The cart is filled before the empty reply is scripted below, so there is something for
        // the clearing to empty.
        await(f.cart->getCart());
        f.seedCopies(1);
        cartCount = 4;
        notificationCount = 3;
        f.server.on(QStringLiteral("cart/remove"), CartFixture::cartReply(0));
        // The reloaded home brings its own counters: the bell's stays as the server counts it.
        f.server.on(
            QStringLiteral("home"),
            ScriptedReply::json(
                200, CartFixture::envelope("{\"cart_count\":0,\"notification_count\":3,\"stories\":[],"
                                           "\"packages\":[],\"courses\":[],\"teachers\":[],\"slides\":[],"
                                           "\"coupons\":[],\"my_subscriptions\":[]}")));
        // This replaces the filled cart only for later requests, so the reload after clearing is
        // what brings the empty one.
        f.server.on(QStringLiteral("carts"),
                    ScriptedReply::json(200, CartFixture::envelope("{\"debts\":[],\"courses\":[],"
                                                                   "\"sub_courses\":[],\"services\":[],"
                                                                   "\"lectures\":[],\"total\":\"0.00\"}")));
        bool sheetClosed = false;
        engine::detach(nullptr, [&]() -> QCoro::Task<> {
            auto sheet = engine::navigator().showBottomSheet([] { return new QWidget; });
            co_await sheet;
            sheetClosed = true;
        }());
        // Without this check the test could pass on a cart that was empty from the start.
        QVERIFY(!f.cart->cartIsEmpty());
        qsizetype seen = f.server.requests().size();
        QVERIFY(await(f.cart->clearCart()));
        // A bottom sheet still open must have been closed by the time the clearing returns.
        QVERIFY(sheetClosed);
        // Clearing uses the removal path with the type All and id 0 in place of a single item.
        QCOMPARE(f.bodyOf(f.server.requestsTo(QStringLiteral("cart/remove")).value(0)),
                 QJsonObject({{"type", "All"}, {"id", 0}}));
        QCOMPARE(f.pathsSince(seen), (QStringList{"cart/remove", "carts"})); // no plans
        QVERIFY(f.cart->cartIsEmpty());
        // As many marks changed as there are flags, so none of the seeded ones is still 1.
        QCOMPARE(f.changedFrom(1).size(), f.flags().size());
        QCOMPARE(cartCount.value(), 0);
        QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("home")).isEmpty());
        // Seeing the request does not mean its reply has been applied. The wait runs the event
        // loop so that a late overwrite of the counter would be caught by the next check.
        QTest::qWait(50); // the home reload lands
        QCOMPARE(notificationCount.value(), 3);
        QVERIFY(!engine::isBusy());
    }

    // After a payment the course pages held under the payment page (reached again with Back) keep
    // an in-cart mark only while the server's cart holds an item.
    void aPaymentLeavesTheCoursePagesMarkedAsTheServersCart_data() {
        QTest::addColumn<QByteArray>("carts");
        QTest::addColumn<int>("marks");
        QTest::newRow("emptied by the payment")
            << CartFixture::envelope("{\"debts\":[],\"courses\":[],\"sub_courses\":[],\"services\":[],"
                                     "\"lectures\":[],\"total\":\"0.00\"}")
            << 0;
        // An instalment plan leaves its debt: no page shows a debt as an item of the cart.
        QTest::newRow("a debt left") << CartFixture::envelope(
                                            "{\"debts\":[{\"name\":\"Order #4\",\"total\":\"5.000\","
                                            "\"payments\":[]}],\"courses\":[],\"sub_courses\":[],"
                                            "\"services\":[],\"lectures\":[],\"total\":\"0.00\"}")
                                     << 0;
        QTest::newRow("the course still in it") << CartFixture::envelope(CartFixture::cartData()) << 1;
        QTest::newRow("the cart not read") << CartFixture::envelope("null", false) << 1;
    }
    void aPaymentLeavesTheCoursePagesMarkedAsTheServersCart() {
        QFETCH(QByteArray, carts);
        QFETCH(int, marks);
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        // Starting from 1 makes a kept mark and a cleared one distinct; a row that expects 1
        // checks that nothing was cleared.
        f.seedCopies(1);
        f.server.on(QStringLiteral("carts"), ScriptedReply::json(200, carts));
        // The home's own reload is refused: what changes is the payment's doing.
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, CartFixture::envelope("null", false)));
        f.server.on(QStringLiteral("user/my_wallet"),
                    ScriptedReply::json(200, CartFixture::envelope("null", false)));
        await(f.cart->reloadAfterPayment());
        // Name and value are joined, as in "pageSub 0", so a failed comparison tells which page is
        // wrong and what it holds.
        QStringList pages;
        // The filter takes the flags of the course, term and lecture pages and leaves out those of
        // the home and the lists, which this test does not judge.
        for (const auto& [name, value] : f.flags())
            if (name.startsWith(u"page") || name.startsWith(u"subPage") || name == u"lecturePage")
                pages.append(name + u' ' + QString::number(value));
        QStringList expected;
        // The names stand in the order in which the fixture lists its flags, since the two lists
        // are compared position by position. A new page flag has to be added here as well.
        for (const char* name : {"page", "pageSub", "pageService", "pageLecture", "pageServiceLecture",
                                 "pageAttendance", "subPage", "subPageAttendance", "lecturePage"})
            expected.append(QString::fromLatin1(name) + u' ' + QString::number(marks));
        QCOMPARE(pages, expected);
    }

    // The server refuses the item beside another university's: its sheet opens, and once it has
    // closed the cart shown is the server's again.
    void anAddOfAnotherUniversitysItemOffersTheConflictSheet() {
        CartFixture f;
        f.signInAsStudent();
        f.openCart();
        QList<std::pair<qint64, int>> offered;
        // The hook stands in for the real sheet: it notes which item was offered and returns a
        // plain widget to be shown.
        controllerViews().alertToAddCart = [&](qint64 id, int type, const CartAddOptions&) {
            offered.append({id, type});
            return new QWidget;
        };
        // The body is an empty object, so the status 407 alone has to lead to the conflict sheet.
        f.server.on(QStringLiteral("cart/add"), ScriptedReply::json(407, "{}"));
        // The add reports false although the user may still choose in the sheet: nothing has been
        // added yet.
        QVERIFY(!await(f.cart->addToCartNew(41, 2)));
        // The sheet may open after the add has returned, hence the polling. It must be offered
        // once, with the same id and kind that were asked for.
        QTRY_COMPARE(offered, (QList<std::pair<qint64, int>>{{41, 2}}));
        // Counted while the sheet is open, so cart loads made before this point don't pass for the
        // one that closing it causes.
        const qsizetype carts = f.server.requestsTo(QStringLiteral("carts")).size();
        engine::navigator().back(); // the sheet is closed
        // Exactly one more cart load is expected after the sheet has gone.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("carts")).size(), carts + 1);
        QVERIFY(!engine::isBusy());
    }
};

// The macro supplies main, which sets up the Qt application and runs the slots. The moc include
// after it is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(CartControllerTest)
#include "tst_cart_controller.moc"
