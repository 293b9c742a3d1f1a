#include "main.h"

#include "app_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/channel/method_channel.h"
#include "engine/host/first_page.h"
#include "engine/host/host.h"
#include "engine/host/startup_trace.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "engine/store/file_key_value_store.h"
#include "engine/store/platform_credential_store.h"
#include "engine/window/window_manager.h"
#include "my_app.h"
#include "net/net_face.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/service_locator.h"
#include "widgets/view_helpers.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
// The screen's visible height as the host gave it; the window's size is measured against it.
double visibleScreenHeight = 0;

QSizeF lockedSizeFor(double height) {
    return {height * 920 / 1380, height};
}

void startApp() {
    engine::startupMark("appMain");
    engine::selectCredentialBackend(engine::CredentialBackend::Platform);
    // The credential store lives for the process; the locator only borrows it.
    std::shared_ptr<engine::CredentialStore> credentials(std::shared_ptr<void>(), &engine::credentialStore());
    startAppCore(engine::openKeyValueStore(QString::fromLatin1(typedStoreName)),
                 engine::openKeyValueStore(QString::fromLatin1(languageStoreName)), std::move(credentials));
    engine::startupMark("stores");
    runApp(); // the root object, with `lang` known
    // The keyring may be slow or ask to be unlocked: read it with the splash on screen. The start-up
    // sequence awaits the reading.
    engine::detach(nullptr, []() -> QCoro::Task<> {
        auto shown = engine::firstPageShown();
        co_await shown;
        locator.get<LocalStorageService>()->startLoadingCredentials();
    }());
    // Qt Network and its dependencies load once the splash is on screen, well before its wait ends
    // and the first request goes out.
    engine::detach(nullptr, []() -> QCoro::Task<> {
        auto shown = engine::firstPageShown();
        co_await shown;
        netLibrary();
        engine::startupMark("network");
    }());
}
} // namespace

void appMain(engine::HostView* host) {
    engine::attachHost(host);
    engine::detach(nullptr, setupWindowSize()); // the rest of start-up goes on meanwhile
    // A desktop window has no orientation to fix.
    engine::setBusyContent(busyOverlayContent); // controllers' engine::showBusy() looks the same
    startApp();
}

void startAppCore(std::shared_ptr<engine::KeyValueStore> preferences,
                  std::shared_ptr<engine::KeyValueStore> languageStore,
                  std::shared_ptr<engine::CredentialStore> credentials) {
    startLocator(preferences, std::move(credentials));
    engine::startupMark("locator");
    setLanguageStore(std::move(languageStore));
    // Registering runs its initialisation, which sets `lang` before put() returns.
    engine::registry().put(std::make_shared<AppController>(std::move(preferences)), true);
}

[[nodiscard]] QCoro::Task<> setupAppCore(std::shared_ptr<engine::KeyValueStore> preferences,
                                         std::shared_ptr<engine::KeyValueStore> languageStore,
                                         std::shared_ptr<engine::CredentialStore> credentials) {
    startAppCore(std::move(preferences), std::move(languageStore), std::move(credentials));
    auto loaded = locator.get<LocalStorageService>()->loadCredentials();
    co_await loaded;
}

std::optional<std::pair<double, double>> parseScreenSize(const QString& answer) {
    const QStringList pieces = answer.split(u',');
    bool widthOk = false;
    bool heightOk = false;
    const double width = pieces.first().trimmed().toDouble(&widthOk);
    const double height = pieces.last().trimmed().toDouble(&heightOk);
    if (!widthOk || !heightOk || !std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    return std::pair{width, height};
}

[[nodiscard]] QCoro::Task<> setupWindowSize(std::chrono::milliseconds timeout) {
    engine::HostView* host = engine::host();
    if (!host)
        co_return;
    const engine::MethodChannel channel(QString::fromLatin1(screenSizeChannel), host->messenger());
    const QString method = QStringLiteral("get");
    auto invoking = channel.invoke(method, {}, timeout);
    const auto result = co_await invoking;

    QString failure;
    std::optional<std::pair<double, double>> size;
    if (!result)
        failure = QStringLiteral("no answer within %1 ms").arg(timeout.count());
    else if (!result->isSuccess())
        failure = result->describe(channel.name(), method);
    else if (result->value.typeId() != QMetaType::QString ||
             !(size = parseScreenSize(result->value.toString())))
        failure = QStringLiteral("unreadable answer \"%1\"").arg(result->value.toString());
    else if (size->second <= 0) // no screen: a window of no height would never be seen
        failure = QStringLiteral("no visible screen area in \"%1\"").arg(result->value.toString());

    if (!failure.isEmpty()) {
        qInfo().noquote() << QStringLiteral("Can't fetch the method: '%1'.").arg(failure);
        engine::detach(nullptr, setScreenSize(defaultScreenHeight * 920 / 1380, defaultScreenHeight));
        co_return;
    }
    engine::detach(nullptr, setScreenSize(size->first, size->second));
}

[[nodiscard]] QCoro::Task<> setScreenSize(double /*width: the window follows the height alone*/,
                                          double height) {
    engine::WindowManager* window = engine::windowManager();
    if (!window)
        co_return;
    auto initialising = window->ensureInitialized();
    co_await initialising;
    window->setTitle(QStringLiteral("Vask"));
    visibleScreenHeight = height;
    lockedWindowSize = lockedSizeFor(height);
    // Once for each window: the size is set again whenever the host answers.
    static QPointer<engine::WindowManager> followed;
    if (followed != window) {
        followed = window;
        QObject::connect(window, &engine::WindowManager::frameMarginsChanged, window, &fitWindowToFrame);
    }
    fitWindowToFrame(window->frameMargins());
    engine::detach(nullptr, lockWindow());
    auto showing = window->waitUntilReadyToShow({lockedWindowSize, true}, [window]() -> QCoro::Task<> {
        engine::startupMark("window shown");
        window->show();
        window->focus();
        co_return;
    });
    co_await showing;
}

void fitWindowToFrame(const QMargins& frame) {
    engine::WindowManager* window = engine::windowManager();
    if (!window || visibleScreenHeight <= 0)
        return;
    const double height = std::max(1.0, visibleScreenHeight - frame.top() - frame.bottom());
    const QSizeF fitted = lockedSizeFor(height);
    if (lockedWindowSize && lockedWindowSize->toSize() == fitted.toSize())
        return;
    lockedWindowSize = fitted;
    if (window->isMaximized())
        return; // the locked size comes back with the next lock
    window->setSize(fitted);
    window->center();
}

[[nodiscard]] QCoro::Task<> lockWindow() {
    engine::WindowManager* window = engine::windowManager();
    if (!window || !lockedWindowSize)
        co_return;
    window->setSize(*lockedWindowSize);
    window->setMaximizable(false);
    window->setResizable(false);
}

[[nodiscard]] QCoro::Task<> maximizeWindow() {
    engine::WindowManager* window = engine::windowManager();
    if (!window)
        co_return;
    window->setResizable(true);
    window->setMaximizable(true);
    window->maximize();
}
