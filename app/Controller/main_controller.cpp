/*
 * Runs the start-up requests and the last steps before the process ends. Each request awaits its
 * reply and writes what it reads into members and app-wide state, such as whether the server is
 * live, the update flag, the device number and the drawer link. For three of them readData() turns
 * a reply that does not read into a StartupReplyError, which passes on to the caller; the device
 * number request simply returns when it is refused. The number history is asked for by device
 * number, so a newly generated number has to be in place before that request is built.
 */
#include "Controller/main_controller.h"

#include "constants/app_state.h"
#include "engine/store/key_value_store.h"
#include "models/read_rules.h"
#include "services/local_storage_service.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "services/service_locator.h"
#include "utils/translation.h"

#include <QDebug>
#include <QDir>

namespace {

using envelope::dataOf;

// Runs `read` over the reply's data; a reply that does not read fails with the server's message
// when it refused, else with the reason.
template <class F> void readData(const ApiResponse& reply, F&& read) {
    // Just ReadError is translated here. A refusal usually carries no usable data, so reading it
    // fails first and the server's own message then replaces the technical reason; without such a
    // message the reason itself is passed on.
    try {
        read(dataOf(reply));
    } catch (const models::ReadError& e) {
        const QString refused = envelope::refusal(reply);
        throw StartupReplyError((refused.isEmpty() ? e.message() : refused).toStdString());
    }
}

// The request paths; built outside the coroutines (GCC 12 cannot keep an initializer list in a
// coroutine frame).
QString isLivePath() {
    return withQuery(QStringLiteral("version/is_live"), {{QStringLiteral("version"), appVersionNumber}});
}

QString versionPath() {
    return withQuery(QStringLiteral("version"), {{QStringLiteral("system"), QStringLiteral("Windows")},
                                                 {QStringLiteral("number"), appVersionNumber}});
}

QString numbersPath() {
    return withQuery(QStringLiteral("phone_numbers"), {{QStringLiteral("device_number"), deviceNumber}});
}

} // namespace

MainController::MainController()
    : m_storage(locator.get<LocalStorageService>()) {}

MainController::~MainController() = default;

QString MainController::tempFolderPath() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("my_app"));
}

// mkpath() also succeeds when the folder is already there, so a folder left by an earlier run is
// used again.
void MainController::onInit() {
    QDir().mkpath(tempFolderPath());
}

bool MainController::updatePending() const {
    if (!isRequired || !isRequired->isNumber())
        return false;
    // Compared as a real number, so 0 and 1 match while 2 or 0.5 mean no update.
    const double value = isRequired->toReal();
    return value == 0 || value == 1;
}

QCoro::Task<> MainController::initState() {
    // Holds the controller until the coroutine ends, because the lambda below writes through
    // `this` after the wait.
    auto self = shared_from_this();
    auto request = network.get(isLivePath());
    const ApiResponse reply = co_await request;
    readData(reply, [this](const models::JsonValue& data) {
        const models::ObjectReader r(data, QStringLiteral("is_live"));
        const std::optional<bool> live = r.flag(QStringLiteral("is_live"));
        // The flag is required: fail() must not return, as the next line reads `live`.
        // serverIsLive keeps its value in that case.
        if (!live)
            r.fail(QStringLiteral("is_live"), QStringLiteral("missing"));
        serverIsLive = *live;
        const models::JsonValue* link = r.value(u"live_link");
        // A link that is absent or not a text clears the one held before.
        liveLink = link && link->isText() ? std::optional<QString>(link->text()) : std::nullopt;
    });
}

QCoro::Task<> MainController::initVersionState() {
    auto self = shared_from_this();
    auto request = network.get(versionPath());
    const ApiResponse reply = co_await request;
    readData(reply, [this](const models::JsonValue& data) {
        const models::ObjectReader r(data, QStringLiteral("version"));
        // The texts are read into locals first, so if one of them does not read, no member or
        // app-wide value has changed yet.
        const std::optional<QString> title = r.text(QStringLiteral("title"));
        const std::optional<QString> url = r.text(QStringLiteral("url"));
        const std::optional<QString> direct = r.text(QStringLiteral("app_windows_direct_link"));
        isRequired = r.asIs(QStringLiteral("required"));
        drawerLinkShown = r.textForm(QStringLiteral("show_marlo"));
        drawerLinkTitle = title.value_or(QString());
        drawerLinkUrl = url.value_or(QString());
        directDownloadLink = direct.value_or(QString());
    });
    qDebug().noquote() << QStringLiteral("isRequired : ") +
                              (isRequired ? models::textFormOf(*isRequired) : QStringLiteral("null"));
}

QCoro::Task<> MainController::getNumbersHistory() {
    auto self = shared_from_this();
    const QString path = numbersPath();
    auto request = network.get(path, ReplyLog::Hidden);
    const ApiResponse reply = co_await request;
    // An empty reply or null data means there is no history to read, which is not an error here;
    // numberHistory keeps what it held.
    if (reply.json().isNull() || dataOf(reply).isNull())
        co_return;
    readData(reply, [this](const models::JsonValue& data) {
        numberHistory = models::NumberHistory::fromJson(data);
    });
}

QCoro::Task<> MainController::generateDeviceNumber() {
    auto self = shared_from_this();
    auto request = network.get(QStringLiteral("generate_device_number"));
    const ApiResponse reply = co_await request;
    // On a refusal the device number in use stays, in memory and on disk.
    if (!envelope::succeeded(reply))
        co_return;
    deviceNumber = models::textFormOf(dataOf(reply));
    m_storage->saveToDisk(QStringLiteral("device_number"), deviceNumber); // not awaited: applied at once
}

// Without a registered store the variant stays null and the role becomes 0, as it does for a
// stored value that does not convert to a number.
void MainController::refreshCurrentRoleId() {
    QVariant stored;
    if (locator.isRegistered<LocalStorageService>())
        stored = locator.get<LocalStorageService>()->getFromDisk(QStringLiteral("role_id"));
    currentRoleId = stored.isNull() ? 0 : stored.toInt();
}

QCoro::Task<> MainController::prepareToQuit() {
    // Comes first, so that a reply arriving while the flushes below are awaited can no longer act
    // on the app.
    NetworkService::dropRepliesFromNowOn();
    // Whatever is still waiting for the disk is written before the process ends.
    if (locator.isRegistered<LocalStorageService>()) {
        auto flushing = locator.get<LocalStorageService>()->flush();
        const bool flushed = co_await flushing;
        if (!flushed)
            qInfo().noquote() << "the typed store could not be written before quitting";
    }
    // The second store is flushed whether or not the first could be written; a failed write is
    // logged and does not hold up quitting.
    if (engine::KeyValueStore* second = languageStore()) {
        auto flushing = second->flush();
        const bool flushed = co_await flushing;
        if (!flushed)
            qInfo().noquote() << "the language store could not be written before quitting";
    }
}
