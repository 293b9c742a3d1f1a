/*
 * Prepares a test to run the checkout pages against the scripted server. The constructor installs
 * the routes, swaps two view factories for recorders that write to `opened`, scripts the replies
 * and registers the drawer controller, all before a test body runs. A test then calls
 * openCartWithPlan, so that the cart holds a plan, opens a page through openRoute, and reads its
 * widgets by object name. The navigator is reached through a global accessor and outlives the
 * fixture, so the destructor resets it.
 */
#pragma once

#include "cart_fixture.h"

#include "Controller/controller_views.h"
#include "Controller/keep_registered.h"
#include "Controller/my_drawer_controller.h"
#include "router/app_pages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace testing {

// The cart fixture with the checkout's routes, the replies of its opening loads, and the views a
// payment opens recorded instead of shown.
class CheckoutPagesFixture : public CartFixture {
public:
    CheckoutPagesFixture() {
        std::vector<engine::RouteEntry> routes;
        // The builder runs long after this loop, so it captures the route name by value.
        for (const char* name : {"/home", "/Login", "/Cart"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        // These two entries are the application's own, so the pages under test are built as the
        // program builds them.
        for (const engine::RouteEntry& entry : AppPages::routes())
            if (entry.path == u"/Confirmation" || entry.path == u"/InstallmentPay")
                routes.push_back(entry);
        engine::navigator().setRoutes(std::move(routes));
        // The payment views are other pages' own: recorded here.
        ControllerViews& views = controllerViews();
        // The recorder writes through `this`, so it may be called only while the fixture lives.
        views.paymentWebView = [this](const QString& link, const QString& title, const models::cart::Order&) {
            opened.append(QStringLiteral("payment %1 %2").arg(title, link));
            return new QWidget;
        };
        views.paidDialog = [this](bool freeOrder, const models::cart::Order&) {
            opened.append(freeOrder ? QStringLiteral("paid free") : QStringLiteral("paid"));
            return new QWidget;
        };
        // The base constructor has already scripted this path with its own plan; this reply takes
        // its place.
        server.on(QStringLiteral("installments"), ScriptedReply::json(200, envelope(checkoutPlan())));
        server.on(QStringLiteral("user/my_coupons"), ScriptedReply::json(200, envelope(couponsData())));
        server.on(QStringLiteral("user/my_coins"),
                  ScriptedReply::json(200, envelope("{\"coins\":120,\"coin_to_dinar\":\"0.1\"}")));
        server.on(QStringLiteral("user/my_wallet"), ScriptedReply::json(200, envelope("\"12.500\"")));
        server.on(QStringLiteral("terms"),
                  ScriptedReply::json(200, envelope("\"<p>Refunds within 14 days</p>\"")));
        drawer = registerOrKeep<MyDrawerController>();
    }
    ~CheckoutPagesFixture() {
        // This runs before the base destructor lets go of the cart, so what the navigator holds
        // goes first.
        engine::navigator().reset();
        drawer.reset();
    }

    // A plan whose first payment is 50 KD, 10 of them debts, of which a coupon may reduce 40.
    static QByteArray checkoutPlan(const QByteArray& firstPayNoPackage = "40.000") {
        return "{\"total\":\"50.000\",\"message\":\"\",\"installment_options\":[{\"id\":31,\"name\":\"Full\","
               "\"discount_percentage\":\"0\",\"total_after_discount\":\"50.000\"}],\"selected_option\":{"
               "\"id\":"
               "31},\"installment_discount\":\"0.000\",\"installments\":[{\"name\":\"First\",\"total\":\"50."
               "000\","
               "\"total_no_debts\":\"40.000\",\"total_debts\":\"10.000\",\"New Subscription\":\"40.000\","
               "\"Lectures\":\"0\",\"old_subscriptions\":[]}],\"total_lectures_price\":\"0.000\","
               "\"first_pay_no_package\":\"" +
               firstPayNoPackage + "\"}";
    }
    static QByteArray couponsData() {
        // The first coupon is a percentage (10% of 40 KD is 4), the second a fixed 5 KD.
        return "[{\"id\":15,\"code\":\"SAVE10ABC\",\"amount\":\"10\",\"is_fixed\":0,\"for_friends\":0},"
               "{\"id\":16,\"code\":\"FIVEKDXYZ\",\"amount\":\"5.000\",\"is_fixed\":1,\"for_friends\":0}]";
    }
    // The check's reply for a coupon.
    static ScriptedReply coupon(int id, const QByteArray& code, const QByteArray& amount, int isFixed,
                                const QByteArray& extra = {}) {
        // `extra` is spliced in just before the closing brace, so it must start with a comma.
        return ScriptedReply::json(
            200, envelope("{\"id\":" + QByteArray::number(id) + ",\"code\":\"" + code + "\",\"amount\":\"" +
                          amount + "\",\"is_fixed\":" + QByteArray::number(isFixed) + extra + "}"));
    }

    // The cart controller with its plan loaded, as the cart page leaves it.
    void openCartWithPlan() {
        openCart();
        await(cart->getInstallments(0));
        // On failure the macro returns from this helper alone, which must therefore stay void; the
        // test itself goes on.
        QTRY_VERIFY(!cart->installments.value().installments.isEmpty());
    }

    template <class Page> Page* openRoute(const QString& route, const QVariant& argument) {
        // The push is detached, not awaited, and the page is read at once. A page of another class
        // gives null.
        engine::detach(nullptr, engine::navigator().pushNamed(route, argument));
        return qobject_cast<Page*>(engine::navigator().currentPage());
    }

    static QString textOf(QWidget* page, const char* name) {
        auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
        // Visibility is judged relative to the page, so the page need not be shown. A missing or
        // hidden label reads as empty text.
        return label && label->isVisibleTo(page) ? label->text() : QString();
    }
    template <class W = QAbstractButton> static W* child(QWidget* in, const char* name) {
        return in->findChild<W*>(QString::fromLatin1(name));
    }

    QStringList opened;
    std::shared_ptr<MyDrawerController> drawer;
};

} // namespace testing
