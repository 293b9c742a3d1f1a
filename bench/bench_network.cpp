// 1,000 sequential authenticated reads against the loopback server through NetworkService, and the
// same 1,000 requests sent by a bare QNetworkAccessManager loop, in one run. Prints both and the
// ratio; the client's own work (headers, token re-read, status policy, decoding, log lines) should
// add under 15 %.
#include "engine/async/detach.h"
#include "support/scripted_server.h"

#include "../tests/core/fake_stores.h"

#include "constants/app_state.h"
#include "engine/registry/registry.h"
#include "models/json_value.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/log_service.h"
#include "services/network_service/network_service.h"
#include "services/service_locator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <cstdio>

namespace {

constexpr int requests = 1000;
const QByteArray body = R"({"success":true,"message":"ok","data":{"id":7,"name":{"en":"Algebra","ar":"جبر"},)"
                        R"("price":"12.500","lectures":[1,2,3,4,5,6,7,8]}})";

class Connected final : public ConnectivitySource {
public:
    QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override {
        co_return ConnectivityState::Wifi;
    }
};

[[nodiscard]] QCoro::Task<qint64> throughClient(int count) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        NetworkService service;
        auto reading = service.getwithToken(QStringLiteral("course/12"));
        const ApiResponse reply = co_await reading;
        if (!reply)
            qFatal("the client got no decoded reply");
    }
    co_return clock.nsecsElapsed();
}

// The same requests with the same headers, with nothing but sending, reading and decoding.
[[nodiscard]] QCoro::Task<qint64> bare(QNetworkAccessManager& nam, const QUrl& url, int count) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("contentType", "application/json");
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Authorization", "Bearer tok-1");
        request.setRawHeader("locale", "en");
        QNetworkReply* reply = nam.get(request);
        auto finished = qCoro(reply).waitForFinished();
        co_await finished;
        if (!models::JsonValue::parse(reply->readAll()))
            qFatal("the bare loop got no JSON");
        reply->deleteLater();
    }
    co_return clock.nsecsElapsed();
}

[[nodiscard]] QCoro::Task<> run(QUrl url) {
    QNetworkAccessManager nam;
    // Warm both up: connections, first allocations.
    auto warmClient = throughClient(20);
    co_await warmClient;
    auto warmBare = bare(nam, url, 20);
    co_await warmBare;
    // Alternating rounds, so that a slow spell of the machine weighs on both sides alike.
    constexpr int rounds = 10;
    qint64 client = 0;
    qint64 plain = 0;
    for (int round = 0; round < rounds; ++round) {
        auto measuredClient = throughClient(requests / rounds);
        client += co_await measuredClient;
        auto measuredBare = bare(nam, url, requests / rounds);
        plain += co_await measuredBare;
    }
    const double ratio = double(client) / double(plain);
    std::printf("getwithToken x%d: %.1f ms (%.1f us each)\n", requests, client / 1e6,
                client / 1e3 / requests);
    std::printf("bare QNetworkAccessManager x%d: %.1f ms (%.1f us each)\n", requests, plain / 1e6,
                plain / 1e3 / requests);
    std::printf("ratio client / bare: %.3f (client adds %.1f %%; target under 15 %%)\n", ratio,
                (ratio - 1) * 100);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The console lines stay on (their cost is part of the client) but are not printed.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    testing::ScriptedServer server;
    server.on(QStringLiteral("course/12"), testing::ScriptedReply::json(200, body));
    apiBaseUrl = server.baseUrl().toString();

    setLanguageStore(std::make_shared<testing::MemoryKeyValueStore>());
    locator.registerLazySingleton<LogService>([] { return std::make_shared<LogService>(); });
    auto storage = std::make_shared<LocalStorageService>(std::make_shared<testing::MemoryKeyValueStore>(),
                                                         std::make_shared<testing::MemoryCredentialStore>(),
                                                         locator.get<LogService>());
    storage->saveToDisk(QStringLiteral("token"), QStringLiteral("tok-1"));
    locator.registerSingleton<LocalStorageService>(storage);
    engine::registry().put(std::make_shared<ConnectionManagerController>(std::make_shared<Connected>()),
                           true);

    QTimer::singleShot(0, [&] { engine::detach(nullptr, run(server.url(QStringLiteral("course/12")))); });
    return app.exec();
}
