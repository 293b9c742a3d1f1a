/*
 * Runs the application's start and picks its first page. startUp wraps runStartupSequence, which
 * awaits its steps one after another, and turns an exception into a text through
 * startupFailureText. The sequence writes what it learns into shared values such as apiBaseUrl,
 * sessionToken and currentRoleId, and later steps build on earlier ones: the API base is settled
 * before the version gate, and the stored choice is reset before it is read. At the end
 * startupRoute maps the pending update, the choice and the role to a route.
 */
#include "Controller/startup_sequence.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/main_controller.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/teacherController/zeph_live_streaming_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "engine/store/credential_store.h"
#include "models/read_rules.h"
#include "net/net_face.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/network_service.h"
#include "services/selection_store.h"
#include "services/service_locator.h"
#include "utils/helper.h"

#include <QDebug>
#include <QUrl>

namespace {

// Without the network library nothing can be reached anyway: no address counts as loopback.
bool isLoopbackHost(const QString& host) {
    const NetFunctions* net = netLibrary();
    return net && net->isLoopbackHost(host);
}

bool isLoopbackHttp(const QUrl& url) {
    return url.scheme() == u"http" && isLoopbackHost(url.host());
}

// A missing key reads as an empty text, while a value of another type throws and so ends the start
// with a message naming the key.
QString storedText(const LocalStorageService& storage, const QString& key) {
    const QVariant value = storage.getFromDisk(key);
    if (value.isNull())
        return {};
    if (value.typeId() != QMetaType::QString)
        throw StoredValueError(QStringLiteral("The stored \"%1\" is not a text").arg(key).toStdString());
    return value.toString();
}

// A missing key reads as 0, which startupRoute takes as "no role stored".
int storedInteger(const LocalStorageService& storage, const QString& key) {
    const QVariant value = storage.getFromDisk(key);
    if (value.isNull())
        return 0;
    // The type is checked before converting, so a stored text "2" is refused instead of being
    // turned into the number 2.
    if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::LongLong)
        throw StoredValueError(QStringLiteral("The stored \"%1\" is not an integer").arg(key).toStdString());
    return value.toInt();
}

} // namespace

QString startupRoute(bool updatePending, bool choiceComplete, int roleId) {
    // The update check comes first: with an update pending, even a stored role 2 leads to the
    // versioning page.
    if (updatePending)
        return RouteName::versioning;
    // Either condition is enough: role 0 with a complete choice opens the home page, role 2 opens
    // the teacher's home with or without a choice, and role 0 without a choice falls through to
    // the initial settings.
    if (choiceComplete || roleId != 0)
        return roleId == 2 ? RouteName::homePageTeacher : RouteName::home;
    return RouteName::initialSettings;
}

std::optional<QString> liveLinkRejection(const QString& link, const QString& currentBase) {
    const QUrl url(link, QUrl::StrictMode);
    // A link without a scheme or a host could not serve as a base for requests, so it is refused
    // before its scheme is compared.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QStringLiteral("it is not an absolute address");
    if (url.scheme() == u"https")
        return std::nullopt;
    // Both sides must be loopback http: a loopback link offered while the base is https is
    // refused, so a server reply cannot move an https base to plain http.
    if (isLoopbackHttp(url) && isLoopbackHttp(QUrl(currentBase)))
        return std::nullopt;
    return QStringLiteral("it is not an https address");
}

StartupControllers startupControllers(std::shared_ptr<HomeController> home,
                                      std::shared_ptr<MyDrawerController> drawer,
                                      std::shared_ptr<MainController> main) {
    return StartupControllers{locator.get<LocalStorageService>(), std::move(home), std::move(drawer),
                              std::move(main), engine::registry().find<ConnectionManagerController>()};
}

QString sessionEndedText() {
    return NetworkService::sessionEndedMessage();
}

[[nodiscard]] QCoro::Task<QString> runStartupSequence(StartupControllers c) {
    // The reference stays valid across the awaits because the coroutine owns its parameter c,
    // which shares ownership of the storage.
    LocalStorageService& storage = *c.storage;
    // The page is shown before the credentials are read; every request carries them.
    auto credentials = storage.loadCredentials();
    co_await credentials;

    // 1-2. Availability and the API base.
    auto availability = c.main->initState();
    co_await availability;
    if (!c.main->liveLink)
        throw StartupReplyError("The server gave no live link");
    // A refused link does not end the start: it is logged and the base in use stays. A missing
    // link does end it, just above.
    if (const auto rejected = liveLinkRejection(*c.main->liveLink, apiBaseUrl))
        qWarning().noquote() << QStringLiteral("The live link %1 is not used, %2; requests stay at %3")
                                    .arg(*c.main->liveLink, *rejected, apiBaseUrl);
    else
        apiBaseUrl = *c.main->liveLink;

    // 3-4. The version gate and the window class.
    auto versionGate = c.main->initVersionState();
    co_await versionGate;
    isLargeScreen = isLargeScreenWidth(NumberParsing::w());

    // 5. The stored session.
    deviceNumber = storedText(storage, QStringLiteral("device_number"));
    currentRoleId = storedInteger(storage, QStringLiteral("role_id"));
    sessionToken = storedText(storage, QStringLiteral("token"));
    auto reading = storage.readSecret(LocalStorageService::savedPasswordKey);
    const std::optional<QString> password = co_await reading;
    // No saved password becomes an empty text, so a value from before this run does not linger.
    savedPassword = password.value_or(QString());

    // 6. The one-time reset of the stored choice.
    if (storage.getFromDisk(QStringLiteral("isCleared")).isNull()) {
        // Not awaited: the store applies them at once.
        engine::detach(nullptr, storage.removeFromDisk(QStringLiteral("sectionData")));
        engine::detach(nullptr, storage.removeFromDisk(QStringLiteral("unvData")));
        engine::detach(nullptr, storage.removeFromDisk(QStringLiteral("subjectData")));
        // The flag makes the reset run once: on later starts the key is present and the stored
        // choice is kept.
        storage.saveToDisk(QStringLiteral("isCleared"), true);
        qDebug().noquote() << QStringLiteral("cleared Successfully");
    }

    // 7. The stored choice.
    sectionData = selection_store::read(storage, QStringLiteral("sectionData"));
    unvData = selection_store::read(storage, QStringLiteral("unvData"));
    subjectData = selection_store::read(storage, QStringLiteral("subjectData"));

    // 8. A device number, once per device.
    if (deviceNumber.isEmpty()) {
        auto generating = c.main->generateDeviceNumber();
        co_await generating;
    }

    // 9-11.
    c.connection->onInit();
    registerOrKeep<CourseController>();
    registerOrKeep<ZephLiveStreamingController>();
    c.drawer->onInit();

    // 12-14.
    auto tree = c.home->getSections();
    co_await tree;
    // A failed category load is held by the controller, so it is fetched and rethrown here to end
    // the sequence as a thrown error would.
    if (const std::exception_ptr failure = c.home->sectionsFailure())
        std::rethrow_exception(failure);
    auto history = c.main->getNumbersHistory();
    co_await history;
    c.drawer->onInit();

    // 15. The route.
    const bool updatePending = c.main->updatePending();
    // The mark is cleared only when no update is pending; otherwise it keeps its value for the
    // versioning page.
    if (!updatePending)
        after403Res = false;
    const bool complete = models::choiceComplete(sectionData, unvData, subjectData);
    const QString route = startupRoute(updatePending, complete, currentRoleId);
    if (route == RouteName::initialSettings)
        qDebug().noquote() << QStringLiteral("role_id") + QString::number(currentRoleId.value());
    co_return route;
}

QString startupFailureText(const std::exception_ptr& error) {
    // Rethrowing lets the handlers sort the error by type. The first matching handler wins, so the
    // specific types stand before std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return e.toString();
    } catch (const models::ReadError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QCoro::Task<std::optional<QString>> startUp(StartupControllers controllers) {
    // Taken before the controllers are moved into the sequence, because the failure text is
    // written to this controller afterwards.
    const std::shared_ptr<MainController> main = controllers.main;
    // Emptied first, so that a repeated start does not show the text of the one before.
    main->startupFailure = QString();
    std::exception_ptr error;
    QString route;
    try {
        auto sequence = runStartupSequence(std::move(controllers));
        route = co_await sequence;
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return route;
    const QString text = startupFailureText(error);
    qWarning().noquote() << QStringLiteral("Start-up failed: ") + text;
    main->startupFailure = text;
    co_return std::nullopt;
}
