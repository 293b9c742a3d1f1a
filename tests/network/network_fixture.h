#pragma once

#include "../core/fake_stores.h"
#include "engine/async/detach.h"
#include "support/fixture_credentials.h"
#include "support/scripted_server.h"
#include "support/test_host.h"

#include "Controller/controller_views.h"
#include "constants/app_state.h"
#include "engine/host/host.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "services/auth_service.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/log_service.h"
#include "services/network_service/network_service.h"
#include "services/network_service/status_hooks.h"
#include "services/service_locator.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"

#include <QLabel>
#include <QTcpSocket>
#include <QTest>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace testing {

// QCoro::waitFor never returns when the task raises; this one passes the exception on.
template <class T> struct Settled {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

// Runs `task` to its end on the event loop; unlike QCoro::waitFor it passes an exception on.
template <class T> T await(QCoro::Task<T> task) {
    using Slot = std::conditional_t<std::is_void_v<T>, bool, T>;
    auto settled = std::make_shared<Settled<Slot>>();
    auto run = [](QCoro::Task<T> t, std::shared_ptr<Settled<Slot>> into) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await t;
            else
                into->value = co_await t;
        } catch (...) {
            into->error = std::current_exception();
        }
        into->done = true;
    };
    engine::detach(nullptr, run(std::move(task), settled)); // the loop below waits for it
    if (!QTest::qWaitFor([&] { return settled->done; }, 120000))
        throw std::runtime_error("the task did not finish");
    if (settled->error)
        std::rethrow_exception(settled->error);
    if constexpr (!std::is_void_v<T>)
        return *std::move(settled->value);
}

// Sends a request of the test's own and waits for its reply: a request the code under test sent
// before it has reached the server by then, so that a count taken after shows one too many.
inline void fence(ScriptedServer& server) {
    server.on(QStringLiteral("test-fence"),
              ScriptedReply::json(200, R"({"success":true,"message":"","data":null})"));
    NetworkService network;
    await(network.get(QStringLiteral("test-fence")));
}

// Reports whatever state the test sets; a change is reported by emitting it.
class FakeConnectivity final : public ConnectivitySource {
public:
    [[nodiscard]] QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override {
        ++checks;
        co_return state;
    }
    void report(ConnectivityState next) {
        state = next;
        emit connectivityChanged(next);
    }

    std::optional<ConnectivityState> state = ConnectivityState::Wifi;
    int checks = 0;
};

// A page standing in for the real one under its route name; it shows the route's arguments.
class StandIn : public QLabel {
public:
    explicit StandIn(const QString& name)
        : QLabel(name) {}
};

// A port on 127.0.0.1 where nothing listens: every connection is refused. The socket keeps the port
// bound (not listening) while it lives: a port probed and let go was soon taken by the scripted
// server of a suite running beside, which then answered this suite's "refused" requests.
class ClosedPort {
public:
    ClosedPort() { m_socket.bind(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_socket.localPort(); }

private:
    QTcpSocket m_socket;
};

// Everything a REST test starts from: a window with the stand-in routes, fresh stores, a registered
// connectivity monitor, the client's time limits and recorded waits instead of real ones. The
// credentials are in memory; in a keyring run (fixture_credentials.h) the session's credentials
// and the saved password go to the platform keyring instead, one store for both as in the program.
class NetworkFixture {
public:
    NetworkFixture() {
        host = std::make_unique<TestHost>();
        engine::attachHost(host.get());
        host->window()->show();
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/Splash", "/home", "/InitialSettings", "/Signup", "/Verification"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        engine::navigator().setHome([] { return new StandIn(QStringLiteral("/")); });

        preferences = std::make_shared<MemoryKeyValueStore>();
        credentials = std::make_shared<MemoryCredentialStore>();
        selectFixtureCredentials(LocalStorageService::credentialKeys() +
                                 QStringList{AuthService::savedPasswordEntry});
        sessionCredentials = keyringRun() ? processCredentialStore() : credentials;
        second = std::make_shared<MemoryKeyValueStore>();
        setLanguageStore(second);
        locator.reset();
        locator.registerLazySingleton<LogService>([] { return std::make_shared<LogService>(); });
        storage =
            std::make_shared<LocalStorageService>(preferences, sessionCredentials, locator.get<LogService>());
        locator.registerSingleton<LocalStorageService>(storage);

        engine::registry().reset();
        connectivity = std::make_shared<FakeConnectivity>();
        monitor = engine::registry().put(std::make_shared<ConnectionManagerController>(connectivity), true);

        // The client's own time limits: a short one fires under a loaded machine and retries
        // requests a test counts. Suites about time-outs ask for shortTimeouts().
        NetworkTiming& t = NetworkService::timing();
        t = NetworkTiming{};
        t.wait = [this](std::chrono::milliseconds wait) -> QCoro::Task<> {
            waits.append(int(wait.count()));
            auto sleeping = QCoro::sleepFor(std::chrono::milliseconds(1));
            co_await sleeping;
        };
        t.jitter = [this] { return factor; };

        apiBaseUrl = server.baseUrl().toString();
        sessionToken = QString();
        guestSessionToken = QStringLiteral("guest-1");
        deviceNumber = QStringLiteral("D-1");
        after403Res = false;
        homeRedirectDone = false;
        cartCount = 0;
        notificationCount = 0;
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        setStatusDialogPresenter([this](int status, const QString& message) {
            dialogs.append({status, message});
        });
        setHomeSectionsReset([this] { ++sectionResets; });
        setRegisterOtpSend([this] { ++otpSends; });
    }

    ~NetworkFixture() {
        // The keyring answers on a later turn: the writes a test left running land before the next
        // test clears the entries.
        if (keyringRun())
            QCoro::waitFor(storage->flush());
        setStatusDialogPresenter({});
        setHomeSectionsReset({});
        setRegisterOtpSend({});
        // The wiring a test installed goes with it.
        kitPages() = KitPages{};
        controllerViews() = ControllerViews{};
        NetworkService::timing() = NetworkTiming{};
        engine::navigator().reset();
        engine::resetOverlays();
        engine::registry().reset();
        locator.reset();
        setLanguageStore(nullptr);
        host.reset();
        QCoreApplication::processEvents();
    }

    // Every attempt limit at 400 ms, for the tests of time-outs and retries.
    static void shortTimeouts() {
        NetworkTiming& t = NetworkService::timing();
        t.readAttempt = t.writeIdle = t.formConnect = t.formReceive = t.logout =
            std::chrono::milliseconds(400);
    }

    void signIn(const QString& token) { storage->saveToDisk(QStringLiteral("token"), token); }
    // The credential store under the session's storage, read and written as the program's next
    // start would find it.
    std::optional<QString> secret(const QString& key) {
        return QCoro::waitFor(sessionCredentials->read(key));
    }
    void putSecret(const QString& key, const QString& value) {
        QCoro::waitFor(sessionCredentials->write(key, value));
    }
    // apiBaseUrl pointing at a port that refuses every connection.
    void goOffline() {
        if (!closed)
            closed = std::make_unique<ClosedPort>();
        apiBaseUrl = QStringLiteral("http://127.0.0.1:%1/public/api/").arg(closed->port());
    }

    QString route() const { return engine::navigator().currentRoute(); }

    ScriptedServer server;
    std::unique_ptr<ClosedPort> closed;
    std::unique_ptr<TestHost> host;
    std::shared_ptr<MemoryKeyValueStore> preferences;
    std::shared_ptr<MemoryCredentialStore> credentials;
    // What `storage` keeps its credentials in: `credentials`, or the keyring in a keyring run.
    std::shared_ptr<engine::CredentialStore> sessionCredentials;
    std::shared_ptr<MemoryKeyValueStore> second;
    std::shared_ptr<LocalStorageService> storage;
    std::shared_ptr<FakeConnectivity> connectivity;
    std::shared_ptr<ConnectionManagerController> monitor;
    QList<int> waits;
    double factor = 1.0;
    QList<std::pair<int, QString>> dialogs;
    int sectionResets = 0;
    int otpSends = 0;
};

// The REST client's six operations by name, each with a small body of its kind.
inline const QStringList operations{QStringLiteral("get"),           QStringLiteral("getwithToken"),
                                    QStringLiteral("postwithtoken"), QStringLiteral("postListwithtoken"),
                                    QStringLiteral("dioPost"),       QStringLiteral("postWithFormData")};

[[nodiscard]] inline QCoro::Task<ApiResponse> call(NetworkService& service, const QString& operation,
                                                   const QString& path, std::optional<ApiType> apiType = {},
                                                   bool showPopupMessage = false) {
    if (operation == u"get")
        return service.get(path);
    if (operation == u"getwithToken")
        return service.getwithToken(path);
    if (operation == u"postwithtoken")
        return service.postwithtoken(path, {{"course_id", 12}, {"type", "course"}}, apiType,
                                     showPopupMessage);
    if (operation == u"postListwithtoken")
        return service.postListwithtoken(path, {{QStringLiteral("order_array[0]"), QStringLiteral("12")}});
    if (operation == u"dioPost")
        return service.dioPost(path, {{QStringLiteral("name_en"), QStringLiteral("Algebra")}});
    MultipartForm form;
    form.addField(QStringLiteral("name"), QStringLiteral("Sara"));
    return service.postWithFormData(path, form);
}

inline const QByteArray okEnvelope = R"({"success":true,"message":"done","data":{"id":7}})";

} // namespace testing
