#pragma once

#include "engine/registry/controller.h"
#include "models/json_value.h"
#include "net/net_face.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/api_response.h"
#include "services/network_service/api_type.h"
#include "services/network_service/log_redaction.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ConnectionManagerController;
class LocalStorageService;
class LogService;

// The body of a JSON write: members in the order given.
using JsonBody = models::JsonValue::Object;
// The body of a form write: text fields in the order given ("order_array[0]", ...).
using FormFields = QList<std::pair<QString, QString>>;
// The body of a multipart write: a FilePart value becomes a file part, any other value a text field
// with its text form (the empty text for null).
using MultipartFields = QList<std::pair<QString, QVariant>>;

// Told the bytes of an upload's body sent so far and the body's size.
using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

// Whether the REST client writes a reply's body to the console. Replies that carry personal data
// (the phone numbers used on this device) are kept out of it.
enum class ReplyLog { Shown, Hidden };

// Waits and time limits of the REST client, one set for the process. Tests shorten them and replace
// the clock and the random source of the retry waits.
struct NetworkTiming {
    // Each attempt of `get` and `getwithToken`.
    std::chrono::milliseconds readAttempt{std::chrono::seconds(10)};
    // `postwithtoken`, `postListwithtoken`, `dioPost`: no byte either way for this long.
    std::chrono::milliseconds writeIdle{std::chrono::seconds(60)};
    // `postWithFormData`: until the connection carries the first byte, then between received bytes.
    std::chrono::milliseconds formConnect{std::chrono::seconds(60)};
    std::chrono::milliseconds formReceive{std::chrono::seconds(100)};
    // `upload`: no byte either way for this long; the whole upload may take as long as it needs.
    std::chrono::milliseconds uploadIdle{std::chrono::minutes(3)};
    // The one attempt of the "logout" request.
    std::chrono::milliseconds logout{std::chrono::seconds(5)};
    // Waits between attempts; QCoro::sleepFor when empty.
    std::function<QCoro::Task<>(std::chrono::milliseconds)> wait;
    // The factor of each wait, uniform in [0.75, 1.25]; QRandomGenerator when empty.
    std::function<double()> jitter;
};

// The controller a request is sent for: a reply that comes once it is gone (closed by the registry,
// or deleted) is dropped before anything reads it. A request of no controller is always read.
struct RequestOwner {
    QPointer<engine::Controller> controller;
    bool owned = false;
    bool gone() const { return owned && (!controller || controller->isClosed()); }
};

// The only client of the REST API. An instance holds no sign-in state: every operation re-reads the
// token, so any instance, fresh or kept, sends the current one.
class NetworkService {
public:
    static constexpr int maxAttempts = 8;

    // The application is ending (the exit sheet's "Yes"): from now on a reply that comes back is
    // dropped unheard and nothing new is sent, so the request that awaits it never goes on to
    // touch the pages, the overlays or the stores while the process ends.
    static void dropRepliesFromNowOn();
    static bool dropsReplies();
    // How many replies came and were dropped since dropRepliesFromNowOn().
    static int repliesDropped();
    // Replies are answered again (tests start clean).
    static void answerRepliesAgain();

    // Takes the typed store and the log from the locator and the connectivity monitor from the
    // registry; throws engine::NotRegistered when the monitor is not registered.
    NetworkService();
    // The same, for the requests of `owner` (a controller's RequestSender): after the owner is gone,
    // a reply or a transport failure comes back as ApiResponse::dropped(), with no status handler,
    // snack bar or dialog run for it, and no further attempt is sent.
    explicit NetworkService(engine::Controller* owner);
    NetworkService(std::shared_ptr<LocalStorageService> storage,
                   std::shared_ptr<ConnectionManagerController> connection, std::shared_ptr<LogService> log);

    // Unauthenticated read: Open headers, retried.
    [[nodiscard]] QCoro::Task<ApiResponse> get(QString path, ReplyLog replyLog = ReplyLog::Shown);
    // Authenticated read: Bearer or Guest headers, retried; handled after 403, 410 and 411. A hidden
    // reply is logged by its size only (lectures carry the links of bought videos).
    [[nodiscard]] QCoro::Task<ApiResponse> getwithToken(QString path, ReplyLog replyLog = ReplyLog::Shown);
    // getwithToken in one attempt: for the GETs that change something on the server (a visibility
    // switch, a deletion), which a time-out must not send twice.
    [[nodiscard]] QCoro::Task<ApiResponse> getwithTokenOnce(QString path);
    // Authenticated read with the headers and retries of getwithToken but no status policy: the
    // reply's status with its body, decoded when it is JSON (null otherwise). For requests that give
    // statuses a meaning of their own (the coupon check). 200 to 219 must carry JSON.
    [[nodiscard]] QCoro::Task<ApiResponse> getWithStatus(QString path);
    // JSON write, one attempt. Handled after 403, 410, 411, 420 and 443 with an `apiType`;
    // status407() for 407.
    [[nodiscard]] QCoro::Task<ApiResponse> postwithtoken(QString path, JsonBody body,
                                                         std::optional<ApiType> apiType = {},
                                                         bool showPopupMessage = false);
    // Form write, one attempt; handled after 403, 410 and 411.
    [[nodiscard]] QCoro::Task<ApiResponse> postListwithtoken(QString path, FormFields body);
    // Multipart write with files, one attempt, no status policy: the decoded reply of any status.
    [[nodiscard]] QCoro::Task<ApiResponse> dioPost(QString path, MultipartFields body);
    // Multipart write of a prepared form with Bearer headers. Never raises: any failure is logged
    // and comes back as failed().
    [[nodiscard]] QCoro::Task<ApiResponse> postWithFormData(QString path, MultipartForm form);
    // Multipart write of a prepared form with Bearer headers (the token read as it goes out), its
    // files streamed from disk. One attempt, never sent again once the body started; no status
    // policy and no snack bar: the decoded reply of any status, or an ApiException.
    [[nodiscard]] QCoro::Task<ApiResponse> upload(QString path, MultipartForm form,
                                                  UploadProgress progress = {});
    // Tells the server once, then wipes the session whatever the outcome and opens "/Splash";
    // a failure of the request is raised after that.
    [[nodiscard]] QCoro::Task<> logOut();

    // The reply mapper: 200 to 219 decoded; 400 BadRequestException; 401 and 403
    // UnauthorisedException; any other status FetchDataException.
    models::JsonValue _returnResponse(int status, const QByteArray& body) const;
    // The session is no longer valid: wipe it (once per burst) and start again at "/Splash".
    void statusCode403() const;
    // What the 403 wipe tells the user, translated: shown at the wipe, and again on the page the
    // splash opens next, however long the splash took.
    static QString sessionEndedMessage();
    // The category choice is no longer valid: back to "/InitialSettings".
    void statusCode410() const;
    // The user belongs on the student home: "/home", once until a 410 or a home load.
    void statusCode411() const;

    static NetworkTiming& timing();
    // The wait after the n-th failed attempt: 200 ms × 2^n × factor, at most 30 s.
    static std::chrono::milliseconds backoff(int failedAttempts, double factor);

    // Logout and the 403 wipe end the session in memory too: token, guest token, role, counters, user.
    static void resetSessionState();

    struct Services {
        std::shared_ptr<LocalStorageService> storage;
        std::shared_ptr<ConnectionManagerController> connection;
        std::shared_ptr<LogService> log;
        RequestOwner owner;
    };

private:
    Services m_services;
};
