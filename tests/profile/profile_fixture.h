/*
 * Sets up what the profile wizard needs to run in a test: routes, wiring, services, live
 * controllers and a scripted server that answers the profile requests. The constructor works in a
 * fixed order, from services and routes through the wiring and its recorders to the controllers
 * and the session, and ends by loading the profile, so a test starts with a signed-in user. What
 * the controllers then ask for is caught in two ways: requests stay with the server and are read
 * through jsonBody, while code sheets and coin dialogs are noted in the fixture's lists. The
 * static builders make the JSON for replies, so a test can change one part and keep the rest.
 */
#pragma once

#include "../network/network_fixture.h"

#include "Controller/controller_views.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "app_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "router/app_wiring.h"
#include "services/auth_service.h"
#include "services/network_service/network_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <vector>

namespace testing {

// The REST fixture with the program's wiring, the drawer and profile controllers as the start-up
// registers them, Noura signed in with her full profile loaded, and stand-ins under the wizard's
// routes (a page test puts the real ones in with `routes`). The code sheets and the coins-won
// dialog are recorded, not opened, unless a test keeps the wiring's own.
class ProfileFixture : public NetworkFixture {
public:
    // One request for the coins dialog: the amount, absent when the caller gave none, and the
    // wizard step it belongs to.
    struct Gift {
        std::optional<qint64> coins;
        int step = 0;
    };

    explicit ProfileFixture(std::vector<engine::RouteEntry> pages = {}, bool recordViews = true) {
        locator.registerLazySingleton<NetworkService>([] { return std::make_shared<NetworkService>(); });
        locator.registerLazySingleton<AuthService>([] { return std::make_shared<AuthService>(); });
        std::vector<engine::RouteEntry> routes;
        QStringList real;
        // The paths are noted before the entries are moved into `routes` further down.
        for (const engine::RouteEntry& page : pages)
            real.append(page.path);
        for (QLatin1StringView name :
             {RouteName::splash, RouteName::home, RouteName::initialSettings, RouteName::profile,
              RouteName::basicInformation, RouteName::alternateData, RouteName::dateOfBirth,
              RouteName::interests, RouteName::setting, RouteName::login}) {
            // An owned copy, captured by value, because the route's builder runs long after this
            // loop has ended.
            const QString route = name;
            if (!real.contains(route))
                routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        for (engine::RouteEntry& page : pages)
            routes.push_back(std::move(page));
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        // Assigned after installAppWiring, whose own views would otherwise replace the recorders.
        if (recordViews) {
            controllerViews().profileCodeSheet = [this](int kind) { sheets.append(kind); };
            controllerViews().closeProfileCodeSheet = [this] { ++sheetsClosed; };
            controllerViews().giftPopUp = [this](std::optional<qint64> coins, int step) {
                gifts.append({coins, step});
            };
        }
        // Replaced even when the views are not recorded, so no test opens a file dialog. It
        // answers with what `picked` holds at the time of the call, and an empty value means that
        // nothing was chosen.
        controllerViews().pickFile = [this](PickKind) -> QCoro::Task<std::optional<PickedFile>> {
            const std::optional<PickedFile> file = picked;
            co_return file;
        };
        // Lives until the constructor returns, so the three controllers are registered within this
        // scope.
        engine::Registry::BindingScope scope(engine::registry(), 0);
        app = engine::registry().put(std::make_shared<AppController>(preferences), true);
        drawer = engine::registry().put(std::make_shared<MyDrawerController>());
        profile = engine::registry().put(std::make_shared<ProfileController>());
        serverIsLive = true;
        // The ids 1, 11 and 111 agree with the three category ids of user().
        sectionData = models::SelectedSections{models::Name{}, 1};
        unvData = models::SelectedSections{models::Name{}, 11};
        subjectData = models::SelectedSections{models::Name{}, 111};
        signIn(QStringLiteral("S-7"));
        sessionToken = QStringLiteral("S-7");
        currentRoleId = 3;
        // Both replies have to be scripted before the two loads that end the constructor.
        server.on(QStringLiteral("user/my_profile_short"),
                  ScriptedReply::json(200, envelope(true, summary())));
        server.on(QStringLiteral("user/my_profile"), ScriptedReply::json(200, envelope(true, fullProfile())));
        await(drawer->myprofile());
        await(drawer->myprofileShort());
    }
    // These values are shared by the whole program and would reach the next test in the same run.
    // The fixture's handles on the controllers are released in the reverse order of their
    // creation.
    ~ProfileFixture() {
        serverIsLive = QVariant();
        currentRoleId = 0;
        userMain = models::User{};
        profile.reset();
        drawer.reset();
        app.reset();
    }

    // The shape shared by the replies here: whether the request succeeded, a message for the user
    // and the data. A refusal is therefore an ordinary reply with success false.
    static QByteArray envelope(bool success, const QJsonValue& data, const QString& message = {}) {
        const QJsonObject reply{{"success", success}, {"message", message}, {"data", data}};
        return QJsonDocument(reply).toJson(QJsonDocument::Compact);
    }
    // The country is the text "0", which matches no id in fullProfile's list, and there is no
    // second phone, so both fallbacks of the wizard are exercised.
    static QJsonObject user() {
        return QJsonObject{{"id", 7},
                           {"role_id", 3},
                           {"first_name", "Noura"},
                           {"father_name", "Khaled"},
                           {"last_name", "Al-Sabah"},
                           {"phone_code", "965"},
                           {"phone", "55512345"},
                           {"email", "noura@student.vask.test"},
                           {"secondary_phone_code", ""},
                           {"secondary_phone", QJsonValue::Null},
                           {"country", "0"},
                           {"city", "Kuwait City"},
                           {"street", ""},
                           {"building_number", ""},
                           {"birthday", "2005-03-14"},
                           {"gender", "female"},
                           {"bio", "I like maths."},
                           {"first_category_id", 1},
                           {"second_category_id", 11},
                           {"third_category_id", 111},
                           {"has_media", false},
                           {"media", QJsonArray{}}};
    }
    // Takes the user as a parameter so that a test can change it and keep the coins and countries.
    // Kuwait is second in the list but has id 1, so a choice by position and one by id give
    // different results.
    static QJsonObject fullProfile(const QJsonObject& who = user()) {
        return QJsonObject{
            {"user", who},
            {"field_coins", QJsonObject{{"image", 10},
                                        {"secondary_phone", 5},
                                        {"birthday", 5},
                                        {"gender", 0},
                                        {"bio", 10},
                                        {"address", 10},
                                        {"email", 10}}},
            {"countries", QJsonArray{QJsonObject{{"en", "Egypt"}, {"ar", "مصر"}, {"id", 4}},
                                     QJsonObject{{"en", "State of Kuwait"}, {"ar", "الكويت"}, {"id", 1}},
                                     QJsonObject{{"en", "Bahrain"}, {"ar", "البحرين"}, {"id", 3}}}}};
    }
    static QJsonObject summary() {
        return QJsonObject{{"id", 7},
                           {"first_name", "Noura"},
                           {"last_name", "Al-Sabah"},
                           {"phone_code", "965"},
                           {"phone", "55512345"},
                           {"coins", 120},
                           {"balance", 12.5},
                           {"profile_completed", 0},
                           {"profile_completed_percentage", 70},
                           {"status", "Active"},
                           {"color", "green"}};
    }
    // The reply of a save: the coins won and the user's members that lead on.
    static QByteArray saved(int coins, const QJsonObject& userMembers = {}) {
        return envelope(true, QJsonObject{{"coins", coins}, {"user", userMembers}});
    }

    // The body of the request at `index` among those sent to the path, counted from 0. A missing
    // request and a body that is not a JSON object both give an empty object.
    QJsonObject jsonBody(const QString& path, int index = 0) const {
        const QList<RecordedRequest> sent = server.requestsTo(path);
        return index < sent.size() ? QJsonDocument::fromJson(sent.at(index).body).object() : QJsonObject();
    }

    std::shared_ptr<AppController> app;
    std::shared_ptr<MyDrawerController> drawer;
    std::shared_ptr<ProfileController> profile;
    // The kinds of code sheet asked for, in order. Tests clear the list to look at a later stage
    // alone.
    QList<int> sheets;
    int sheetsClosed = 0;
    QList<Gift> gifts;
    std::optional<PickedFile> picked;
};

} // namespace testing
