#pragma once

#include "core/fake_stores.h"
#include "support/test_host.h"

#include "app_controller.h"
#include "constants/app_state.h"
#include "engine/async/later_turn.h"
#include "engine/host/host.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "main.h"
#include "models/name_model.h"
#include "my_app.h"
#include "services/connection_manager_controller.h"
#include "services/local_storge.h"
#include "services/network_service/status_hooks.h"
#include "services/service_locator.h"
#include "utils/translation.h"

#include <QCoreApplication>

#include <QCoro/QCoroTask>

#include <memory>

namespace root {

// Connected by Wi-Fi, as far as the connectivity monitor can tell.
class StillConnected final : public ConnectivitySource {
public:
    [[nodiscard]] QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override {
        auto later = engine::laterTurn();
        co_await later;
        co_return ConnectivityState::Wifi;
    }
};

// A started process: a shown host window, the stores in memory, AppController registered, and the
// root object over them once start() runs.
class Fixture {
public:
    Fixture() {
        m_host.window()->resize(600, 900);
        engine::attachHost(&m_host);
        m_host.window()->show();
    }
    ~Fixture() {
        app.reset();
        engine::navigator().reset();
        engine::resetOverlays();
        engine::registry().reset();
        locator.reset();
        setLanguageStore(nullptr);
        setStatusDialogPresenter({});
        Translation::setCurrentLocale(std::nullopt);
        models::setCurrentLanguageCode(QStringLiteral("ar"));
        lockedWindowSize.reset();
        QLocale::setDefault(QLocale::c());
        QCoreApplication::processEvents();
    }

    // The stores as start-up opened them, before the root object runs.
    void setUp() { QCoro::waitFor(setupAppCore(preferences, second, credentials)); }

    // The device says `currentLocale` (none: it does not say) and prefers `languages`.
    void start(std::optional<QString> currentLocale = QStringLiteral("en_US"),
               std::optional<QStringList> languages = QStringList{QStringLiteral("en-US")}) {
        if (!engine::registry().isRegistered<AppController>())
            setUp();
        MyApp::Options options;
        options.device.currentLocale = [currentLocale] { return currentLocale; };
        options.device.preferredLanguages = [languages] { return languages; };
        options.connectivity = std::make_shared<StillConnected>();
        options.facesAfterFirstPage = facesAfterFirstPage;
        app = std::make_unique<MyApp>(std::move(options));
        app->start();
        QCoreApplication::processEvents();
    }

    QWidget* window() const { return m_host.window(); }

    // As the program starts: the faces wait for the first page to be on screen.
    bool facesAfterFirstPage = false;

    std::shared_ptr<testing::MemoryKeyValueStore> preferences =
        std::make_shared<testing::MemoryKeyValueStore>();
    std::shared_ptr<testing::MemoryKeyValueStore> second = std::make_shared<testing::MemoryKeyValueStore>();
    std::shared_ptr<testing::MemoryCredentialStore> credentials =
        std::make_shared<testing::MemoryCredentialStore>();
    std::unique_ptr<MyApp> app;

private:
    testing::TestHost m_host;
};

} // namespace root
