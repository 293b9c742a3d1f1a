/*
 * Prepares the application state that tests of the account pages start from: routes, wiring,
 * controllers, language and the link opener. Navigator, registry and opener are reached through
 * global functions, so the constructor changes state beyond this object. Links that the pages open
 * end up in `opened`, where a test can compare them.
 */
#pragma once

#include "network/network_fixture.h"

#include "Controller/home_controller.h"
#include "Controller/my_drawer_controller.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "models/name_model.h"
#include "pages/DrawerPages/help_routes.h"
#include "router/app_wiring.h"
#include "utils/safe_links.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace testing {

// The REST fixture with the side menu's reading pages, stand-ins for the pages they lead to, the
// drawer and home controllers the splash registers, and a recorder of the addresses handed to the
// desktop.
class AccountPagesFixture : public NetworkFixture {
public:
    AccountPagesFixture() {
        std::vector<engine::RouteEntry> routes = helpRoutes();
        for (const char* name :
             {"/Splash", "/home", "/HomePageTeacher", "/Login", "/SeeAll", "/InitialSettings"}) {
            const QString route = QString::fromLatin1(name);
            // The name is captured by value, as the factory runs long after the loop.
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        home = engine::registry().put(std::make_shared<HomeController>());
        drawer = engine::registry().put(std::make_shared<MyDrawerController>());
        models::setCurrentLanguageCode(QStringLiteral("en"));
        webLinkOpener() = [this](const QUrl& url) {
            opened.append(url.toString(QUrl::FullyEncoded));
            return true;
        };
    }
    ~AccountPagesFixture() {
        // The recorder captured `this`; left installed, it would write into a destroyed fixture.
        webLinkOpener() = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }

    void signInAs(const QString& token) {
        signIn(token);
        sessionToken = token;
    }

    static QWidget* page() { return engine::navigator().currentPage(); }
    template <class W> static W* find(const QString& name) {
        QWidget* shown = page();
        // No current page gives null, the same answer as a missing child, so tests must check the
        // result.
        return shown ? shown->findChild<W*>(name) : nullptr;
    }

    std::shared_ptr<HomeController> home;
    std::shared_ptr<MyDrawerController> drawer;
    QStringList opened;
};

} // namespace testing
