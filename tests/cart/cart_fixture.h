#pragma once

#include "../home_ops/home_ops_fixture.h"

#include "Controller/cart_controller.h"

namespace testing {

// The home operations' fixture with a CartController, and a cart and plans that the server answers
// unless a test scripts its own.
class CartFixture : public HomeOpsFixture {
public:
    CartFixture() {
        server.on(QStringLiteral("carts"), ScriptedReply::json(200, envelope(cartData())));
        server.on(QStringLiteral("installments"), ScriptedReply::json(200, envelope(plansData())));
        // The teacher page that seedCopies holds, reloaded after a course leaves the cart.
        server.on(QStringLiteral("teachers/3"), ScriptedReply::json(200, envelope("null", false)));
    }
    ~CartFixture() {
        // A request a test left running has its answer before the cart goes (the fence's reply
        // comes after it), so no answer lands in the next test.
        testing::fence(server);
        cart.reset();
    }

    // Registered as the bindings do; its creation asks for nothing (the pages load what they show).
    std::shared_ptr<CartController> openCart() {
        engine::registry().lazyPut<CartController>(true);
        cart = engine::registry().find<CartController>();
        return cart;
    }

    static QByteArray envelope(const QByteArray& data, bool success = true) {
        return QByteArray("{\"success\":") + (success ? "true" : "false") +
               ",\"message\":\"m\",\"data\":" + data + "}";
    }
    // A cart of one course with one add-on, one term, one lecture and one debt.
    static QByteArray cartData(const QByteArray& total = "12.500") {
        return "{\"debts\":[{\"name\":\"Order #4\",\"total\":\"5.000\",\"payments\":[{\"name\":\"First\","
               "\"amount\":\"5.000\"}]}],"
               "\"courses\":[{\"id\":7,\"name\":{\"en\":\"Algebra\",\"ar\":\"الجبر\"},\"price\":\"10.000\","
               "\"add_ons\":[],\"media\":[]}],"
               "\"sub_courses\":[],\"services\":[],\"lectures\":[],"
               "\"sub_total\":\"10.000\",\"discount\":\"0.000\",\"total\":\"" +
               total + "\",\"total_with_debts\":\"17.500\"}";
    }
    // Plans of two options, the first and 32, with `selected` in force.
    static QByteArray plansData(qint64 firstOption = 31, qint64 selected = 31) {
        return "{\"total\":\"10.000\",\"message\":\"Pay in parts\",\"installment_options\":[{\"id\":" +
               QByteArray::number(firstOption) +
               ",\"name\":\"Full\",\"discount_percentage\":\"0\",\"total_after_discount\":\"10.000\"},"
               "{\"id\":32,\"name\":\"Two\",\"discount_percentage\":\"5\",\"total_after_discount\":\"9.500\"}"
               "],"
               "\"selected_option\":{\"id\":" +
               QByteArray::number(selected) +
               "},\"installment_discount\":\"0.000\",\"installments\":[],"
               "\"total_lectures_price\":\"0.000\"}";
    }

    // The paths asked for since the last call, in order, without the ones the home reloads send.
    QStringList pathsSince(qsizetype& seen) const {
        QStringList out;
        const QList<RecordedRequest>& all = server.requests();
        for (; seen < all.size(); ++seen) {
            const QString path = all[seen].path.mid(server.baseUrl().path().size());
            if (path == u"home" || path == u"courses" || path.startsWith(u"teachers"))
                continue;
            QString query = QString::fromUtf8(all[seen].target.mid(all[seen].target.indexOf('?') + 1));
            out.append(all[seen].target.contains('?') ? path + u'?' + query : path);
        }
        return out;
    }
    // Whether every one of `paths` was asked for, with or without a query, among `asked`.
    static bool allAsked(const QStringList& asked, std::initializer_list<const char*> paths) {
        QStringList bare;
        for (const QString& sent : asked)
            bare.append(sent.section(u'?', 0, 0));
        for (const char* path : paths)
            if (!bare.contains(QString::fromLatin1(path)))
                return false;
        return true;
    }

    std::shared_ptr<CartController> cart;
};

} // namespace testing
