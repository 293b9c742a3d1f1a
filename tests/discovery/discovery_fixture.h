#pragma once

#include "network/network_fixture.h"

#include "Controller/home_controller.h"
#include "models/name_model.h"
#include "pages/student/notifications/discovery_routes.h"
#include "router/app_wiring.h"

#include <QAbstractButton>
#include <QByteArray>

namespace testing {

// The REST fixture with the discovery route, stand-ins for the pages it leads to and a registered
// HomeController, as the splash leaves it.
class DiscoveryFixture : public NetworkFixture {
public:
    DiscoveryFixture() {
        std::vector<engine::RouteEntry> routes = discoveryRoutes();
        for (const char* name : {"/Splash", "/home", "/HomePageTeacher", "/Login", "/InitialSettings"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        home = engine::registry().put(std::make_shared<HomeController>());
        models::setCurrentLanguageCode(QStringLiteral("en"));
    }

    void signInAs(const QString& token) {
        signIn(token);
        sessionToken = token;
    }

    template <class W> W* find(const QString& name) const {
        QWidget* page = engine::navigator().currentPage();
        return page ? page->findChild<W*>(name) : nullptr;
    }
    // The text of a label of the current page; empty when there is none.
    QString textOf(const QString& name) const {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }

    std::shared_ptr<HomeController> home;
};

inline QByteArray envelope(bool success, const QByteArray& data, const QByteArray& message = "") {
    return "{\"success\":" + QByteArray(success ? "true" : "false") + ",\"message\":\"" + message +
           "\",\"data\":" + data + "}";
}

} // namespace testing
