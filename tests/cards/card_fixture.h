#pragma once

#include "network/network_fixture.h"

#include "Controller/home_controller.h"
#include "models/home.h"
#include "models/teachers.h"
#include "router/app_wiring.h"
#include "widgets/cards/card_requests.h"
#include "widgets/cards/package_duration_widget.h"
#include "widgets/kit_pages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace testing {

// The REST fixture with the routes the cards open, a registered HomeController and a shown board
// to put cards on.
class CardFixture : public NetworkFixture {
public:
    CardFixture() {
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/Login", "/Subscriptions", "/home"}) {
            const QString route = QString::fromLatin1(name);
            // The route is captured by value, because the navigator calls this after the loop's
            // variable is gone.
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        home = engine::registry().put(std::make_shared<HomeController>(), true);
        board = std::make_unique<QWidget>();
        board->resize(600, 900);
        board->show();
        // The program's own wiring: the cards open what they open in the program.
        installAppWiring();
        PackageDurationWidget::clock() = {};
        // The list is global, so add-ons left by an earlier test would otherwise count here.
        addonsListAddToCart = QList<models::course_details::AddOn>();
        models::setCurrentLanguageCode(QStringLiteral("en"));
    }
    ~CardFixture() {
        // Cards on the board are deleted with it, before the clock and the language change and
        // while the base fixture still exists.
        board.reset();
        PackageDurationWidget::clock() = {};
        models::setCurrentLanguageCode(QStringLiteral("ar"));
    }

    // The token lives in two places, the fixture's sign-in and the global sessionToken, and both
    // must agree.
    void signInAs(const QString& token) {
        signIn(token);
        sessionToken = token;
    }

    // Starts neutral: for sale at 20 without discount, and not bought, in the cart or a favourite.
    static models::home::Course course(qint64 id = 7) {
        models::home::Course c;
        c.id = id;
        c.name.en = QStringLiteral("Statics 101");
        c.name.ar = QStringLiteral("الاستاتيكا 101");
        c.secondCategoryName.en = QStringLiteral("Kuwait University");
        c.secondCategoryName.ar = QStringLiteral("جامعة الكويت");
        c.price = QStringLiteral("20");
        c.discountPercentage = QStringLiteral("0");
        c.forSale = 1;
        c.isPurchased = 0;
        c.inCart = 0;
        c.isFavorite = 0;
        models::home::Media media;
        media.url = QString();
        c.media = {media};
        return c;
    }

    static models::home::Package package(qint64 id = 3) {
        models::home::Package p;
        p.id = id;
        p.name.en = QStringLiteral("Engineering bundle");
        p.name.ar = QStringLiteral("باقة الهندسة");
        p.secondCategoryName.en = QStringLiteral("Kuwait University");
        p.price = QStringLiteral("10.000");
        p.oldPrice = QStringLiteral("0");
        p.discountPercentage = QStringLiteral("0");
        p.isPurchased = 0;
        p.inCart = 0;
        p.image = QString();
        return p;
    }

    static models::teachers::Teachers teacher(qint64 id = 5, qint64 following = 0) {
        models::teachers::Teachers t;
        t.id = id;
        t.firstName = QStringLiteral("Sara");
        t.lastName = QStringLiteral("Al-Ali");
        t.isFollowing = following;
        t.secondCategoryName.en = QStringLiteral("GUST");
        t.image = QString();
        return t;
    }

    // The data is inserted as it stands, so it must already be valid JSON. envelope(false) gives
    // {"success":false,"message":"refused","data":null}.
    static QByteArray envelope(bool success, const QByteArray& data = "null") {
        return QByteArray("{\"success\":") + (success ? "true" : "false") + ",\"message\":\"" +
               (success ? "" : "refused") + "\",\"data\":" + data + "}";
    }

    // A body that is not a JSON object gives an empty object, not an error.
    static QJsonObject bodyOf(const RecordedRequest& request) {
        return QJsonDocument::fromJson(request.body).object();
    }

    std::shared_ptr<HomeController> home;
    std::unique_ptr<QWidget> board;
};

// A visible child of `card` by object name.
template <class T = QWidget> T* part(QWidget* card, const char* name) {
    T* found = card->findChild<T*>(QString::fromLatin1(name));
    // isVisibleTo asks whether the part would show if the card did, so the card itself need not be
    // on screen. A hidden part and a missing one both give null.
    return found && found->isVisibleTo(card) ? found : nullptr;
}

} // namespace testing
