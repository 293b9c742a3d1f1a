#pragma once

#include "../network/network_fixture.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "engine/share/share.h"
#include "router/app_wiring.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace testing {

// The REST fixture with the program's wiring, the two controllers the teacher's start registers, the
// teacher's pages as stand-ins and a share sheet that records what it is handed.
class DrawerFixture : public NetworkFixture {
public:
    DrawerFixture() {
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/BillingTeacher", "/TeacherDetailsPage", "/NotificationCenter"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        engine::setShareBackend([this](const engine::ShareRequest& request) { shared.append(request); });
        engine::Registry::BindingScope scope(engine::registry(), 0);
        drawer = engine::registry().put(std::make_shared<MyDrawerController>());
        teacher = engine::registry().put(std::make_shared<HomeTeacherController>());
    }
    ~DrawerFixture() {
        engine::setShareBackend({});
        isLargeScreen = false;
        drawer.reset();
        teacher.reset();
    }

    // The profile summary with the members of `data` (a JSON object), as the server sends it with
    // the balance it always carries, loaded.
    void loadSummary(const QByteArray& data) {
        QJsonObject summary = QJsonDocument::fromJson(data).object();
        summary.insert(QStringLiteral("balance"), 0);
        const QJsonObject reply{{"success", true}, {"message", ""}, {"data", summary}};
        server.on(QStringLiteral("user/my_profile_short"),
                  ScriptedReply::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        await(drawer->myprofileShort());
    }

    std::shared_ptr<MyDrawerController> drawer;
    std::shared_ptr<HomeTeacherController> teacher;
    QList<engine::ShareRequest> shared;
};

} // namespace testing
