// The payment page over a stand-in of the web view, the paid dialog, and the store purchase page
// over the local store: what a student sees and what reaches the server or the device.
#include "../cart/cart_fixture.h"
#include "../cart/checkout_pages_fixture.h"

#include "Controller/controller_views.h"
#include "constants/route_names.h"
#include "engine/async/later_turn.h"
#include "engine/purchase/store.h"
#include "media/media_face.h"
#include "pages/InAppPurchaseView/app_purchase.h"
#include "pages/InAppPurchaseView/app_purchase_view.h"
#include "pages/student/Cart/confirmation.h"
#include "pages/student/Cart/webview_page.h"
#include "widgets/kit_pages.h"
#include "widgets/successfully_paid_dialog_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

Q_DECLARE_METATYPE(std::optional<qint64>)

using engine::store::LocalStore;
using engine::store::ProductDetails;
using engine::store::PurchaseDetails;
using engine::store::PurchaseStatus;
using testing::await;
using testing::CartFixture;
using testing::ScriptedReply;

namespace {

// Stands in for the web view: it reports the addresses the test gives, on a later turn as
// WebEngine does, and the link it was asked to load.
class FakeGateway : public PaymentWebView {
public:
    explicit FakeGateway(QWidget* parent)
        : m_widget(new QLabel(QStringLiteral("gateway"), parent)) {
        m_widget->setAccessibleName(QStringLiteral("gateway"));
        shown = this;
    }
    ~FakeGateway() override {
        if (shown == this)
            shown = nullptr;
        delete m_widget.data();
    }
    QWidget* widget() const override { return m_widget; }
    void load(const QUrl& address) override {
        loaded.append(address);
        report(address);
    }
    void report(const QUrl& address) {
        QTimer::singleShot(0, this, [this, address] {
            emit loadingChanged(true);
            emit urlChanged(address);
            emit loadingChanged(false);
        });
    }

    void answerPermission(int id, bool allow) override { answers.append({id, allow}); }

    static inline QPointer<FakeGateway> shown;
    QList<QUrl> loaded;
    QList<std::pair<int, bool>> answers;

private:
    QPointer<QWidget> m_widget;
};

QByteArray ok(const QByteArray& data) {
    return CartFixture::envelope(data);
}

// The checkout's fixture with the payment page over the stand-in, the checkout's own route and,
// unless told otherwise, a subscriptions route.
struct PaymentFixture : CartFixture {
    explicit PaymentFixture(bool subscriptionsPage = true) {
        paymentWebViewFactory() = [](QWidget* parent) -> std::unique_ptr<PaymentWebView> {
            return std::make_unique<FakeGateway>(parent);
        };
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/Splash", "/home", "/Cart", "/InitialSettings", "/Subscriptions"}) {
            const QString route = QString::fromLatin1(name);
            if (subscriptionsPage || route != RouteName::subscriptions)
                routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        for (const engine::RouteEntry& entry : AppPages::routes())
            if (entry.path == RouteName::confirmation)
                routes.push_back(entry);
        engine::navigator().setRoutes(std::move(routes));
        server.on(QStringLiteral("user/my_wallet"), ScriptedReply::json(200, ok("\"12.000\"")));
        signInAsStudent();
        openCart();
    }
    ~PaymentFixture() {
        // The pages go (and start their reloads) while the server still answers.
        engine::navigator().reset();
        QTest::qWait(100);
        paymentWebViewFactory() = {};
    }

    // Places an order whose reply carries `link`, and waits for its payment page.
    WebViewContainer* placeOrder(const QByteArray& link = "https://pay.example/start") {
        server.on(QStringLiteral("order/create"),
                  ScriptedReply::json(
                      200, ok("{\"payment_link\":\"" + link + "\",\"order_ids\":[5,6],\"coins\":3}")));
        await(cart->createOrder());
        return shownPage();
    }
    WebViewContainer* shownPage() const {
        if (!QTest::qWaitFor(
                [] { return qobject_cast<WebViewContainer*>(engine::navigator().currentPage()); }))
            return nullptr;
        return qobject_cast<WebViewContainer*>(engine::navigator().currentPage());
    }
    QList<SuccessfullyPaidDialogWidget*> dialogs() const {
        QList<SuccessfullyPaidDialogWidget*> open;
        for (auto* d : host->window()->findChildren<SuccessfullyPaidDialogWidget*>())
            if (d->isVisible())
                open.append(d);
        return open;
    }
};

// The student on the checkout, opened from the cart for a 50 KD first payment (10 KD of debts),
// with 12.5 KD of her wallet and 40 of her 120 coins (0.1 KD each) applied.
struct CheckoutFixture : PaymentFixture {
    CheckoutFixture() {
        server.on(QStringLiteral("installments"),
                  ScriptedReply::json(200, ok(testing::CheckoutPagesFixture::checkoutPlan())));
        server.on(QStringLiteral("user/my_coupons"),
                  ScriptedReply::json(200, ok(testing::CheckoutPagesFixture::couponsData())));
        server.on(QStringLiteral("user/my_coins"), ScriptedReply::json(200, ok(coinsData(120))));
        server.on(QStringLiteral("user/my_wallet"), ScriptedReply::json(200, ok("\"12.500\"")));
        server.on(QStringLiteral("terms"), ScriptedReply::json(200, ok("\"<p>Terms</p>\"")));
        drawer = registerOrKeep<MyDrawerController>();
        await(cart->getInstallments(0));
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::cart));
        engine::detach(nullptr,
                       engine::navigator().pushNamed(RouteName::confirmation, QStringLiteral("50.000")));
        page = qobject_cast<Confirmation*>(engine::navigator().currentPage());
        if (!page || !QTest::qWaitFor([this] { return !page->loadsRunning(); }))
            return;
        cart->balanceUse = QStringLiteral("12.5");
        cart->balanceSliderValue = 12.5;
        cart->coinsUse = QStringLiteral("40");
        cart->coinsSliderValue = 40.0;
    }
    ~CheckoutFixture() { drawer.reset(); }

    static QByteArray coinsData(int coins) {
        return "{\"coins\":" + QByteArray::number(coins) + ",\"coin_to_dinar\":\"0.1\"}";
    }
    QString notice() const {
        auto* label = page ? page->findChild<QLabel*>(QStringLiteral("paymentNotTaken")) : nullptr;
        return label && label->isVisibleTo(page) ? label->accessibleName() : QString();
    }

    QPointer<Confirmation> page;
    std::shared_ptr<MyDrawerController> drawer;
};

QStringList textsOf(const QWidget* dialog) {
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts.append(label->accessibleName());
    return texts;
}

} // namespace

class PaymentPages : public QObject {
    Q_OBJECT

private slots:
    // The way out follows the address on show: the arrow on the gateway's own pages, "Cancel" on
    // every other, so that no page leaves the student without one. Either closes the page alone.
    void theWayOutFollowsTheAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("arrow");
        QTest::newRow("another page") << "https://pay.example/card" << false;
        QTest::newRow("upayments, any capitals") << "https://pay.example/UPayments/pay" << true;
        QTest::newRow("nbkpayment in the query") << "https://pay.example/r?via=NBKPayment" << true;
    }
    void theWayOutFollowsTheAddress() {
        QFETCH(QString, address);
        QFETCH(bool, arrow);
        PaymentFixture f;
        WebViewContainer* page = f.placeOrder();
        QVERIFY(page);
        QVERIFY(FakeGateway::shown);
        QCOMPARE(FakeGateway::shown->loaded, QList<QUrl>{QUrl(QStringLiteral("https://pay.example/start"))});
        QTRY_COMPARE(page->currentUrl.value(), QStringLiteral("https://pay.example/start"));
        QVERIFY(page->wayOut());
        QCOMPARE(page->wayOut()->accessibleName(), QStringLiteral("Cancel"));

        FakeGateway::shown->report(QUrl(address));
        QTRY_COMPARE(page->currentUrl.value(), address);
        QCOMPARE(page->showsBackArrow(), arrow);
        QCOMPARE(page->wayOut()->accessibleName(), arrow ? QStringLiteral("Back") : QStringLiteral("Cancel"));
        QTRY_VERIFY(page->wayOut() && page->wayOut()->isVisible());
        // A later address without the words takes the arrow away again.
        FakeGateway::shown->report(QUrl(QStringLiteral("https://pay.example/3ds")));
        QTRY_VERIFY(!page->showsBackArrow());

        QPointer<WebViewContainer> guard(page);
        const int depth = engine::navigator().depth();
        QTest::mouseClick(page->wayOut(), Qt::LeftButton);
        QCOMPARE(engine::navigator().depth(), depth - 1);
        QTRY_VERIFY(!guard);
        QVERIFY(f.dialogs().isEmpty());
    }

    // The gateway's return address with "completed" (exact case, anywhere) ends the payment once:
    // the page closes and one dialog confirms this order's subscriptions.
    void aCompletedAddressEndsThePaymentOnce_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("paid");
        QTest::newRow("the path") << "https://pay.example/gateway/t/completed" << true;
        QTest::newRow("a query value") << "https://pay.example/r?status=completed" << true;
        QTest::newRow("a capital C") << "https://pay.example/r/Completed" << false;
        QTest::newRow("all capitals") << "https://pay.example/r/COMPLETED" << false;
        QTest::newRow("cancelled") << "https://pay.example/gateway/t/cancelled" << false;
    }
    void aCompletedAddressEndsThePaymentOnce() {
        QFETCH(QString, address);
        QFETCH(bool, paid);
        PaymentFixture f;
        WebViewContainer* page = f.placeOrder();
        QVERIFY(page);
        QTRY_VERIFY(!page->currentUrl.value().isEmpty());
        QPointer<WebViewContainer> guard(page);
        // Reported twice at once, as a redirect and its page are.
        emit FakeGateway::shown->urlChanged(QUrl(address));
        emit FakeGateway::shown->urlChanged(QUrl(address));
        QTest::qWait(50);
        if (!paid) {
            QVERIFY(guard);
            QCOMPARE(engine::navigator().currentPage(), page);
            QVERIFY(f.dialogs().isEmpty());
            return;
        }
        QTRY_VERIFY(!guard);
        QTRY_COMPARE(f.dialogs().size(), 1);
        const QStringList texts = textsOf(f.dialogs().first());
        QVERIFY(texts.contains(QStringLiteral("Paid successfully")));
        QVERIFY(texts.contains(QStringLiteral("You have paid Subscription #5")));
        QVERIFY(texts.contains(QStringLiteral("You have paid Subscription #6")));
        QVERIFY(texts.contains(QStringLiteral("Congratulations, you have won\n 3 coins")));
        QTest::qWait(50);
        QCOMPARE(f.dialogs().size(), 1);
    }

    // What the payment changed is read again from the server once the page is left, however it was.
    void leavingThePageReloadsTheCartTheHomeAndTheBalance() {
        PaymentFixture f;
        WebViewContainer* page = f.placeOrder();
        QVERIFY(page);
        QTRY_VERIFY(!page->currentUrl.value().isEmpty());
        QTest::qWait(100); // the loads the order itself started
        const qsizetype homes = f.server.requestsTo(QStringLiteral("home")).size();
        qsizetype seen = f.server.requests().size();
        f.cart->walletBalance = QString();
        QTest::mouseClick(page->wayOut(), Qt::LeftButton);
        QTRY_COMPARE(f.cart->walletBalance.value(), QStringLiteral("12.000"));
        const QStringList paths = f.pathsSince(seen);
        QVERIFY2(paths.contains(QStringLiteral("carts")), qPrintable(paths.join(u' ')));
        QVERIFY(paths.contains(QStringLiteral("user/my_wallet")));
        QCOMPARE(f.server.requestsTo(QStringLiteral("home")).size(), homes + 1);
    }

    // A payment page left without its success address (declined or cancelled on the gateway, or
    // the student's own Cancel at once) brings the student back to a checkout that says the payment
    // did not go through and shows what the server holds now: the balance and coins it kept for the
    // unpaid order are no longer applied, and Pay Now asks the plan's first payment, as the order
    // it sends will.
    void aPaymentLeftWithoutSuccessIsSaidAndTheCheckoutReadAgain_data() {
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("declined") << QStringList{"https://pay.example/gateway/t/failed"};
        QTest::newRow("cancelled on the gateway") << QStringList{"https://pay.example/gateway/t/cancelled"};
        QTest::newRow("the student's Cancel at once") << QStringList{};
    }
    void aPaymentLeftWithoutSuccessIsSaidAndTheCheckoutReadAgain() {
        QFETCH(QStringList, addresses);
        CheckoutFixture f;
        QVERIFY(f.page);
        QTRY_COMPARE(f.page->payButton()->text(), QStringLiteral("Pay Now \u206633.50 KD\u2069"));
        QVERIFY(f.notice().isEmpty());
        WebViewContainer* gateway = f.placeOrder();
        QVERIFY(gateway);
        const QByteArray sent = f.server.requestsTo(QStringLiteral("order/create")).value(0).body;
        QVERIFY2(sent.contains("\"balance\":12.5") && sent.contains("\"coins\":\"40.0\""), sent.constData());
        // The server now keeps 10 KD of the wallet and 30 coins for the unpaid order; the plan's first
        // payment came down to 45 KD.
        f.server.on(QStringLiteral("user/my_wallet"), ScriptedReply::json(200, ok("\"2.500\"")));
        f.server.on(QStringLiteral("user/my_coins"),
                    ScriptedReply::json(200, ok(CheckoutFixture::coinsData(10))));
        QByteArray plan = testing::CheckoutPagesFixture::checkoutPlan();
        plan.replace("\"total\":\"50.000\",\"total_no_debts\":\"40.000\"",
                     "\"total\":\"45.000\",\"total_no_debts\":\"35.000\"");
        f.server.on(QStringLiteral("installments"), ScriptedReply::json(200, ok(plan)));
        for (const QString& address : addresses) {
            FakeGateway::shown->report(QUrl(address));
            QTRY_COMPARE(gateway->currentUrl.value(), address);
        }
        QTRY_VERIFY(!gateway->currentUrl.value().isEmpty());
        qsizetype seen = f.server.requests().size();
        QTest::mouseClick(gateway->wayOut(), Qt::LeftButton);
        QTRY_COMPARE(engine::navigator().currentPage(), static_cast<QWidget*>(f.page.data()));
        QTRY_COMPARE(f.notice(), QStringLiteral("The payment did not go through"));
        QTRY_VERIFY(f.page->payButton()->isEnabled());
        const QStringList paths = f.pathsSince(seen);
        // The plans are asked for the option in force, so with its query.
        QVERIFY2(testing::CartFixture::allAsked(paths,
                                                {"carts", "installments", "user/my_wallet", "user/my_coins"}),
                 qPrintable(paths.join(u' ')));
        QCOMPARE(f.cart->balanceUse.value(), QStringLiteral("2.5"));
        QCOMPARE(f.cart->coinsUse.value(), QStringLiteral("10"));
        QCOMPARE(testing::CheckoutPagesFixture::textOf(f.page, "amountToPay"), QStringLiteral("45.00 KD"));
        // 45 less 1 KD of coins and 2.50 of balance.
        QCOMPARE(f.page->payButton()->text(), QStringLiteral("Pay Now \u206641.50 KD\u2069"));
        QVERIFY(f.dialogs().isEmpty());
    }

    // Once the gateway took the payment, the checkout it was paid from closes with the payment page:
    // nothing is left on screen to pay a second time.
    void aPaidCheckoutClosesWithThePaymentPage() {
        CheckoutFixture f;
        QVERIFY(f.page);
        WebViewContainer* gateway = f.placeOrder();
        QVERIFY(gateway);
        QTRY_VERIFY(!gateway->currentUrl.value().isEmpty());
        FakeGateway::shown->report(QUrl(QStringLiteral("https://pay.example/gateway/t/completed")));
        QTRY_COMPARE(f.dialogs().size(), 1);
        QTRY_VERIFY(!f.page);
        QCOMPARE(engine::navigator().currentRoute(), QString(RouteName::cart));
        QVERIFY(f.notice().isEmpty());
        QVERIFY(!f.cart->paymentNotTaken.value());
        QCOMPARE(f.server.requestsTo(QStringLiteral("order/create")).size(), 1);
    }

    // An instalment payment placed no order: its dialog names none, whatever the checkout's last
    // order was.
    void anInstalmentPaymentConfirmsNoEarlierOrder() {
        PaymentFixture f;
        models::cart::Order earlier;
        earlier.orderIds = {9};
        earlier.coins = 4;
        f.cart->order = earlier;
        f.server.on(QStringLiteral("order/installment_pay"),
                    ScriptedReply::json(200, ok("{\"payment_link\":\"https://pay.example/i\"}")));
        await(f.cart->installmentPay({91}));
        WebViewContainer* page = f.shownPage();
        QVERIFY(page);
        QTRY_VERIFY(FakeGateway::shown && !page->currentUrl.value().isEmpty());
        FakeGateway::shown->report(QUrl(QStringLiteral("https://pay.example/i/completed")));
        QTRY_COMPARE(f.dialogs().size(), 1);
        const QStringList texts = textsOf(f.dialogs().first());
        QCOMPARE(texts.filter(QStringLiteral("Subscription")), QStringList());
        QCOMPARE(texts.filter(QStringLiteral("Congratulations")), QStringList());
    }

    // Without a web view the page says why in an alert and keeps its way out.
    void withoutAWebViewThePageSaysWhyAndStays() {
        PaymentFixture f;
        paymentWebViewFactory() = [](QWidget*) -> std::unique_ptr<PaymentWebView> { return nullptr; };
        WebViewContainer* page = f.placeOrder();
        QVERIFY(page);
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        QWidget* alert = f.host->window()->findChild<QWidget*>(QStringLiteral("paymentError"));
        QVERIFY(alert);
        QVERIFY(textsOf(alert).contains(QStringLiteral("Code: web-view")));
        auto* carryOn = alert->findChild<QAbstractButton*>(QStringLiteral("paymentErrorContinue"));
        QVERIFY(carryOn);
        QTest::mouseClick(carryOn, Qt::LeftButton);
        QTRY_COMPARE(engine::navigator().currentPage(), page);
        QTRY_VERIFY(page->wayOut() && page->wayOut()->isVisible());
    }

    // A permission the gateway asks for is the student's to give: Allow grants it, Deny or closing
    // the alert refuses it.
    void aPermissionIsTheStudentsChoice_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("granted");
        QTest::newRow("Allow") << "permissionAllow" << true;
        QTest::newRow("Deny") << "permissionDeny" << false;
        QTest::newRow("closed") << "" << false;
    }
    void aPermissionIsTheStudentsChoice() {
        QFETCH(QString, press);
        QFETCH(bool, granted);
        PaymentFixture f;
        WebViewContainer* page = f.placeOrder();
        QVERIFY(page);
        QTRY_VERIFY(!page->currentUrl.value().isEmpty());
        emit FakeGateway::shown->permissionRequested(3, QUrl(QStringLiteral("https://pay.example")),
                                                     QStringLiteral("MediaVideoCapture"));
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        QWidget* alert = f.host->window()->findChild<QWidget*>(QStringLiteral("permissionAlert"));
        QVERIFY(alert);
        QVERIFY(
            textsOf(alert).contains(QStringLiteral("WebView has requested permission 'MediaVideoCapture'")));
        if (press.isEmpty())
            engine::navigator().back();
        else
            QTest::mouseClick(alert->findChild<QAbstractButton*>(press), Qt::LeftButton);
        QTRY_COMPARE(FakeGateway::shown->answers, (QList<std::pair<int, bool>>{{3, granted}}));
        QCOMPARE(engine::navigator().currentPage(), page);
    }

    // The dialog's texts come from the payment it confirms.
    void theDialogNamesTheCoinsAndSubscriptionsOfThePayment_data() {
        QTest::addColumn<std::optional<qint64>>("coins");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("an order") << std::optional<qint64>(12) << QList<qint64>{5}
                                  << QStringList{"Paid successfully",
                                                 "Congratulations, you have won\n 12 coins",
                                                 "You have paid Subscription #5"};
        QTest::newRow("no order") << std::optional<qint64>() << QList<qint64>{}
                                  << QStringList{"Paid successfully"};
        QTest::newRow("no coins won") << std::optional<qint64>(0) << QList<qint64>{5, 6}
                                      << QStringList{"Paid successfully", "You have paid Subscription #5",
                                                     "You have paid Subscription #6"};
    }
    void theDialogNamesTheCoinsAndSubscriptionsOfThePayment() {
        QFETCH(std::optional<qint64>, coins);
        QFETCH(QList<qint64>, ids);
        QFETCH(QStringList, texts);
        PaymentFixture f;
        models::cart::Order paid;
        paid.coins = coins;
        paid.orderIds = ids;
        SuccessfullyPaidDialogWidget dialog(false, paid);
        QCOMPARE(textsOf(&dialog), texts);
        QCOMPARE(dialog.subscriptionsButton()->accessibleName(), QStringLiteral("Go to Subscriptions"));
        QVERIFY(!dialog.returnHomePending());
    }

    // A free order leaves for the home after half a second, unless the student went to the
    // subscriptions first.
    void aFreeOrderLeavesForTheHomeUnlessTheStudentChoseFirst_data() {
        QTest::addColumn<bool>("press");
        QTest::addColumn<bool>("subscriptionsPage");
        QTest::addColumn<QString>("route");
        QTest::newRow("the timer") << false << true << "/home";
        QTest::newRow("Go to Subscriptions") << true << true << "/Subscriptions";
        // Never back to the checkout the order was paid from.
        QTest::newRow("Go to Subscriptions before that page exists") << true << false << "/home";
    }
    void aFreeOrderLeavesForTheHomeUnlessTheStudentChoseFirst() {
        QFETCH(bool, press);
        QFETCH(bool, subscriptionsPage);
        QFETCH(QString, route);
        PaymentFixture f(subscriptionsPage);
        f.server.on(QStringLiteral("order/create"), ScriptedReply::json(200, ok("{\"order_ids\":[5]}")));
        await(f.cart->createOrder());
        QTRY_COMPARE(f.dialogs().size(), 1);
        SuccessfullyPaidDialogWidget* dialog = f.dialogs().first();
        QVERIFY(dialog->returnHomePending());
        QVERIFY(textsOf(dialog).contains(QStringLiteral("You have paid Subscription #5")));
        if (press)
            QTest::mouseClick(dialog->subscriptionsButton(), Qt::LeftButton);
        QTRY_COMPARE(engine::navigator().currentRoute(), route);
        QTest::qWait(700);
        QCOMPARE(engine::navigator().currentRoute(), route);
        QCOMPARE(engine::navigator().depth(), 1);
        if (press && subscriptionsPage)
            QCOMPARE(engine::navigator().arguments(), QVariant(true));
    }

    // Only the packages of the table have a product, by their exact names; nothing else falls back
    // to some package.
    void anItemMapsToItsPackageOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("product");
        QTest::newRow("Package A") << "Package A"
                                   << "com.marlo.zeph.package.aa";
        QTest::newRow("Package A-1-1") << "Package A-1-1"
                                       << "com.marlo.zeph.package.a11";
        QTest::newRow("Package B-1-1") << "Package B-1-1"
                                       << "com.marlo.zeph.package.b11";
        QTest::newRow("small letters") << "package a"
                                       << "";
        QTest::newRow("Arabic") << "الحزمة أ"
                                << "";
        QTest::newRow("an empty cart") << ""
                                       << "";
    }
    void anItemMapsToItsPackageOnly() {
        QFETCH(QString, name);
        QFETCH(QString, product);
        QCOMPARE(storeProductOf(name).value_or(QString()), product);
    }

    // The local store answers later, sells what it has, and runs a purchase through pending to
    // purchased; one bought again in the same run is restored; completion closes it.
    void theLocalStoreSellsItsProducts() {
        LocalStore store(packageCatalogue());
        auto asking = store.queryProductDetails(
            {QStringLiteral("com.marlo.zeph.package.bb"), QStringLiteral("com.marlo.zeph.package.b1")});
        QVERIFY(!asking.isReady());
        const engine::store::ProductQuery query = await(std::move(asking));
        QCOMPARE(query.productDetails.size(), 1);
        QCOMPARE(query.productDetails.first().title, QStringLiteral("Package B"));
        QCOMPARE(query.notFoundIDs, QStringList{QStringLiteral("com.marlo.zeph.package.b1")});

        QList<PurchaseDetails> updates;
        connect(&store, &engine::store::Store::purchaseUpdated, this,
                [&updates](const QList<PurchaseDetails>& p) { updates += p; });
        QVERIFY(!store.buyNonConsumable(ProductDetails{QStringLiteral("com.marlo.zeph.package.zz")}));
        const ProductDetails b = query.productDetails.first();
        QVERIFY(store.buyNonConsumable(b));
        QVERIFY(!store.buyNonConsumable(b)); // one open purchase of a product at a time
        QVERIFY(updates.isEmpty());
        QTRY_COMPARE(updates.size(), 2);
        QCOMPARE(updates[0].status, PurchaseStatus::pending);
        QCOMPARE(updates[1].status, PurchaseStatus::purchased);
        QVERIFY(updates[1].pendingCompletePurchase);
        QCOMPARE(store.openTransactions().size(), 1);
        store.completePurchase(updates[1]);
        QVERIFY(store.openTransactions().isEmpty());
        QVERIFY(store.buyNonConsumable(b));
        QTRY_COMPARE(updates.size(), 4);
        QCOMPARE(updates[3].status, PurchaseStatus::restored);
    }

    // The page buys only on the press of Buy, keeps the package once delivered, and shows it as
    // bought when it opens again.
    void thePageBuysOnlyOnThePressAndKeepsThePackage() {
        PaymentFixture f;
        auto store = std::make_shared<LocalStore>(packageCatalogue());
        engine::store::setCurrent(store);
        auto* view = new AppleView(QStringLiteral("Package A"));
        engine::detach(nullptr, engine::navigator().push<AppleView>([view] { return view; }));
        AppPurchase* purchase = view->purchase();
        QTRY_COMPARE(purchase->stage.value(), AppPurchase::Stage::ready);
        QCOMPARE(purchase->products.value().first().id, QStringLiteral("com.marlo.zeph.package.aa"));
        QVERIFY(store->delegate());
        QVERIFY(store->delegate()->shouldContinueTransaction());
        QVERIFY(!store->delegate()->shouldShowPriceConsent());
        QTest::qWait(50);
        QVERIFY(store->openTransactions().isEmpty());
        QVERIFY(purchase->buyButton());
        QCOMPARE(purchase->buyButton()->accessibleName(), QStringLiteral("Buy"));

        QList<PurchaseStatus> updates;
        connect(store.get(), &engine::store::Store::purchaseUpdated, this,
                [&updates](const QList<PurchaseDetails>& p) { updates.append(p.first().status); });
        QTest::mouseClick(purchase->buyButton(), Qt::LeftButton);
        QVERIFY(purchase->buying.value());
        purchase->buy(); // a second press while it runs starts nothing
        QTRY_VERIFY(purchase->delivered.value().contains(QStringLiteral("com.marlo.zeph.package.aa")));
        QCOMPARE(updates, (QList<PurchaseStatus>{PurchaseStatus::pending, PurchaseStatus::purchased}));
        QVERIFY(!purchase->buying.value());
        QVERIFY(!purchase->buyButton());
        QVERIFY(store->openTransactions().isEmpty()); // completed
        QCOMPARE(f.storage->getFromDisk(DeliveredPackages::key).toStringList(),
                 QStringList{QStringLiteral("com.marlo.zeph.package.aa")});
        QVERIFY(ConsumableStore::load().isEmpty());

        engine::navigator().back();
        QTRY_VERIFY(!store->delegate());
        AppPurchase again(QStringLiteral("Package A"));
        QTRY_COMPARE(again.stage.value(), AppPurchase::Stage::ready);
        QVERIFY(!again.buyButton());
        QVERIFY(again.findChild<QLabel*>(QStringLiteral("productBought")));
        engine::store::setCurrent({});
    }

    // An item of no package is refused: no product is asked for and nothing can be bought.
    void anUnmappedItemIsRefused() {
        PaymentFixture f;
        engine::store::setCurrent({});
        AppPurchase purchase(QStringLiteral("First-year mechanics bundle"));
        QCOMPARE(purchase.stage.value(), AppPurchase::Stage::unmapped);
        QTest::qWait(20);
        QVERIFY(!engine::store::current());
        QVERIFY(!purchase.buyButton());
        auto* message = purchase.findChild<QLabel*>(QStringLiteral("storeMessage"));
        QVERIFY(message);
        QCOMPARE(message->accessibleName(), QStringLiteral("This item cannot be bought in the store"));
    }

    // A purchase that failed or was cancelled says so and offers Buy again; nothing is kept.
    void aFailedPurchaseSaysSoAndKeepsNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("error") << int(PurchaseStatus::error) << "The purchase did not go through";
        QTest::newRow("canceled") << int(PurchaseStatus::canceled) << "The purchase was cancelled";
    }
    void aFailedPurchaseSaysSoAndKeepsNothing() {
        QFETCH(int, status);
        QFETCH(QString, message);
        PaymentFixture f;
        auto store = std::make_shared<LocalStore>(packageCatalogue());
        store->nextOutcome = PurchaseStatus(status);
        engine::store::setCurrent(store);
        AppPurchase purchase(QStringLiteral("Package B"));
        QTRY_COMPARE(purchase.stage.value(), AppPurchase::Stage::ready);
        purchase.buy();
        QTRY_VERIFY(!purchase.buying.value());
        QTRY_VERIFY(purchase.findChild<QLabel*>(QStringLiteral("purchaseOutcome")));
        QCOMPARE(purchase.findChild<QLabel*>(QStringLiteral("purchaseOutcome"))->accessibleName(), message);
        QVERIFY(purchase.buyButton() && purchase.buyButton()->isEnabled());
        QVERIFY(purchase.delivered.value().isEmpty());
        QVERIFY(store->openTransactions().isEmpty());
        engine::store::setCurrent({});
    }

    // Two saves started together both end in the list, in the order they were started.
    void consumablesAreSavedInOrder() {
        PaymentFixture f;
        auto first = ConsumableStore::save(QStringLiteral("p-1"));
        auto second = ConsumableStore::save(QStringLiteral("p-2"));
        await(std::move(first));
        await(std::move(second));
        QCOMPARE(ConsumableStore::load(), (QStringList{QStringLiteral("p-1"), QStringLiteral("p-2")}));
    }

    // The cart's hook opens the store page for the item it names.
    void theHookOpensTheStorePage() {
        PaymentFixture f;
        engine::store::setCurrent(std::make_shared<LocalStore>(packageCatalogue()));
        QVERIFY(kitPages().storePurchase);
        kitPages().storePurchase(QStringLiteral("Package A-2"));
        QTRY_COMPARE(engine::navigator().currentRoute(), QStringLiteral("/AppleView"));
        auto* view = qobject_cast<AppleView*>(engine::navigator().currentPage());
        QVERIFY(view);
        QCOMPARE(view->purchase()->productId().value_or(QString()),
                 QStringLiteral("com.marlo.zeph.package.a2"));
        engine::navigator().back();
        engine::store::setCurrent({});
    }
};

QTEST_MAIN(PaymentPages)
#include "tst_payment_pages.moc"
