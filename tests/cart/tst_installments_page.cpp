// The instalment plans page against a scripted server: what it shows of a plan, choosing another
// option through its sheet, its pay button's words and where it leads, and a plan that did not come.
#include "cart_fixture.h"

#include "models/name_model.h"
#include "pages/student/Cart/installments_page.h"
#include "router/app_pages.h"
#include "widgets/tap_frame.h"

#include <QAbstractButton>
#include <QLabel>

using testing::CartFixture;
using testing::ScriptedReply;

namespace {

// Writes one instalment as JSON text. An empty date leaves the member out instead of sending an
// empty one, and `extra` is spliced in before the closing brace, so it has to begin with a comma,
// as ,"down_payment":true does.
QByteArray instalment(const QByteArray& name, const QByteArray& date, const QByteArray& total,
                      const QByteArray& extra = {}) {
    return "{\"name\":\"" + name + "\"" + (date.isEmpty() ? QByteArray() : ",\"date\":\"" + date + "\"") +
           ",\"total\":\"" + total + "\",\"New Subscription\":\"" + total +
           "\",\"Lectures\":\"0\",\"old_subscriptions\":[]" + extra + "}";
}

// A plan of two options whose first total is `firstTotal`, with `instalments`.
QByteArray plan(const QByteArray& firstTotal, const QByteArray& instalments,
                const QByteArray& message = "Pay in parts") {
    // Option 31 is the selected one, and a first total of 38.000 agrees with its 5% off 40.000.
    // `instalments` is a comma-separated run of objects; the array's brackets are added here.
    return CartFixture::envelope(
        "{\"total\":\"40.000\",\"message\":\"" + message +
        "\",\"installment_options\":[{\"id\":31,\"name\":\"Full\",\"discount_percentage\":\"5\","
        "\"total_after_discount\":\"" +
        firstTotal +
        "\"},{\"id\":32,\"name\":\"Three\",\"discount_percentage\":\"0\",\"total_after_discount\":\"40.000\"}"
        "],"
        "\"selected_option\":{\"id\":31},\"installment_discount\":\"0.000\",\"installments\":[" +
        instalments + "],\"total_lectures_price\":\"0.000\"}");
}

class PageFixture : public CartFixture {
public:
    PageFixture() {
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/home", "/Login", "/Confirmation"}) {
            // The builder runs after this loop has moved on, so it holds its own copy of the
            // route.
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        // The page under test comes from the app's own table, so it is built the way the app
        // builds it.
        for (const engine::RouteEntry& entry : AppPages::routes())
            if (entry.path == u"/InstallmentsPage")
                routes.push_back(entry);
        engine::navigator().setRoutes(std::move(routes));
        // The pay button's words follow the stored language; the rows here are English.
        models::setCurrentLanguageCode(QStringLiteral("en"));
        openCart();
    }
    InstallmentsPage* open() {
        // The push is not awaited; the page is read right after it. The cast gives null if
        // something else is on top, and loaded() turns that into a failed wait.
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/InstallmentsPage")));
        auto* page = qobject_cast<InstallmentsPage*>(engine::navigator().currentPage());
        return page;
    }
    // The rows repeat their object names, so `index` picks the row. A label that isn't there gives
    // an empty text, which then fails the comparison instead of ending the run.
    static QString textOf(QWidget* page, const char* name, int index = 0) {
        const QList<QLabel*> labels = page->findChildren<QLabel*>(QString::fromLatin1(name));
        return index < labels.size() ? labels[index]->text() : QString();
    }
};

// The pay button exists once a plan is shown, so it marks the end of a good load; after a refused
// first load it stays null.
bool loaded(InstallmentsPage* page) {
    return page && page->payButton() != nullptr;
}

} // namespace

class InstallmentsPageTest : public QObject {
    Q_OBJECT

private slots:
    // The page opens without naming an option, and the server's selected_option, 31, becomes the
    // choice in both the cart and the page.
    void aPlanShowsItsOptionAndItsInstalments() {
        PageFixture f;
        f.signInAsStudent();
        f.server.on(QStringLiteral("installments"),
                    ScriptedReply::json(
                        200, plan("38.000", instalment("First", "", "20.000", ",\"down_payment\":true") +
                                                "," + instalment("Second", "2024-05-01", "18.000"))));
        InstallmentsPage* page = f.open();
        QTRY_VERIFY(loaded(page));
        QCOMPARE(f.cart->installmentOptionId.value(), 31);
        QCOMPARE(page->chosen.value().id, 31);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("optionChooser")));
        QCOMPARE(PageFixture::textOf(page, "planTotal"), QStringLiteral("40.000 KD"));
        QCOMPARE(PageFixture::textOf(page, "optionDiscount"), QStringLiteral("(-5%)"));
        QCOMPARE(PageFixture::textOf(page, "optionTotal"), QStringLiteral("38.000 KD"));
        // The first instalment is a down payment without a date, which gives the suffix and "Right
        // Now"; the dated one has 2024-05-01 rewritten with slashes.
        QCOMPARE(PageFixture::textOf(page, "installmentName", 0), QStringLiteral("First (Down Payment)"));
        QCOMPARE(PageFixture::textOf(page, "installmentDate", 0), QStringLiteral("Right Now"));
        QCOMPARE(PageFixture::textOf(page, "installmentDate", 1), QStringLiteral("On 2024/05/01"));
        QCOMPARE(PageFixture::textOf(page, "installmentTotal", 1), QStringLiteral("18.000 KD"));
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("plansMessage")));
        QCOMPARE(page->payLabel(),
                 QStringLiteral("Pay  Installments 20.000 KD")); // "installments" translated
        QCOMPARE(
            f.server.requestsTo(QStringLiteral("installments")).last().queryValue("installment_option_id"),
            QString());
    }

    // A first total of zero outweighs the number of instalments: with two of them the words are
    // still "Pay Now" and the chooser is gone. Otherwise one instalment reads "All" and two read
    // "Installments"; the amount is the first instalment's in the three rows.
    void thePayButtonsWords_data() {
        QTest::addColumn<QByteArray>("firstTotal");
        QTest::addColumn<int>("instalments");
        QTest::addColumn<bool>("chooser");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing to pay now") << QByteArray("0.000") << 2 << false << "  Pay Now 20.000 KD";
        QTest::newRow("one instalment") << QByteArray("38.000") << 1 << true << "Pay  All 20.000 KD";
        QTest::newRow("several") << QByteArray("38.000") << 2 << true << "Pay  Installments 20.000 KD";
    }
    void thePayButtonsWords() {
        QFETCH(QByteArray, firstTotal);
        QFETCH(int, instalments);
        QFETCH(bool, chooser);
        QFETCH(QString, label);
        PageFixture f;
        f.signInAsStudent();
        QByteArray rows = instalment("First", "", "20.000");
        if (instalments > 1)
            rows += "," + instalment("Second", "2024-06-01", "20.000");
        f.server.on(QStringLiteral("installments"), ScriptedReply::json(200, plan(firstTotal, rows)));
        InstallmentsPage* page = f.open();
        QTRY_VERIFY(loaded(page));
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("optionChooser")) != nullptr, chooser);
        QCOMPARE(page->payButton()->text(), label);
    }

    // The sheet's choice loads its own plan without the page's loader; the option is taken with it.
    void anotherOptionIsTakenWithItsPlan_data() {
        QTest::addColumn<bool>("planComes");
        QTest::addColumn<int>("option");
        QTest::newRow("the plan comes") << true << 32;
        QTest::newRow("the plan is refused") << false << 31;
    }
    void anotherOptionIsTakenWithItsPlan() {
        QFETCH(bool, planComes);
        QFETCH(int, option);
        PageFixture f;
        f.signInAsStudent();
        // Both plans name 31 as selected_option. An option of 32 at the end can therefore come
        // from the sheet's choice alone, not from the reply.
        const QByteArray first = plan("38.000", instalment("First", "", "20.000"));
        f.server.on(QStringLiteral("installments"),
                    QList<ScriptedReply>{
                        ScriptedReply::json(200, first),
                        ScriptedReply::json(200, planComes ? first : CartFixture::envelope("null", false))});
        InstallmentsPage* page = f.open();
        QTRY_VERIFY(loaded(page));
        // choose() waits for the sheet, so it is left running while the case taps a row in it.
        engine::detach(page, page->choose());
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        // While the sheet is open it is the navigator's current page, and its rows are named after
        // the option's id.
        auto* row = engine::navigator().currentPage()->findChild<TapFrame*>(QStringLiteral("option32"));
        QVERIFY(row);
        emit row->tapped();
        QTRY_COMPARE(
            f.server.requestsTo(QStringLiteral("installments")).last().queryValue("installment_option_id"),
            QStringLiteral("32"));
        // Loading may end before choose() has gone on to take the option; the short wait covers
        // that step, and gives a wrong change time to show after a refusal.
        QTRY_VERIFY(!f.cart->plansLoad.state.value().isLoading());
        QTest::qWait(20);
        QCOMPARE(f.cart->installmentOptionId.value(), option);
        QCOMPARE(page->chosen.value().id, option);
    }

    // With one option the chooser is still drawn, but choose() opens no sheet. An empty message
    // draws no label, and an empty instalment list still ends in a loaded page with its pay
    // button.
    void onePlanOptionOpensNoChooser() {
        PageFixture f;
        f.signInAsStudent();
        f.server.on(
            QStringLiteral("installments"),
            ScriptedReply::json(200, CartFixture::envelope(
                                         "{\"total\":\"40.000\",\"message\":\"\",\"installment_options\":[{"
                                         "\"id\":31,\"name\":\"Full\",\"total_after_discount\":\"40.000\"}],"
                                         "\"selected_option\":{\"id\":31},\"installment_discount\":\"0\","
                                         "\"installments\":[],\"total_lectures_price\":\"0\"}")));
        InstallmentsPage* page = f.open();
        QTRY_VERIFY(loaded(page));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("optionChooser")));
        engine::detach(page, page->choose());
        QTest::qWait(20);
        QVERIFY(!engine::navigator().isOverlayOpen());
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("plansMessage")));
    }

    void payingLeadsToTheCheckoutOrToSignIn_data() {
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("route");
        QTest::newRow("student") << false << "/Confirmation";
        QTest::newRow("guest") << true << "/Login";
    }
    // A guest sees the plan like a student does; signing in is asked for when the pay button is
    // clicked.
    void payingLeadsToTheCheckoutOrToSignIn() {
        QFETCH(bool, guest);
        QFETCH(QString, route);
        PageFixture f;
        if (!guest)
            f.signInAsStudent();
        f.server.on(QStringLiteral("installments"),
                    ScriptedReply::json(200, plan("38.000", instalment("First", "", "20.000"))));
        InstallmentsPage* page = f.open();
        QTRY_VERIFY(loaded(page));
        page->payButton()->click();
        QTRY_COMPARE(f.route(), route);
        // The checkout is handed the first instalment's 20.000 as its argument, not the option's
        // 38.000.
        if (!guest)
            QCOMPARE(engine::navigator().arguments().toString(), QStringLiteral("20.000"));
    }

    // A plan that does not come leaves no page waiting: why, and a retry that loads it.
    void aPlanThatDoesNotComeOffersARetry() {
        PageFixture f;
        f.signInAsStudent();
        f.server.on(QStringLiteral("installments"),
                    QList<ScriptedReply>{
                        ScriptedReply::json(200, CartFixture::envelope("null", false)),
                        ScriptedReply::json(200, plan("38.000", instalment("First", "", "20.000")))});
        InstallmentsPage* page = f.open();
        QAbstractButton* retry = nullptr;
        // The condition is evaluated again until the button is there, and the assignment inside it
        // keeps the pointer from the last try.
        QTRY_VERIFY((retry = page->findChild<QAbstractButton*>(QStringLiteral("installmentsRetry"))) !=
                    nullptr);
        QVERIFY(!page->payButton());
        retry->click();
        QTRY_VERIFY(loaded(page));
        // The retry takes the selected option just as a good first load does.
        QCOMPARE(f.cart->installmentOptionId.value(), 31);
    }
};

QTEST_MAIN(InstallmentsPageTest)
#include "tst_installments_page.moc"
