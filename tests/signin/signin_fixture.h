#pragma once

#include "../core/log_capture.h"
#include "../network/network_fixture.h"

#include "Controller/sign_in_controller.h"
#include "engine/store/platform_credential_store.h"
#include "pages/Auth/auth_routes.h"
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
        for (engine::RouteEntry& entry : authRoutes(registerSignInControllerLazily))
            routes.push_back(std::move(entry));
        engine::navigator().setRoutes(std::move(routes));
        savedPassword = QString();
        userMain = models::User{};
        sectionData = unvData = subjectData = models::SelectedSections::none();
        currentRoleId = 0;
        setNumberHistorySource({});
        setRegisterOtpSend([] {
            engine::registry().find<SignInController>()->registerOtpSend(); // not awaited
        });
        // The application's initial binding: the controller stays for the process.
        registerSignInControllerLazily();
        controller = engine::registry().find<SignInController>();
    }
    ~SignInFixture() {
        setNumberHistorySource({});
        controller.reset();
    }

    std::optional<QString> savedSecret() {
        return await(engine::credentialStore().read(AuthService::savedPasswordEntry));
    }
    void saveSecret(const QString& password) {
        await(engine::credentialStore().write(AuthService::savedPasswordEntry, password));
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
