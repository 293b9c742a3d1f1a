#pragma once

#include "../network/network_fixture.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "app_controller.h"
#include "constants/route_names.h"
#include "pages/DrawerPages/Setting/setting_routes.h"
#include "router/app_wiring.h"
#include "services/auth_service.h"
#include "services/network_service/network_service.h"
#include "utils/safe_links.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <vector>

namespace testing {

// The REST fixture with the program's wiring, the drawer controller as the start-up registers it,
// the settings page under its route and stand-ins under every other route the side menu and the
// settings open, and a recorder in place of the
// desktop's browser.
class SettingsFixture : public NetworkFixture {
public:
    SettingsFixture() {
        locator.registerLazySingleton<NetworkService>([] { return std::make_shared<NetworkService>(); });
        locator.registerLazySingleton<AuthService>([] { return std::make_shared<AuthService>(); });
        std::vector<engine::RouteEntry> routes;
        for (QLatin1StringView name :
             {RouteName::splash, RouteName::home, RouteName::initialSettings, RouteName::qrScan,
              RouteName::subscriptions, RouteName::billing, RouteName::wallet, RouteName::contactUs,
              RouteName::favorites, RouteName::helpCenter, RouteName::login, RouteName::profile,
              RouteName::totalCoins, RouteName::homePageTeacher}) {
            // The factory lambda takes its own copy of the name, because it can run long after
            // this loop has ended.
            const QString route = name;
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        for (engine::RouteEntry& route : settingRoutes())
            routes.push_back(std::move(route));
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        // The recorder captures this, so it must not stay installed once the fixture is gone.
        // Returning true reports each link as opened.
        webLinkOpener() = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        engine::Registry::BindingScope scope(engine::registry(), 0);
        app = engine::registry().put(std::make_shared<AppController>(preferences), true);
        drawer = engine::registry().put(std::make_shared<MyDrawerController>());
        serverIsLive = true;
        drawerLinkShown.clear();
        drawerLinkTitle.clear();
        drawerLinkUrl.clear();
        savedPassword = QString();
        currentRoleId = 0;
    }
    ~SettingsFixture() {
        // The replacement captures nothing, so a link opened later no longer touches this
        // fixture's list.
        webLinkOpener() = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
        serverIsLive = QVariant();
        savedPassword = QString();
        currentRoleId = 0;
        drawer.reset();
        app.reset();
    }

    // A refusal is told by the success field, not by the HTTP status. For example envelope(false,
    // QJsonValue(), "Not now") gives success false, that message and a null data field.
    static QByteArray envelope(bool success, const QJsonValue& data, const QString& message = {}) {
        const QJsonObject reply{{"success", success}, {"message", message}, {"data", data}};
        return QJsonDocument(reply).toJson(QJsonDocument::Compact);
    }

    // Signed in as the student with the summary `data` (a JSON object) loaded.
    void signInWith(const QJsonObject& summary) {
        // The session is marked as signed in and the reply is scripted before the load starts. The
        // await returns when the load has ended, so a test may read the drawer's summary straight
        // after this call.
        signIn(QStringLiteral("S-7"));
        sessionToken = QStringLiteral("S-7");
        currentRoleId = 3;
        server.on(QStringLiteral("user/my_profile_short"), ScriptedReply::json(200, envelope(true, summary)));
        await(drawer->myprofileShort());
    }
    static QJsonObject noura() {
        return QJsonObject{{"id", 7},
                           {"first_name", "Noura"},
                           {"last_name", "Al-Sabah"},
                           {"phone_code", "965"},
                           {"phone", "55512345"},
                           {"coins", 120},
                           {"balance", 12.5},
                           {"status", "Active"},
                           {"color", "green"},
                           {"to_debt", 0}};
    }

    std::shared_ptr<AppController> app;
    std::shared_ptr<MyDrawerController> drawer;
    QList<QUrl> opened;
};

} // namespace testing
