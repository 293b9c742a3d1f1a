// The instalment option a student chooses in the cart, as the cart page and the checkout carry it:
// after a tick, an untick or a removal in the cart, the card marked, its schedule and Pay Now agree
// with the plan the server put in force, and every request of the checkout sends that option.
#include "checkout_pages_fixture.h"

#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"
#include "models/name_model.h"
#include "pages/student/Cart/cart.h"
#include "pages/student/Cart/cart_installments_widget.h"
#include "pages/student/Cart/confirmation.h"
#include "pages/student/Cart/installments_item_widget.h"
#include "utils/translation.h"
#include "widgets/cart/course_in_cart.h"
#include "widgets/cart/in_cart_rows.h"
#include "widgets/cart_terms_dialog_widget.h"
#include "widgets/delete_conformation.h"

#include <QCheckBox>
#include <QLineEdit>

using testing::CartFixture;
using testing::CheckoutPagesFixture;
using testing::ScriptedReply;

namespace {

// A course with an add-on in the cart and the attendance offer out of it, and a lecture.
const QByteArray cartRecord =
    "{\"debts\":[],\"courses\":[{\"id\":7,\"is_purchased\":0,\"name\":{\"en\":\"Algebra\",\"ar\":\"الجبر\"},"
    "\"price\":\"30.000\",\"price_after_discount\":\"30.000\",\"discount_percentage\":\"0\","
    "\"total_course_price\":\"33.000\",\"media\":[],\"add_ons\":["
    "{\"id\":30,\"name\":{\"en\":\"Revision\",\"ar\":\"مراجعة\"},\"price\":\"3.000\",\"in_cart\":1,"
    "\"can_change\":1},"
    "{\"id\":0,\"course_id\":7,\"name\":{\"en\":\"Attend\",\"ar\":\"حضور\"},\"price\":\"2.000\","
    "\"in_cart\":0,\"can_change\":1}]}],"
    "\"sub_courses\":[],\"services\":[],"
    "\"lectures\":[{\"id\":50,\"name\":{\"en\":\"Limits\",\"ar\":\"النهايات\"},\"price\":\"2.000\","
    "\"price_after_discount\":\"0.00\",\"discount_percentage\":\"0\",\"course_name\":{\"en\":\"Calculus\","
    "\"ar\":\"التفاضل\"}}],"
    "\"sub_total\":\"35.000\",\"discount\":\"0.000\",\"total\":\"35.000\",\"total_with_debts\":\"35.000\"}";

// The three options the server offers, by position: their ids, their number of payments and what
// each one's first payment is.
const QList<int> optionIds{11, 12, 13};
const QStringList firstPayments{QStringLiteral("35.000"), QStringLiteral("17.500"), QStringLiteral("11.700")};

int positionOf(int id) {
    return int(optionIds.indexOf(id));
}

// The plans with the option of `id` in force: its schedule, and its first payment to pay now.
QByteArray plansWith(int id) {
    const int position = positionOf(id);
    const QByteArray first = firstPayments[position].toUtf8();
    QByteArray schedule;
    for (int i = 0; i <= position; ++i) {
        const QByteArray total = i == 0 ? first : QByteArray("11.650");
        schedule += QByteArray(i ? "," : "") + "{\"name\":\"Instalment " + QByteArray::number(i + 1) + "\"" +
                    (i ? ",\"date\":\"2027-0" + QByteArray::number(i + 1) + "-01\"" : QByteArray()) +
                    ",\"down_payment\":" + (i ? "false" : "true") + ",\"New Subscription\":\"" + total +
                    "\",\"Lectures\":\"0\",\"old_subscriptions\":[],\"total_no_debts\":\"" + total +
                    "\",\"total_debts\":\"0\",\"total\":\"" + total + "\"}";
    }
    return CartFixture::envelope(
        "{\"total\":\"35.000\",\"message\":\"\",\"installment_options\":["
        "{\"id\":11,\"name\":\"Pay in "
        "full\",\"discount_percentage\":\"5\",\"total_after_discount\":\"33.250\"},"
        "{\"id\":12,\"name\":\"Two instalments\",\"discount_percentage\":\"0\",\"total_after_discount\":"
        "\"35.000\"},"
        "{\"id\":13,\"name\":\"Three instalments\",\"discount_percentage\":\"0\",\"total_after_discount\":"
        "\"35.000\"}],"
        "\"selected_option\":{\"id\":" +
        QByteArray::number(id) + ",\"semester_id\":1,\"discount\":\"0\",\"installment_number\":" +
        QByteArray::number(position + 1) + "},\"installment_discount\":\"0.000\",\"installments\":[" +
        schedule + "],\"total_lectures_price\":\"0.000\",\"first_pay_no_package\":\"" + first + "\"}");
}

// The checkout fixture with the real cart page in front of it.
class Fixture : public CheckoutPagesFixture {
public:
    Fixture() {
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/home", "/Login", "/SeeAll"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        for (const engine::RouteEntry& entry : AppPages::routes())
            if (entry.path == u"/Cart" || entry.path == u"/Confirmation")
                routes.push_back(entry);
        engine::navigator().setRoutes(std::move(routes));
        serverIsLive = true;
        server.on(QStringLiteral("carts"), ScriptedReply::json(200, envelope(cartRecord)));
        server.on(QStringLiteral("installments"), ScriptedReply::json(200, plansWith(11)));
        server.on(QStringLiteral("cart/add"), ScriptedReply::json(200, envelope("{\"cart_count\":3}")));
        server.on(QStringLiteral("cart/remove"), ScriptedReply::json(200, envelope("{\"cart_count\":1}")));
        server.on(QStringLiteral("coupon/check_by_code"), coupon(15, "SAVE10ABC", "10", 0));
        server.on(QStringLiteral("order/create"),
                  ScriptedReply::json(200, envelope("{\"payment_link\":\"https://pay.example/o\","
                                                    "\"order_ids\":[5]}")));
    }
    ~Fixture() { serverIsLive = QVariant(); }

    // The cart page once its cart and plans came.
    Cart* openCartPage() {
        openCart();
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/Cart")));
        auto* page = qobject_cast<Cart*>(engine::navigator().currentPage());
        if (!page || !QTest::qWaitFor(
                         [this, page] { return !cart->cartLoad.state.value().isLoading() && block(page); }))
            return nullptr;
        return page;
    }
    static CartInstallmentsWidget* block(QWidget* page) { return page->findChild<CartInstallmentsWidget*>(); }
    // The positions of the cards marked as chosen.
    static QList<int> marked(QWidget* page) {
        QList<int> out;
        const QList<InstallmentsItemWidget*> cards = page->findChildren<InstallmentsItemWidget*>();
        for (InstallmentsItemWidget* card : cards)
            if (card->isSelected())
                out.append(card->objectName().mid(QStringLiteral("installmentOption").size()).toInt());
        return out;
    }
    // The option id each request to `path` since `from` sent: its query's, or its body's.
    QStringList optionsSent(const QString& path, qsizetype from = 0) const {
        QStringList out;
        const QList<testing::RecordedRequest> sent = server.requestsTo(path);
        for (qsizetype i = from; i < sent.size(); ++i)
            out.append(
                path == u"order/create"
                    ? QString::number(bodyOf(sent[i]).value(QStringLiteral("installment_option_id")).toInt())
                    : sent[i].queryValue(QStringLiteral("installment_option_id")));
        return out;
    }
    static bool confirmDelete() {
        if (!QTest::qWaitFor([] { return engine::navigator().isOverlayOpen(); }))
            return false;
        QWidget* top = engine::navigator().currentPage();
        auto* sheet = qobject_cast<DeleteConformation*>(top);
        if (!sheet)
            sheet = top->findChild<DeleteConformation*>();
        if (!sheet)
            return false;
        sheet->deleteButton()->click();
        return true;
    }
    static CartTermsDialogWidget* termsDialog() {
        QWidget* top = engine::navigator().currentPage();
        return top ? top->findChild<CartTermsDialogWidget*>() : nullptr;
    }
};

} // namespace

class ChosenPlan : public QObject {
    Q_OBJECT

private slots:
    void init() {
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        models::setCurrentLanguageCode(QStringLiteral("en"));
    }

    // The option chosen × the cart change × the checkout's requests: the plans reload asks for the
    // option chosen, the server's answer puts an option in force, and that option is the one marked,
    // shown, paid first and sent by "user/my_coupons", "coupon/check_by_code" and "order/create".
    void theOptionInForceIsMarkedShownAndSent_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("inForce"); // the "selected_option" of the reply to the change's reload
        const QStringList names{QStringLiteral("pay in full"), QStringLiteral("two instalments"),
                                QStringLiteral("three instalments")};
        for (int position = 0; position < optionIds.size(); ++position)
            for (const char* change : {"tick", "untick", "remove", "none"})
                QTest::addRow("%s, %s", qPrintable(names[position]), change)
                    << optionIds[position] << QString::fromLatin1(change) << optionIds[position];
        // The server may put another plan in force after a change: it decides.
        QTest::newRow("three instalments, remove, back to pay in full") << 13 << "remove" << 11;
        QTest::newRow("pay in full, tick, now two instalments") << 11 << "tick" << 12;
    }
    void theOptionInForceIsMarkedShownAndSent() {
        QFETCH(int, chosen);
        QFETCH(QString, change);
        QFETCH(int, inForce);
        Fixture f;
        f.signInAsStudent();
        Cart* page = f.openCartPage();
        QVERIFY(page);
        QCOMPARE(Fixture::marked(page), QList<int>{0});

        // The student picks the option: its plan comes.
        const int position = positionOf(chosen);
        const qsizetype plansAsked = f.server.requestsTo(QStringLiteral("installments")).size();
        if (position != 0) {
            f.server.on(QStringLiteral("installments"), ScriptedReply::json(200, plansWith(chosen)));
            auto* card =
                page->findChild<InstallmentsItemWidget*>(QStringLiteral("installmentOption%1").arg(position));
            QVERIFY(card);
            QTest::mouseClick(card, Qt::LeftButton);
            QTRY_COMPARE(Fixture::marked(page), QList<int>{position});
            QTRY_VERIFY(!f.cart->installmentOptionLoading.value());
            QTRY_COMPARE(Fixture::block(page)->payButton()->text(), QStringLiteral("Pay Now \u2066") +
                                                                        firstPayments[position] +
                                                                        QStringLiteral(" KD\u2069"));
        }

        // The cart changes; its reload brings the plans the server now puts in force.
        if (change != u"none") {
            f.server.on(QStringLiteral("installments"), ScriptedReply::json(200, plansWith(inForce)));
            const qsizetype asked = f.server.requestsTo(QStringLiteral("installments")).size();
            auto* course = page->findChild<CourseInCart*>();
            QVERIFY(course);
            if (change == u"tick") {
                course->addOns()[1]->box()->click();
            } else if (change == u"untick") {
                course->addOns()[0]->box()->click();
            } else {
                auto* remove = page->findChild<LectureInCart*>()->findChild<QAbstractButton*>(
                    QStringLiteral("removeFromCart"));
                QVERIFY(remove);
                remove->click();
                QVERIFY(Fixture::confirmDelete());
            }
            QTRY_COMPARE(f.server.requestsTo(QStringLiteral("installments")).size(), asked + 1);
            QTRY_VERIFY(!engine::isBusy());
            QTRY_VERIFY(!f.cart->plansLoad.state.value().isLoading());
        } else {
            inForce = chosen;
        }
        const int shown = positionOf(inForce);
        // Every plans load since the cart opened asked for the option chosen.
        for (const QString& sent : f.optionsSent(QStringLiteral("installments"), plansAsked))
            QCOMPARE(sent, QString::number(chosen));

        // The card marked, its schedule and Pay Now are the plan in force.
        QTRY_VERIFY(Fixture::block(page));
        QTRY_COMPARE(Fixture::marked(page), QList<int>{shown});
        QCOMPARE(page->findChildren<QLabel*>(QStringLiteral("paymentTotal")).size(), shown + 1);
        CartInstallmentsWidget* block = Fixture::block(page);
        QCOMPARE(block->payButton()->text(),
                 QStringLiteral("Pay Now \u2066") + firstPayments[shown] + QStringLiteral(" KD\u2069"));

        // The checkout: its coupons, a code's check and the order all send the option in force.
        block->payButton()->click();
        QTRY_COMPARE(f.route(), QStringLiteral("/Confirmation"));
        QCOMPARE(engine::navigator().arguments().toString(), firstPayments[shown]);
        auto* checkout = qobject_cast<Confirmation*>(engine::navigator().currentPage());
        QVERIFY(checkout);
        QTRY_VERIFY(!checkout->loadsRunning() && checkout->payButton()->isEnabled());
        checkout->couponField()->setFocus();
        QTest::keyClicks(checkout->couponField(), QStringLiteral("CODE1"));
        checkout->applyButton()->click();
        QTRY_VERIFY(f.cart->isApplied.value());
        checkout->payButton()->click();
        QTRY_VERIFY(Fixture::termsDialog());
        QTRY_VERIFY(Fixture::termsDialog()->findChild<QWidget*>(QStringLiteral("termsText")));
        Fixture::termsDialog()->agreeButton()->click();
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("order/create")).size(), 1);
        const QString id = QString::number(inForce);
        for (const char* path : {"user/my_coupons", "coupon/check_by_code", "order/create"}) {
            const QStringList sent = f.optionsSent(QString::fromLatin1(path));
            QVERIFY2(!sent.isEmpty(), path);
            for (const QString& option : sent)
                QVERIFY2(option == id,
                         qPrintable(QStringLiteral("%1 sent %2").arg(QString::fromLatin1(path), option)));
        }
    }
};

QTEST_MAIN(ChosenPlan)
#include "tst_chosen_plan.moc"
