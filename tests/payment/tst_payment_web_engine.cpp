// The payment page on the real web view (VaskMedia) against the sandbox's stand-in gateway: the
// return address of a paid payment ends it, and no address of another scheme is ever shown.
#include "../cart/cart_fixture.h"
#include "../video/local_sandbox.h"

#include "media/media_face.h"
#include "pages/student/Cart/webview_page.h"
#include "widgets/successfully_paid_dialog_widget.h"

#include <QAbstractButton>
#include <QPointer>

using testing::CartFixture;

namespace {

constexpr int slow = 60000; // WebEngine's first start on a loaded machine

struct GatewayFixture : CartFixture {
    testing::LocalSandbox sandbox;
    QString token;

    GatewayFixture() {
        signInAsStudent();
        openCart();
        token = sandbox.api->state().openGatewayPayment(7500, QStringLiteral("Your order"));
    }
    ~GatewayFixture() {
        engine::navigator().reset();
        QTest::qWait(100);
    }

    QString link() const { return sandbox.origin + QStringLiteral("/gateway/") + token; }

    WebViewContainer* open() {
        models::cart::Order paid;
        paid.orderIds = {5};
        const QString address = link();
        engine::detach(nullptr,
                       engine::navigator().pushPage(QStringLiteral("/WebViewContainer"), [address, paid] {
                           return new WebViewContainer(address, QStringLiteral("processing"), paid);
                       }));
        auto* page = qobject_cast<WebViewContainer*>(engine::navigator().currentPage());
        if (!page || !page->view() ||
            !QTest::qWaitFor(
                [page, address] { return page->currentUrl.value() == address && !page->loading.value(); },
                slow))
            return nullptr;
        return page;
    }
};

} // namespace

class PaymentWebEngine : public QObject {
    Q_OBJECT

private slots:
    // An address of any other scheme is refused: the gateway's page stays on show.
    void otherSchemesAreRefused_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("a local file") << "file:///etc/hostname";
        QTest::newRow("a mail") << "mailto:pay@example.com";
        QTest::newRow("a script") << "javascript:document.title='x'";
        QTest::newRow("an application's own") << "vask://paid/completed";
    }
    void otherSchemesAreRefused() {
        QFETCH(QString, address);
        GatewayFixture f;
        WebViewContainer* page = f.open();
        QVERIFY(page);
        QStringList reported;
        connect(page->view(), &PaymentWebView::urlChanged, this,
                [&reported](const QUrl& url) { reported.append(url.toString()); });
        page->view()->load(QUrl(address));
        QTest::qWait(1500);
        QCOMPARE(reported.filter(QStringLiteral("gateway")).size(), reported.size());
        QCOMPARE(engine::navigator().currentPage(), page);
        QCOMPARE(page->currentUrl.value(), f.link());
    }

    // A declined or cancelled payment is no paid one: the gateway's answer stays on show with the
    // way out, and the sandbox took nothing.
    void aDeclinedOrCancelledPaymentStays_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("declined") << "/failed";
        QTest::newRow("cancelled") << "/cancelled";
    }
    void aDeclinedOrCancelledPaymentStays() {
        QFETCH(QString, ending);
        GatewayFixture f;
        WebViewContainer* page = f.open();
        QVERIFY(page);
        page->view()->load(QUrl(f.link() + ending));
        QTRY_COMPARE_WITH_TIMEOUT(page->currentUrl.value(), f.link() + ending, slow);
        QTest::qWait(200);
        QCOMPARE(engine::navigator().currentPage(), page);
        QVERIFY(!engine::navigator().isOverlayOpen());
        QVERIFY(page->wayOut()->isVisible());
        QVERIFY(!f.sandbox.api->state().gateway.value(f.token).paid);
    }

    // Paying on the gateway leads to its return address: the page closes and the dialog confirms the
    // order; the sandbox took the payment.
    void theGatewaysReturnAddressEndsThePayment() {
        GatewayFixture f;
        WebViewContainer* page = f.open();
        QVERIFY(page);
        QCOMPARE(page->wayOut()->accessibleName(), QStringLiteral("Cancel"));
        QPointer<WebViewContainer> guard(page);
        // What the gateway's "Pay" submits.
        page->view()->load(QUrl(f.link() + QStringLiteral("/completed")));
        QTRY_VERIFY_WITH_TIMEOUT(!guard, slow);
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        QVERIFY(f.host->window()->findChild<SuccessfullyPaidDialogWidget*>());
        QVERIFY(f.sandbox.api->state().gateway.value(f.token).paid);
    }
};

QTEST_MAIN(PaymentWebEngine)
#include "tst_payment_web_engine.moc"
