// The cart page against a scripted server: every row kind with its prices, the sections and the
// totals, the empty state, what each control of a row sends, the clear and its confirmation, loads
// that fail, and the instalment block (choosing an option, Pay Now).
#include "cart_fixture.h"

#include "Controller/controller_views.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"
#include "models/name_model.h"
#include "pages/student/Cart/cart.h"
#include "pages/student/Cart/cart_installments_widget.h"
#include "pages/student/Cart/installments_item_widget.h"
#include "router/app_pages.h"
#include "utils/translation.h"
#include "widgets/cart/alert_to_add_cart_bottom_sheet.h"
#include "widgets/cart/cart_row_parts.h"
#include "widgets/cart/course_in_cart.h"
#include "widgets/cart/in_cart_rows.h"
#include "widgets/delete_conformation.h"
#include "widgets/help_bottom_sheet.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/title_widget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>

using testing::CartFixture;
using testing::ScriptedReply;

namespace {

// One cart with every row kind. An id of 0 marks attendance: those rows are sent with their
// course_id instead, so the entries with course_id 7, 8 and 9 become items 7, 8 and 9 of type
// "Attendance". The prices cover each display case: a real discount, a discount of 0, a missing
// price_after_discount and one of "0.00". Tests look rows up by position and patch this text by
// exact match, so changing the order or the spacing of a key breaks them.
const QByteArray fullCart =
    "{\"debts\":[{\"name\":\"Order #4\",\"total\":\"5.000\",\"payments\":[{\"name\":\"First\",\"amount\":"
    "\"2.500\"},{\"name\":\"Second\",\"amount\":\"2.500\"}]}],"
    "\"courses\":[{\"id\":7,\"is_purchased\":0,\"name\":{\"en\":\"Algebra\",\"ar\":\"الجبر\"},\"price\":\"10."
    "000\","
    "\"price_after_discount\":\"8.000\",\"discount_percentage\":\"20\",\"total_course_price\":\"11.000\","
    "\"pre_classes_order_ids\":[1,2,3],\"pre_classes_discount\":\"1.000\",\"paid\":\"2.000\",\"order_id\":9,"
    "\"media\":[],\"add_ons\":["
    "{\"id\":30,\"name\":{\"en\":\"Revision\",\"ar\":\"مراجعة\"},\"price\":\"3.000\",\"in_cart\":1,\"can_"
    "change\":1},"
    "{\"id\":0,\"course_id\":7,\"name\":{\"en\":\"Attend\",\"ar\":\"حضور\"},\"price\":\"2.000\",\"in_cart\":"
    "0,"
    "\"can_change\":1},"
    "{\"id\":31,\"name\":{\"en\":\"Bought\",\"ar\":\"مشترى\"},\"price\":\"4.000\",\"in_cart\":1,\"can_"
    "change\":0}]}],"
    "\"sub_courses\":[{\"id\":20,\"course_id\":7,\"name\":{\"en\":\"Term 1\",\"ar\":\"الفصل "
    "1\"},\"price\":\"5.000\","
    "\"price_after_discount\":\"5.000\",\"discount_percentage\":\"0\",\"has_attendance\":1,"
    "\"attendance_price\":\"6\",\"in_cart_attendance\":0,\"total_sub_course_price\":\"5.000\","
    "\"course_name\":{\"en\":\"Algebra\",\"ar\":\"الجبر\"}},"
    "{\"id\":0,\"course_id\":8,\"name\":{\"en\":\"Attendance\",\"ar\":\"الحضور\"},\"price\":\"4.000\","
    "\"total_sub_course_price\":\"4.000\",\"attendance_price\":\"0\",\"course_name\":{\"en\":\"Geometry\","
    "\"ar\":\"الهندسة\"}}],"
    "\"services\":[{\"id\":40,\"course_id\":9,\"name\":{\"en\":\"Exam night\",\"ar\":\"ليلة الامتحان\"},"
    "\"description\":{\"en\":\"<b>Three hours</b>\",\"ar\":\"ثلاث ساعات\"},\"price\":\"8.000\","
    "\"course_name\":{\"en\":\"Physics\",\"ar\":\"الفيزياء\"}},"
    "{\"id\":0,\"course_id\":9,\"name\":{\"en\":\"Attendance\",\"ar\":\"الحضور\"},\"price\":\"3.000\"}],"
    "\"lectures\":[{\"id\":50,\"name\":{\"en\":\"Limits\",\"ar\":\"النهايات\"},\"price\":\"2.000\","
    "\"price_after_discount\":\"0.00\",\"discount_percentage\":\"0\",\"course_name\":{\"en\":\"Calculus\","
    "\"ar\":\"التفاضل\"},\"sub_course_id\":20,\"sub_course_name\":{\"en\":\"Term 1\",\"ar\":\"الفصل 1\"}},"
    "{\"id\":51,\"name\":{\"en\":\"Series\",\"ar\":\"المتسلسلات\"},\"price\":\"4.000\","
    "\"price_after_discount\":\"3.000\",\"discount_percentage\":\"25\",\"course_name\":{\"en\":\"Calculus\","
    "\"ar\":\"التفاضل\"}}],"
    "\"sub_total\":\"40.000\",\"discount\":\"5.000\",\"total\":\"35.000\",\"total_with_debts\":\"40.000\"}";

// Every list and total is present but empty or zero. onlyDebtsShowTheirSectionAlone replaces the
// literal "debts":[] in it, so that spelling has to stay.
const QByteArray emptyCart =
    "{\"debts\":[],\"courses\":[],\"sub_courses\":[],\"services\":[],\"lectures\":[],"
    "\"sub_total\":\"0.000\",\"discount\":\"0.000\",\"total\":\"0.000\","
    "\"total_with_debts\":\"0.000\"}";

// One payment of a schedule. The arguments are pasted into the JSON without escaping, so they must
// not hold quotes or backslashes.
QByteArray instalment(const QByteArray& name, const QByteArray& date, const QByteArray& total) {
    // An empty date leaves the key out instead of sending an empty string; the page shows such a
    // payment as "Right Now" and a dated one as "On 2026-01-01".
    return "{\"name\":\"" + name + "\"" + (date.isEmpty() ? QByteArray() : ",\"date\":\"" + date + "\"") +
           ",\"total\":\"" + total + "\",\"New Subscription\":\"" + total +
           "\",\"old_subscriptions\":[{\"name\":\"Order #4\",\"total\":\"5.000\"}]}";
}

// Plans of two options (or one, "0" off) whose schedule starts with `first`.
QByteArray plans(const QByteArray& first, bool single = false, const QByteArray& lectures = "0.000") {
    // Both variants start with option 31, the one selected_option names below, so a loaded page
    // has 31 chosen whichever variant is scripted. Option 32 exists only in the pair and is what
    // the choice test switches to.
    const QByteArray options =
        single ? QByteArray(
                     "{\"id\":31,\"name\":\"Full\",\"discount_percentage\":\"0\",\"total_after_discount\":"
                     "\"40.000\"}")
               : QByteArray(
                     "{\"id\":31,\"name\":\"Full\",\"discount_percentage\":\"10\",\"total_after_discount\":"
                     "\"36.000\"},{\"id\":32,\"name\":\"Two\",\"discount_percentage\":\"0\","
                     "\"total_after_discount\":\"40.000\"}");
    // The second payment stays at 20.000 whatever `first` is, so the schedule need not add up to
    // the total: with "40.000" it comes to 60.000. The tests rely on `first` alone, as the amount
    // on the Pay Now button and the one handed to the checkout.
    return CartFixture::envelope(
        "{\"total\":\"40.000\",\"message\":\"Why at once\",\"installment_options\":[" + options +
        "],\"selected_option\":{\"id\":31},\"installment_discount\":\"0.000\",\"installments\":[" +
        instalment("First", "", first) + "," + instalment("Second", "2026-01-01", "20.000") +
        "],\"total_lectures_price\":\"" + lectures + "\"}");
}

// A CartFixture with routes, scripted replies and lookup helpers for the page. Construction
// requests neither the cart nor the plans; they are asked for when loaded() pushes "/Cart". A test
// can therefore sign in, replace a reply or change the language between the two, and the first
// load already sees it.
class PageFixture : public CartFixture {
public:
    // Takes the cart's JSON without its envelope, which is added when the reply is scripted.
    PageFixture(const QByteArray& cart = fullCart) {
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/home", "/Login", "/Confirmation", "/SeeAll"}) {
            const QString route = QString::fromLatin1(name);
            // The factory runs after this loop turn has ended, so it holds its own copy of the
            // route.
            routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        // Only the "/Cart" entry comes from the app's table, so the page under test is created
        // through the same route entry as in the app.
        for (const engine::RouteEntry& entry : AppPages::routes())
            if (entry.path == u"/Cart")
                routes.push_back(entry);
        engine::navigator().setRoutes(std::move(routes));
        // This is state outside the fixture. Tests that need another value set it after
        // construction, and the destructor puts an invalid QVariant back.
        serverIsLive = true;
        // Default replies for a session that goes well. A later server.on for the same path takes
        // the place of the one given here, which is how single tests script refusals or an emptied
        // cart.
        server.on(QStringLiteral("carts"), ScriptedReply::json(200, envelope(cart)));
        server.on(QStringLiteral("installments"), ScriptedReply::json(200, plans("25.000")));
        server.on(QStringLiteral("cart/add"), ScriptedReply::json(200, envelope("{\"cart_count\":3}")));
        server.on(QStringLiteral("cart/remove"), ScriptedReply::json(200, envelope("{\"cart_count\":2}")));
        openCart();
    }
    // Both values outlive the fixture and would leak into the next test. The purchase hook matters
    // most: payNowLeadsOn installs a lambda that refers to a local variable, so it must not stay
    // behind once that test has ended.
    ~PageFixture() {
        serverIsLive = QVariant();
        kitPages().storePurchase = {};
    }
    // The push is started and not awaited; the page is read from the navigator straight
    // afterwards. The cast gives null when the current page is not a Cart.
    Cart* open() {
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/Cart")));
        return qobject_cast<Cart*>(engine::navigator().currentPage());
    }
    // The page once its loads ended.
    Cart* loaded() {
        Cart* page = open();
        // Only the cart's own load is watched here, and a wait that times out returns null, so
        // callers check the result before using it. A refused load ends the loading state too and
        // still returns the page, which the retry tests depend on.
        if (!page || !QTest::qWaitFor([this] { return !cart->cartLoad.state.value().isLoading(); }))
            return nullptr;
        // The plans are requested after the cart, so the condition above can hold before they are
        // drawn. This keeps the event loop running a little longer for them.
        QTest::qWait(20);
        return page;
    }
    // Searches the whole subtree. The default name is a null QString, which findChildren takes as
    // any name, so child<LectureInCart>(page, {}, 1) is the second lecture row. An index past the
    // end gives null, which lets a test assert that a widget is absent.
    template <class W> static W* child(QWidget* page, const QString& name = {}, int index = 0) {
        const QList<W*> all = page->findChildren<W*>(name);
        return index < all.size() ? all[index] : nullptr;
    }
    static QString textOf(QWidget* page, const char* name, int index = 0) {
        QLabel* label = child<QLabel>(page, QString::fromLatin1(name), index);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The body of the last request to `path`.
    QJsonObject lastBody(const QString& path) const {
        // With no request to the path this is an empty object, whose values read as "" and 0, so a
        // comparison fails cleanly instead of reading the last element of an empty list.
        const QList<testing::RecordedRequest> sent = server.requestsTo(path);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }
    // The delete confirmation's "Delete".
    static bool confirmDelete() {
        // The sheet opens asynchronously after the click on the row's control, so the wait comes
        // before the lookup. False means that no overlay opened or that it was not the expected
        // sheet.
        if (!QTest::qWaitFor([] { return engine::navigator().isOverlayOpen(); }))
            return false;
        // The sheet can be a descendant of the current page or the current page itself. findChild
        // does not consider the object it is called on, hence the cast as a second attempt.
        auto* sheet = engine::navigator().currentPage()->findChild<DeleteConformation*>();
        if (!sheet)
            sheet = qobject_cast<DeleteConformation*>(engine::navigator().currentPage());
        if (!sheet)
            return false;
        sheet->deleteButton()->click();
        return true;
    }
};

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name plus
// _data. Each test builds its own PageFixture, so server scripts and request counts start afresh;
// only language, serverIsLive and the purchase hook reach beyond it.
class CartPageTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row. The Arabic row of theSectionsAndTheTotals does
    // not switch back itself, so without this the texts expected later would be compared with
    // Arabic ones.
    void init() {
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        models::setCurrentLanguageCode(QStringLiteral("en"));
    }

    // Each opening asks for the cart and then for its plans, once each: the controller's creation
    // (the first opening's binding) asks for nothing of its own.
    void eachOpeningAsksForTheCartAndThePlansOnce() {
        PageFixture f;
        for (int opening = 1; opening <= 2; ++opening) {
            QVERIFY(f.loaded());
            // This stops waiting as soon as the count is reached, so it cannot notice one request
            // too many. The exact comparisons after the fence do that, for the cart as well as for
            // the plans.
            QTRY_COMPARE(f.server.requestsTo(QStringLiteral("installments")).size(), opening);
            fence(f.server);
            QCOMPARE(f.server.requestsTo(QStringLiteral("carts")).size(), opening);
            QCOMPARE(f.server.requestsTo(QStringLiteral("installments")).size(), opening);
            engine::navigator().back();
            // The next turn has to push a new page, so the old one must have stopped being the
            // current page first.
            QTRY_VERIFY(!qobject_cast<Cart*>(engine::navigator().currentPage()));
        }
    }

    // Every row kind's first line: the struck price, the discount and the pill.
    void eachRowShowsItsPrices_data() {
        // `row` is the object name of the row widget and `index` its position among rows of that
        // name. The texts are compared exactly, including the trailing space of the course's
        // struck price, which the lecture's does not have.
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("struck");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("pill");
        QTest::newRow("discounted course") << "courseInCart" << 0 << "10.000 KD "
                                           << "(-20%)"
                                           << "8.000 KD";
        // The price after discount equals the price here (5.000 and 5.000, 0 percent), so nothing
        // is struck.
        QTest::newRow("term whose discount is 0") << "subCourseInCart" << 0 << "<none>"
                                                  << "<none>"
                                                  << "5.000 KD";
        // Without price_after_discount the pill falls back to the price, 4.000.
        QTest::newRow("term without a price after discount") << "subCourseInCart" << 1 << "<none>"
                                                             << "<none>"
                                                             << "4.000 KD";
        // A price after discount of "0.00" does not mean free: the pill shows the price of 2.000.
        QTest::newRow("lecture after a discount of 0.00") << "lectureInCart" << 0 << "<none>"
                                                          << "<none>"
                                                          << "2.000 KD";
        QTest::newRow("discounted lecture") << "lectureInCart" << 1 << "4.000 KD"
                                            << "(-25%)"
                                            << "3.000 KD";
        QTest::newRow("service") << "serviceInCart" << 0 << "<none>"
                                 << "<none>"
                                 << "8.000 KD";
    }
    void eachRowShowsItsPrices() {
        QFETCH(QString, row);
        QFETCH(int, index);
        QFETCH(QString, struck);
        QFETCH(QString, discount);
        QFETCH(QString, pill);
        PageFixture f;
        f.signInAsStudent();
        Cart* page = f.loaded();
        QVERIFY(page);
        // The row is found as a plain QWidget by name, so one test body serves four row classes.
        // The labels are then looked up inside that row, since other rows use the same label
        // names.
        QWidget* shown = PageFixture::child<QWidget>(page, row, index);
        QVERIFY(shown);
        QCOMPARE(PageFixture::textOf(shown, "oldPrice"), struck);
        QCOMPARE(PageFixture::textOf(shown, "discount"), discount);
        QCOMPARE(PageFixture::textOf(shown, "pricePill"), pill);
    }

    // The course row: its add-ons with their state, the discounts it earned, its total.
    void theCourseRowShowsItsAddOnsAndDiscounts() {
        PageFixture f;
        f.signInAsStudent();
        Cart* page = f.loaded();
        QVERIFY(page);
        auto* course = PageFixture::child<CourseInCart>(page);
        QVERIFY(course);
        QVERIFY(course->removeButton());
        // The add-ons keep the order of the JSON: 0 is ticked and changeable, 1 is the unticked
        // attendance, 2 is ticked but has can_change 0. Other tests use the same positions.
        QCOMPARE(course->addOns().size(), 3);
        QVERIFY(course->addOns()[0]->box()->isChecked());
        QCOMPARE(course->addOns()[0]->pill()->text(), QStringLiteral("+3.000 KD"));
        // The pill is orange only for the add-on that is both in the cart and changeable. Unticked
        // (1) and locked (2) are both grey, so the colour alone does not tell whether an add-on is
        // in the cart.
        QCOMPARE(course->addOns()[0]->pill()->foreground(), cart_rows::pillOrange);
        QVERIFY(!course->addOns()[1]->box()->isChecked());
        QCOMPARE(course->addOns()[1]->pill()->foreground(), cart_rows::pillGrey);
        QVERIFY(course->addOns()[2]->box()->isChecked());
        QCOMPARE(course->addOns()[2]->pill()->foreground(), cart_rows::pillGrey);
        const QString earned =
            PageFixture::child<QLabel>(course, QStringLiteral("preClassesDiscount"))->accessibleName();
        // One mention for each of the ids 1, 2 and 3, separated by commas with none after the
        // last.
        QCOMPARE(earned.count(QStringLiteral("Subscription #")), 3);
        QVERIFY2(earned.startsWith(QStringLiteral("1.000 KD ")) && earned.contains(QStringLiteral("# 1,")) &&
                     earned.contains(QStringLiteral("# 2,")) && earned.endsWith(QStringLiteral("# 3")),
                 qPrintable(earned));
        // The amount already paid names the single order_id, 9.
        QVERIFY(PageFixture::child<QLabel>(course, QStringLiteral("paidDiscount"))
                    ->accessibleName()
                    .endsWith(QStringLiteral("Subscription # 9")));
        QCOMPARE(PageFixture::textOf(course, "rowTotal"), QStringLiteral("11.000 KD"));
        auto* term = PageFixture::child<SubCourseInCart>(page);
        // The first term has has_attendance 1 and in_cart_attendance 0: the box exists and is
        // unticked. The second term is itself an attendance entry without has_attendance, so it
        // gets no box.
        QVERIFY(term->attendanceBox());
        QVERIFY(!term->attendanceBox()->isChecked());
        // The server sends "6" and the row shows "6.0", so this amount is formatted, while a price
        // such as "5.000" appears as it was sent.
        QCOMPARE(PageFixture::textOf(term, "attendancePrice"), QStringLiteral("6.0 KD"));
        QVERIFY(!PageFixture::child<SubCourseInCart>(page, {}, 1)->attendanceBox());
        // The term's name is joined on only when the lecture has one; the second lecture has no
        // sub_course_name and shows the course alone.
        QCOMPARE(PageFixture::textOf(PageFixture::child<LectureInCart>(page), "rowCourseName"),
                 QStringLiteral("Calculus - Term 1"));
        QCOMPARE(PageFixture::textOf(PageFixture::child<LectureInCart>(page, {}, 1), "rowCourseName"),
                 QStringLiteral("Calculus"));
        // The attendance offer's help is the app's own text, a service's its description.
        QCOMPARE(PageFixture::child<ServiceInCart>(page)->helpText(), QStringLiteral("<b>Three hours</b>"));
        QCOMPARE(PageFixture::child<ServiceInCart>(page, {}, 1)->helpText(), helpInfoAttend());
    }

    void aBoughtCourseHasNoRemoveButton() {
        QByteArray cart = fullCart;
        // A replace that finds nothing leaves the text as it is without an error, so the pattern
        // must match fullCart to the letter.
        cart.replace("\"is_purchased\":0", "\"is_purchased\":1");
        PageFixture f(cart);
        f.signInAsStudent();
        Cart* page = f.loaded();
        QVERIFY(page);
        QVERIFY(!PageFixture::child<CourseInCart>(page)->removeButton());
    }

    // The sections in order, the totals with or without the discount line, and the total line in
    // either language.
    void theSectionsAndTheTotals_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("total");
        // The expected 40.000 equals total_with_debts, that is 35.000 plus the debt of 5.000, and
        // not the 35.000 of `total`.
        QTest::newRow("live, English") << true << false << "Total : 40.000 KD";
        QTest::newRow("not live, Arabic") << false << true << " 40.000  KD :الإجمالي";
    }
    void theSectionsAndTheTotals() {
        QFETCH(bool, live);
        QFETCH(bool, arabic);
        QFETCH(QString, total);
        PageFixture f;
        f.signInAsStudent();
        // Set after the constructor, which turned it on, and before loaded(), so that the page is
        // built with it.
        serverIsLive = live;
        if (arabic) {
            // Translated texts and the names from the models follow two separate settings, so both
            // change together, again before the page is built.
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
            models::setCurrentLanguageCode(QStringLiteral("ar"));
        }
        Cart* page = f.loaded();
        QVERIFY(page);
        for (const char* section : {"sectionPreviousDebts", "sectionCourses", "sectionServices",
                                    "sectionSubCourses", "sectionLectures"})
            QVERIFY2(PageFixture::child<TitleWidget>(page, QString::fromLatin1(section)), section);
        QVERIFY(!PageFixture::child<TitleWidget>(page, QStringLiteral("sectionCourses"))->sectionHelp());
        QVERIFY(PageFixture::child<TitleWidget>(page, QStringLiteral("sectionLectures"))->sectionHelp());
        QCOMPARE(PageFixture::textOf(page, "debtTotal"), QStringLiteral("5.000 KD"));
        QCOMPARE(PageFixture::textOf(page, "paymentAmount", 1), QStringLiteral("2.500 KD"));
        QCOMPARE(PageFixture::textOf(page, "subTotal"), QStringLiteral("40.000 KD"));
        // The discount line is expected only while the server is live; when it is not, the label
        // must be missing altogether. The subtotal above it is shown in both cases.
        QCOMPARE(PageFixture::child<QLabel>(page, QStringLiteral("discountTotal")) != nullptr, live);
        QCOMPARE(PageFixture::textOf(page, "totalLine"), total);
        // isHidden() reports whether the button itself was hidden, independent of whether its
        // window is on screen, which isVisible() would also depend on.
        QVERIFY(!page->clearButton()->isHidden());
    }

    // A cart of debts alone still has its totals, its plans and "Clear".
    void onlyDebtsShowTheirSectionAlone() {
        QByteArray cart = emptyCart;
        // The totals stay at 0.000 although there is a debt, so the page must decide whether the
        // cart is empty from its lists and not from its amounts.
        cart.replace("\"debts\":[]",
                     "\"debts\":[{\"name\":\"Order #4\",\"total\":\"5.000\",\"payments\":[]}]");
        PageFixture f(cart);
        f.signInAsStudent();
        Cart* page = f.loaded();
        QVERIFY(page);
        // TitleWidget also draws names called "addOnName". They are taken out of the count, which
        // leaves exactly one section title.
        QCOMPARE(page->findChildren<TitleWidget*>().size(),
                 1 + page->findChildren<TitleWidget*>(QStringLiteral("addOnName")).size());
        QVERIFY(PageFixture::child<TitleWidget>(page, QStringLiteral("sectionPreviousDebts")));
        QVERIFY(PageFixture::child<QLabel>(page, QStringLiteral("totalLine")));
        QVERIFY(PageFixture::child<CartInstallmentsWidget>(page));
        QVERIFY(!page->clearButton()->isHidden());
    }

    // Nothing in the cart: the empty state, no "Clear"; its button replaces the cart page.
    void anEmptyCartShowsItsEmptyState() {
        PageFixture f(emptyCart);
        f.signInAsStudent();
        Cart* page = f.loaded();
        QVERIFY(page);
        // Taken before the click: replacing the page keeps the depth, while pushing on top of it
        // would give one more.
        const int depth = engine::navigator().depth();
        QVERIFY(PageFixture::child<QWidget>(page, QStringLiteral("emptyCart")));
        QVERIFY(page->clearButton()->isHidden());
        auto* go = PageFixture::child<QAbstractButton>(page, QStringLiteral("goToCourses"));
        QVERIFY(go);
        QCOMPARE(go->text(), QStringLiteral("Go To Courses"));
        go->click();
        QTRY_COMPARE(f.route(), QStringLiteral("/SeeAll"));
        QCOMPARE(engine::navigator().depth(), depth);
    }

    // What each control of a row sends; the page reloads the cart and the plans after it.
    void eachControlSendsItsItem_data() {
        // `type` and `id` are the fields expected in the request body. They do not follow the row
        // kind one to one: a service is sent as "SubCourse", and an entry with id 0 as
        // "Attendance" with its course_id.
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        QTest::newRow("course") << "courseInCart" << 0 << "removeFromCart"
                                << "cart/remove"
                                << "Course" << 7;
        QTest::newRow("term") << "subCourseInCart" << 0 << "removeFromCart"
                              << "cart/remove"
                              << "SubCourse" << 20;
        QTest::newRow("attendance as a term") << "subCourseInCart" << 1 << "removeFromCart"
                                              << "cart/remove"
                                              << "Attendance" << 8;
        QTest::newRow("lecture") << "lectureInCart" << 0 << "removeFromCart"
                                 << "cart/remove"
                                 << "ClassCourse" << 50;
        QTest::newRow("service") << "serviceInCart" << 0 << "removeFromCart"
                                 << "cart/remove"
                                 << "SubCourse" << 40;
        QTest::newRow("attendance as a service") << "serviceInCart" << 1 << "removeFromCart"
                                                 << "cart/remove"
                                                 << "Attendance" << 9;
        // checkCartRow is counted over the whole page. Position 0 is add-on 30, which starts
        // ticked, so the click unticks it and sends a removal.
        QTest::newRow("add-on unticked") << "checkCartRow" << 0 << "addOnBox"
                                         << "cart/remove"
                                         << "SubCourse" << 30;
        // Add-on 1 has id 0 and course_id 7 and starts unticked, so the click adds "Attendance" 7.
        QTest::newRow("attendance add-on ticked") << "checkCartRow" << 1 << "addOnBox"
                                                  << "cart/add"
                                                  << "Attendance" << 7;
        // Attendance offered inside a term has a type of its own and keeps the term's id, 20,
        // unlike the entries with id 0.
        QTest::newRow("term's attendance ticked") << "subCourseInCart" << 0 << "attendanceBox"
                                                  << "cart/add"
                                                  << "SubAttendance" << 20;
    }
    void eachControlSendsItsItem() {
        QFETCH(QString, row);
        QFETCH(int, index);
        QFETCH(QString, control);
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(int, id);
        PageFixture f;
        f.signInAsStudent();
        Cart* page = f.loaded();
        QVERIFY(page);
        QWidget* shown = PageFixture::child<QWidget>(page, row, index);
        QVERIFY(shown);
        // The reload after the request can redraw the rows and delete this button. The QPointer
        // then becomes null, which the last check accepts.
        QPointer<QAbstractButton> button = PageFixture::child<QAbstractButton>(shown, control);
        QVERIFY(button);
        // Marks where the opening's own requests end, so the list compared below holds only what
        // the click caused.
        qsizetype seen = f.server.requests().size();
        button->click();
        // Only the remove buttons ask for confirmation; the tick boxes send at once.
        if (control == u"removeFromCart")
            QVERIFY(PageFixture::confirmDelete());
        QTRY_VERIFY(!f.server.requestsTo(path).isEmpty());
        QCOMPARE(f.lastBody(path).value(QStringLiteral("type")).toString(), type);
        QCOMPARE(f.lastBody(path).value(QStringLiteral("id")).toInt(), id);
        // Then the cart and the plans of the chosen option, once each.
        QTRY_COMPARE(
            [&] {
                // The expression is evaluated again on each poll, and the fresh copy makes every
                // poll start from the same request. Comparing the whole list checks the order too:
                // the change first, then the cart, then the plans for option 31, the one selected
                // by the scripted plans.
                qsizetype from = seen;
                return f.pathsSince(from);
            }(),
            (QStringList{path, QStringLiteral("carts"),
                         QStringLiteral("installments?installment_option_id=31")}));
        // The button may stay disabled while work is going on, so its state is read only after
        // that has ended.
        QTRY_VERIFY(!engine::isBusy());
        QVERIFY(!button || button->isEnabled()); // redrawn, or enabled again
    }

    // An add-on the student cannot change sends nothing; "cancel" sends nothing.
    void lockedAddOnsAndCancelledRemovalsSendNothing() {
        PageFixture f;
        f.signInAsStudent();
        Cart* page = f.loaded();
        QVERIFY(page);
        const qsizetype seen = f.server.requests().size();
        // Add-on 31, with can_change 0: the click must neither untick the box nor reach the
        // server.
        auto* locked = PageFixture::child<CourseInCart>(page)->addOns()[2];
        locked->box()->click();
        QVERIFY(locked->box()->isChecked());
        PageFixture::child<CourseInCart>(page)->removeButton()->click();
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        auto* sheet = engine::navigator().currentPage()->findChild<DeleteConformation*>();
        if (!sheet)
            sheet = qobject_cast<DeleteConformation*>(engine::navigator().currentPage());
        QVERIFY(sheet);
        sheet->cancelButton()->click();
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        // That nothing is sent cannot be waited for, so a stray request gets a moment to arrive
        // before the count is compared.
        QTest::qWait(50);
        QCOMPARE(f.server.requests().size(), seen);
    }

    // A tick that meets a cart of another university opens the conflict sheet.
    void aConflictingTickOpensTheConflictSheet() {
        PageFixture f;
        f.signInAsStudent();
        // Replaces the fixture's successful reply to "cart/add"; the status 407 is the answer that
        // has to lead to the sheet.
        f.server.on(QStringLiteral("cart/add"),
                    ScriptedReply::json(407, CartFixture::envelope("null", false)));
        Cart* page = f.loaded();
        QVERIFY(page);
        // The unticked attendance add-on, since ticking sends "cart/add" while unticking would
        // send a removal.
        auto* box = PageFixture::child<CourseInCart>(page)->addOns()[1]->box();
        box->click();
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        QWidget* top = engine::navigator().currentPage();
        QVERIFY(qobject_cast<AlertToAddCartBottomSheet*>(top) ||
                top->findChild<AlertToAddCartBottomSheet*>());
    }

    // A load that fails ends the placeholder, says why and offers a retry that loads again.
    void aFailedLoadOffersARetry_data() {
        // `prefix` builds the object names: "cart" gives cartError and cartRetry, "plans" gives
        // plansError and plansRetry.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("cart") << "carts"
                              << "cart";
        QTest::newRow("plans") << "installments"
                               << "plans";
    }
    void aFailedLoadOffersARetry() {
        QFETCH(QString, path);
        QFETCH(QString, prefix);
        PageFixture f;
        f.signInAsStudent();
        const QByteArray good = path == u"carts" ? CartFixture::envelope(fullCart) : plans("25.000");
        // The replies are used in turn: the first load is refused and the retry gets the good one.
        // The other path keeps its successful default.
        f.server.on(path, QList<ScriptedReply>{ScriptedReply::json(200, CartFixture::envelope("null", false)),
                                               ScriptedReply::json(200, good)});
        Cart* page = f.loaded();
        QVERIFY(page);
        QVERIFY(!PageFixture::child<CartLoading>(page));
        QVERIFY(PageFixture::child<QLabel>(page, prefix + QStringLiteral("Error")));
        auto* retry = PageFixture::child<QAbstractButton>(page, prefix + QStringLiteral("Retry"));
        QVERIFY(retry);
        retry->click();
        // The block appears last in both cases, since the plans follow the cart. It therefore also
        // shows that a retried cart load goes on to ask for the plans.
        QTRY_VERIFY(PageFixture::child<CartInstallmentsWidget>(page));
        QVERIFY(!PageFixture::child<QLabel>(page, prefix + QStringLiteral("Error")));
        // The id comes from selected_option of the plans that finally arrived.
        QCOMPARE(f.cart->installmentOptionId.value(), 31);
    }

    // "Clear" asks first: "Cancel" sends nothing, "Clear" empties the cart and shows the empty state.
    void clearingAsksFirst() {
        PageFixture f;
        f.signInAsStudent();
        Cart* page = f.loaded();
        QVERIFY(page);
        const qsizetype seen = f.server.requests().size();
        page->clearButton()->click();
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        auto* sheet = engine::navigator().currentPage()->findChild<DeleteCartWidgetConfirmation*>();
        if (!sheet)
            sheet = qobject_cast<DeleteCartWidgetConfirmation*>(engine::navigator().currentPage());
        QVERIFY(sheet);
        sheet->cancelButton()->click();
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(f.server.requests().size(), seen);

        // Scripted before the click, because the page reloads the cart once the removal is done
        // and must then find it empty.
        f.server.on(QStringLiteral("carts"), ScriptedReply::json(200, CartFixture::envelope(emptyCart)));
        page->clearButton()->click();
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        sheet = engine::navigator().currentPage()->findChild<DeleteCartWidgetConfirmation*>();
        if (!sheet)
            sheet = qobject_cast<DeleteCartWidgetConfirmation*>(engine::navigator().currentPage());
        QVERIFY(sheet);
        sheet->clearButton()->click();
        QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("cart/remove")).isEmpty());
        // The whole cart goes in a single removal of type "All", not in one request for each row.
        QCOMPARE(f.lastBody(QStringLiteral("cart/remove")).value(QStringLiteral("type")).toString(),
                 QStringLiteral("All"));
        // The empty state replaces the rows on the same page, hence the same `page` pointer and
        // the unchanged route below.
        QTRY_VERIFY(PageFixture::child<QWidget>(page, QStringLiteral("emptyCart")));
        QVERIFY(page->clearButton()->isHidden());
        QCOMPARE(f.route(), QStringLiteral("/Cart"));
    }

    // The block: the chosen card and its schedule; another card reloads its plan without the
    // block's loading state; a plan that does not come keeps the option before and says why.
    void choosingAnOptionReloadsItsPlan_data() {
        QTest::addColumn<bool>("planComes");
        QTest::newRow("the plan comes") << true;
        QTest::newRow("the plan is refused") << false;
    }
    void choosingAnOptionReloadsItsPlan() {
        QFETCH(bool, planComes);
        PageFixture f;
        f.signInAsStudent();
        // The first reply serves the opening and the second the choice of option 32. Only the
        // first has a lecture price, 2.500, which draws the lecture line checked below.
        f.server.on(
            QStringLiteral("installments"),
            QList<ScriptedReply>{ScriptedReply::json(200, plans("25.000", false, "2.500")),
                                 ScriptedReply::json(200, planComes ? plans("40.000")
                                                                    : CartFixture::envelope("null", false))});
        Cart* page = f.loaded();
        QVERIFY(page);
        auto* block = PageFixture::child<CartInstallmentsWidget>(page);
        QVERIFY(block);
        QCOMPARE(PageFixture::textOf(page, "optionPlanTotal"), QStringLiteral("40.000 "));
        // The server's "10" gains a decimal here, while a cart row shows its "20" as "(-20%)".
        QCOMPARE(PageFixture::textOf(page, "optionDiscount"), QStringLiteral("(-10.0%)"));
        // The first payment of the schedule is marked as the down payment, and having no date it
        // is due at once.
        QCOMPARE(PageFixture::textOf(page, "paymentName"), QStringLiteral("First (Down Payment)"));
        QCOMPARE(PageFixture::textOf(page, "paymentDate"), QStringLiteral("Right Now"));
        QCOMPARE(PageFixture::textOf(page, "paymentDate", 1), QStringLiteral("On 2026-01-01"));
        // One line although the schedule has two payments: the lecture price belongs to the plan
        // as a whole.
        QCOMPARE(page->findChildren<QLabel*>(QStringLiteral("paymentLectures")).size(), 1);
        // U+2066 and U+2069 are the Unicode marks that isolate a left-to-right run, so the amount
        // and the currency keep their order inside right-to-left text. They are part of the
        // button's text and of the comparison.
        QCOMPARE(block->payButton()->text(), QStringLiteral("Pay Now \u206625.000 KD\u2069"));
        // The card already chosen sends nothing.
        const qsizetype before = f.server.requestsTo(QStringLiteral("installments")).size();
        const int shown = f.cart->scrollToEndRequests.value();
        engine::detach(f.cart.get(), block->choose(0));
        // It still brings the plan into view, a moment later: counted before the next choice.
        QTRY_COMPARE(f.cart->scrollToEndRequests.value(), shown + 1);
        QCOMPARE(f.server.requestsTo(QStringLiteral("installments")).size(), before);

        // Read only after the scroll of the first choice has arrived; otherwise that late one
        // could be counted as the answer to this choice.
        const int asked = f.cart->scrollToEndRequests.value();
        engine::detach(f.cart.get(), block->choose(1));
        // Checked without waiting: the flag must be up as soon as choose() hands control back,
        // before the reply can be processed.
        QVERIFY(f.cart->installmentOptionLoading.value());
        QTRY_VERIFY(!f.cart->installmentOptionLoading.value());
        QCOMPARE(f.server.requestsTo(QStringLiteral("installments"))
                     .last()
                     .queryValue(QStringLiteral("installment_option_id")),
                 QStringLiteral("32"));
        // A choice has its own loading flag, so the state of the block's first load stays
        // untouched and the block does not fall back to its placeholder.
        QVERIFY(!f.cart->plansLoad.state.value().isLoading());
        // The chosen id moves only when the new plan arrives. A refusal leaves 31, and with it
        // index 0, so the schedule and the selection still belong together.
        QCOMPARE(f.cart->installmentOptionId.value(), planComes ? 32 : 31);
        QCOMPARE(f.cart->selectedInstallmentIndex(), planComes ? 1 : 0);
        if (planComes) {
            // Looked up again because the new plan may be drawn in a new widget, in which case the
            // pointer from before the reload would no longer be valid.
            block = PageFixture::child<CartInstallmentsWidget>(page);
            QTRY_COMPARE(block->payButton()->text(), QStringLiteral("Pay Now \u206640.000 KD\u2069"));
            QTRY_COMPARE(f.cart->scrollToEndRequests.value(), asked + 1);
        } else {
            QTRY_VERIFY(PageFixture::child<QAbstractButton>(page, QStringLiteral("plansRetry")));
        }
    }

    // One option without a discount: no cards, the server's reason on a sheet.
    void oneOptionShowsWhyItIsPaidAtOnce() {
        PageFixture f;
        f.signInAsStudent();
        f.server.on(QStringLiteral("installments"), ScriptedReply::json(200, plans("25.000", true)));
        Cart* page = f.loaded();
        QVERIFY(page);
        QVERIFY(!PageFixture::child<InstallmentsItemWidget>(page));
        auto* why = PageFixture::child<QLabel>(page, QStringLiteral("declaration"));
        QVERIFY(why);
        // The label is not a button and has no click(), so its signal is emitted by hand. The cast
        // is unchecked and requires the label named "declaration" to be a TapLabel.
        emit static_cast<TapLabel*>(why)->clicked();
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        // The sheet shows the `message` of the plans reply, looked up on the page now on top.
        QCOMPARE(PageFixture::textOf(engine::navigator().currentPage(), "declarationText"),
                 QStringLiteral("Why at once"));
    }

    // Pay Now: a guest signs in, a student goes to the checkout with the first payment, and while
    // the server is not live anyone goes to the store purchase of the cart's first item.
    void payNowLeadsOn_data() {
        QTest::addColumn<bool>("guest");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("route");
        QTest::newRow("student") << false << true << "/Confirmation";
        QTest::newRow("guest") << true << true << "/Login";
        // Not live takes precedence over being a guest: this row is not signed in, yet it must
        // stay on "/Cart" and not reach "/Login".
        QTest::newRow("not live") << true << false << "/Cart";
    }
    void payNowLeadsOn() {
        QFETCH(bool, guest);
        QFETCH(bool, live);
        QFETCH(QString, route);
        PageFixture f;
        if (!guest)
            f.signInAsStudent();
        // Starts with a value the hook would not pass, so the last comparison also proves that a
        // live server never calls it.
        QString stored = QStringLiteral("<none>");
        kitPages().storePurchase = [&stored](const QString& name) { stored = name; };
        Cart* page = f.loaded();
        QVERIFY(page);
        // Changed after the page has loaded and just before the click, so the button must read the
        // value when it is pressed, not when it was built.
        serverIsLive = live;
        PageFixture::child<CartInstallmentsWidget>(page)->payButton()->click();
        // When the server is not live the route is already "/Cart" and this passes at once; the
        // recorded name below is the real check there.
        QTRY_COMPARE(f.route(), route);
        // The checkout receives the first payment as bare text, without the currency the button
        // shows.
        if (route == u"/Confirmation")
            QCOMPARE(engine::navigator().arguments().toString(), QStringLiteral("25.000"));
        // "Algebra" is the first course. The debt listed ahead of it in the cart does not count as
        // an item to buy.
        QCOMPARE(stored, live ? QStringLiteral("<none>") : QStringLiteral("Algebra"));
    }
};

// Creates the application object the widgets need and runs the class. The .moc include has to come
// after the class, because Q_OBJECT is used in a source file and the generated code needs the full
// definition.
QTEST_MAIN(CartPageTest)
#include "tst_cart_page.moc"
