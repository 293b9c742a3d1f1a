#pragma once

#include "../core/log_capture.h"
#include "../network/network_fixture.h"

#include "Controller/main_controller.h"
#include "Controller/sign_in_controller.h"
#include "binding/sign_in_binding.h"
#include "engine/async/detach.h"
#include "engine/store/platform_credential_store.h"
#include "pages/Auth/auth_routes.h"
#include "router/app_wiring.h"
#include "services/auth_service.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace testing {

// The REST fixture with the sign-in pages: their routes, stand-ins for the pages they lead to, the
// sign-in service in the locator and a registered SignInController.
class SignInFixture : public NetworkFixture {
public:
    SignInFixture() {
        locator.registerLazySingleton<NetworkService>([] { return std::make_shared<NetworkService>(); });
        locator.registerLazySingleton<AuthService>([] { return std::make_shared<AuthService>(); });
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/Splash", "/home", "/HomePageTeacher", "/InitialSettings"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        for (engine::RouteEntry& entry : authRoutes(bindingOf<SignInBinding>()))
            routes.push_back(std::move(entry));
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring(); // the program's hooks: the fresh sign-in controller after a deletion
        savedPassword = QString();
        userMain = models::User{};
        sectionData = unvData = subjectData = models::SelectedSections::none();
        currentRoleId = 0;
        setRegisterOtpSend(
            [] { engine::detach(nullptr, engine::registry().find<SignInController>()->registerOtpSend()); });
        // The application's initial binding: the controller stays for the process.
        SignInBinding().dependencies();
        controller = engine::registry().find<SignInController>();
    }
    ~SignInFixture() {
        if (engine::registry().isRegistered<MainController>())
            engine::registry().remove<MainController>();
        controller.reset();
    }

    // The number history as the start-up leaves it: in the registered MainController.
    void useNumberHistory(const models::NumberHistory& history) {
        engine::Registry& registry = engine::registry();
        if (!registry.isRegistered<MainController>())
            registry.put(std::make_shared<MainController>());
        registry.find<MainController>()->numberHistory = history;
    }

    std::optional<QString> savedSecret() {
        return await(storage->readSecret(AuthService::savedPasswordEntry));
    }
    void saveSecret(const QString& password) {
        await(storage->writeSecret(AuthService::savedPasswordEntry, password));
        savedPassword = password;
    }
    QVariant stored(const QString& key) const { return storage->getFromDisk(key); }
    // The JSON body of the last request to `path`.
    QJsonObject bodyTo(const QString& path) const {
        const auto requests = server.requestsTo(path);
        return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
    }
    QVariantMap routeArguments() const { return engine::navigator().arguments().toMap(); }

    std::shared_ptr<SignInController> controller;
};

// An envelope with `data`.
inline QByteArray envelope(bool success, const QJsonValue& data,
                           const QString& message = QStringLiteral("ok")) {
    return QJsonDocument(QJsonObject{{"success", success}, {"message", message}, {"data", data}}).toJson();
}

inline QJsonObject account(int id, int role, int active, const QString& token) {
    return QJsonObject{
        {"id", id}, {"role_id", role}, {"active", active}, {"token", token}, {"first_name", "Noura"}};
}

} // namespace testing
