/*
 * Runs the REST operations as coroutines. A public method hands a copy of its services to a flow
 * function, which rereads the token where it needs one, builds headers, logs the request with
 * secrets masked and sends it through exchange, with retries for most reads. The flow then checks
 * that its owner still exists, turns a transport failure into an exception, decodes the body
 * through Body and, in some flows, lets the status open a page or end the session. Flows share
 * global session state, the one-time flags of the 403 and 411 handlers, and a switch that leaves
 * requests suspended while the application ends.
 */
#include "services/network_service/network_service.h"

#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "engine/store/key_value_store.h"
#include "net/net_face.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/log_service.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/status_hooks.h"
#include "services/service_locator.h"
#include "utils/translation.h"

#include <QDebug>
#include <QFileInfo>
#include <QRandomGenerator>

#include <coroutine>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

using Services = NetworkService::Services;

// Without noquote, qDebug would put quotes around the text and escape its special characters.
// Nothing is masked here, so callers pass text that is already redacted.
void line(const QString& text) {
    qDebug().noquote() << text;
}

// --- Headers ---

const QByteArray applicationJson = QByteArrayLiteral("application/json");

// The set for getFlow, which sends neither a token nor a guest header.
HeaderSet openSet(const QByteArray& locale) {
    return {{"Accept", applicationJson},
            {"contentType", applicationJson},
            {"Content-Type", applicationJson},
            {"locale", locale}};
}

// Does not test the token: sessionSet chooses between this set and the guest one, while uploadFlow
// and postWithFormDataFlow call it directly.
HeaderSet bearerSet(const QString& token, const QByteArray& locale) {
    return {{"Accept", applicationJson},
            {"contentType", applicationJson},
            {"Content-Type", applicationJson},
            {"Authorization", "Bearer " + token.toUtf8()},
            {"locale", locale}};
}

HeaderSet guestSet(const QString& guest, const QByteArray& locale) {
    return {{"Accept", applicationJson},
            {"contentType", applicationJson},
            {"Content-Type", applicationJson},
            {"guest", guest.toUtf8()},
            {"locale", locale}};
}

// Bearer for a signed-in user, Guest for a guest.
HeaderSet sessionSet(const QString& token, const QByteArray& locale) {
    // An empty token is the sign of a guest, which is why rereadToken turns a missing or
    // non-string value into an empty string.
    return token.isEmpty() ? guestSet(guestSessionToken, locale) : bearerSet(token, locale);
}

// Leaves out the two JSON content type headers of the other sets, because postListFlow sends a
// form-encoded body with these headers.
HeaderSet formSet(const QString& token, const QByteArray& locale) {
    HeaderSet set{{"Accept", applicationJson}};
    if (token.isEmpty())
        set.append({"guest", guestSessionToken.toUtf8()});
    else
        set.append({"Authorization", "Bearer " + token.toUtf8()});
    set.append({"locale", locale});
    return set;
}

// "locale" of every operation but getwithToken: the second store's "lang" as it is, or "null".
QByteArray storedLanguage() {
    // A missing store gives an invalid QVariant, which fails the string test below just as a
    // missing or non-string value does, so these cases all send the text "null" rather than an
    // empty header.
    const engine::KeyValueStore* store = languageStore();
    const QVariant lang = store ? store->value(QStringLiteral("lang")) : QVariant();
    return lang.typeId() == QMetaType::QString ? lang.toString().toUtf8() : QByteArrayLiteral("null");
}

// "locale" of getwithToken: the application's locale, "ar" for ar_KW only.
QByteArray applicationLocale() {
    // Language and territory must both match: ar_KW gives "ar", while ar_EG, en_KW or no locale at
    // all gives "en".
    const std::optional<QLocale> locale = Translation::currentLocale();
    const bool arabic =
        locale && locale->language() == QLocale::Arabic && locale->territory() == QLocale::Kuwait;
    return arabic ? QByteArrayLiteral("ar") : QByteArrayLiteral("en");
}

// Reads the token from storage for each request and also refreshes the global sessionToken, so a
// login or logout since the last request takes effect. Call it before the headers are built.
QString rereadToken(const Services& s) {
    const QVariant token = s.storage->getFromDisk(QStringLiteral("token"));
    sessionToken = token.typeId() == QMetaType::QString ? token.toString() : QString();
    return sessionToken;
}

// Adds no separator: logOutFlow passes plain "logout", so any slash between the two parts has to
// come from apiBaseUrl.
QUrl address(const QString& path) {
    return QUrl(apiBaseUrl + path);
}

// Parses the path as a relative URL so that redactedUrl can mask its query items without the base
// address being added.
QString shownPath(const QString& path) {
    return redactedUrl(QUrl(path));
}

// --- One exchange with the server ---

HttpRequest request(QByteArray method, QUrl url, HeaderSet headers, QByteArray body, HttpLimits limits) {
    // Fields not set here, such as the redirect mode, keep the defaults of HttpRequest. The
    // multipart flows need more fields and build their request themselves.
    HttpRequest out;
    out.method = std::move(method);
    out.url = std::move(url);
    out.headers = std::move(headers);
    out.body = std::move(body);
    out.limits = limits;
    return out;
}

// Looks at header names, not values. The test is the one used for logging, so a name added to
// isSecretKey also changes how exchange treats redirects.
bool carriesSecret(const HeaderSet& headers) {
    return std::any_of(headers.cbegin(), headers.cend(),
                       [](const auto& header) { return isSecretKey(QLatin1StringView(header.first)); });
}

// Built as an ordinary failed exchange. Failure Other is not retried by exchangeWithRetry, and
// raise turns it into a TransportException with this text.
HttpExchange networkMissing() {
    HttpExchange result;
    result.failure = HttpFailure::Other;
    result.error = unknownNetworkError;
    result.errorText = QStringLiteral("The network module (VaskNet) could not be loaded");
    return result;
}

// One flag for the whole process, reached by reference so that the static methods of
// NetworkService can set it and exchange can read it.
bool& droppingReplies() {
    static bool dropping = false;
    return dropping;
}

// Counts replies that arrived after the switch was set. Requests stopped before sending are not
// counted.
int& repliesDroppedSoFar() {
    static int dropped = 0;
    return dropped;
}

// What the awaiting request is left at once the application is ending: it is never resumed (its
// frame goes with the process).
struct Dropped {
    // False makes co_await really suspend. The empty await_suspend then returns control without
    // storing the handle, so nothing is left that could resume the coroutine.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

// The transport itself is VaskNet's; a request without it fails as a transport failure.
[[nodiscard]] QCoro::Task<HttpExchange> exchange(HttpRequest out) {
    Dropped dropped;
    // Stops a request that starts after the switch was set, before anything is sent. The second
    // test below catches those already on their way at that moment.
    if (droppingReplies()) {
        co_await dropped;
    }
    const NetFunctions* net = netLibrary();
    if (!net)
        co_return networkMissing();
    // A followed redirect carries every header of the request: a token goes to the API's origin only.
    if (out.redirects == RedirectMode::Follow && carriesSecret(out.headers))
        out.redirects = RedirectMode::SameOrigin;
    // The task is kept in a named local, so it lives in this frame for as long as the await lasts.
    auto sending = net->exchange(std::move(out));
    HttpExchange result = co_await sending;
    // The caller must not run on with this reply, since its flow could open pages or write to
    // storage while the application is ending.
    if (droppingReplies()) {
        ++repliesDroppedSoFar();
        co_await dropped;
    }
    co_return result;
}

// When timing() supplies its own wait function, that replaces the QCoro timer, so the delays
// between attempts can be controlled from outside.
[[nodiscard]] QCoro::Task<> pause(milliseconds wait) {
    const NetworkTiming& t = NetworkService::timing();
    if (t.wait) {
        auto waiting = t.wait(wait);
        co_await waiting;
    } else {
        auto waiting = QCoro::sleepFor(wait);
        co_await waiting;
    }
}

// The default factor runs from 0.75 to just under 1.25, because generateDouble stays below 1: a
// draw of 0.4 gives 0.95. It spreads out clients that failed at the same moment.
double jitter() {
    const NetworkTiming& t = NetworkService::timing();
    return t.jitter ? t.jitter() : 0.75 + 0.5 * QRandomGenerator::global()->generateDouble();
}

// Socket errors and time-outs are tried again, up to `attempts` in all; anything else ends it.
// Nothing more is sent for an owner that is gone.
[[nodiscard]] QCoro::Task<HttpExchange> exchangeWithRetry(HttpRequest out, RequestOwner owner,
                                                          int attempts = NetworkService::maxAttempts) {
    // Attempts count from 1, so with attempts = 1, as getwithTokenOnce asks, the first failure is
    // returned without any pause.
    for (int attempt = 1;; ++attempt) {
        // Passes a copy, since exchange moves its argument into the transport. Moving `out` here
        // would leave an empty request for the next attempt.
        auto sending = exchange(out);
        HttpExchange result = co_await sending;
        const bool retriable =
            result.failure == HttpFailure::Socket || result.failure == HttpFailure::TimeOut;
        // A final failure is returned, not thrown. The flow first checks its owner and only then
        // calls raise.
        if (!retriable || attempt >= attempts || owner.gone())
            co_return result;
        // `attempt` is also the number of failures so far: the wait after the first is about 400
        // ms and after the second about 800 ms, each times the jitter factor.
        auto waiting = pause(NetworkService::backoff(attempt, jitter()));
        co_await waiting;
        // The owner may have gone during the pause, so it is asked again before another request
        // goes out.
        if (owner.gone())
            co_return result;
    }
}

// Call it only after checking that failure is not None: a successful exchange would fall into the
// default branch and throw as well.
[[noreturn]] void raise(const HttpExchange& failed) {
    switch (failed.failure) {
    case HttpFailure::Socket:
        throw FetchDataException(noInternetMessage);
    case HttpFailure::TimeOut:
        throw TimeOutException(timedOutMessage);
    case HttpFailure::TooLarge:
        throw FetchDataException(Translation::translate(replyTooLargeMessage));
    default:
        // Takes the failures without a case of their own, among them the Other set by
        // networkMissing.
        throw TransportException(failed.error, failed.errorText);
    }
}

// A reply body, decoded once and shown (secrets masked, its start only when it is long) once,
// however often it is read.
class Body {
public:
    // Only stores the bytes. Decoding waits for json() or shown(), so flows can build a Body
    // before they test for a transport failure at no parsing cost.
    explicit Body(QByteArray raw)
        : m_raw(std::move(raw)) {}

    // The decoded body; throws ReplyFormatException when it is not JSON.
    const models::JsonValue& json() const {
        // The returned reference points into this object, so it must not outlive the Body. Callers
        // copy the value into a JsonValue of their own.
        parse();
        if (!m_json)
            throw ReplyFormatException(
                QStringLiteral("the reply is not JSON: %1").arg(m_reason).toStdString());
        return *m_json;
    }
    const QString& shown() const {
        parse();
        // A null string means the text has not been made yet. A body that is not JSON is described
        // by its size alone, such as "(512 bytes, not JSON)", because its members cannot be found
        // and masked.
        if (m_shown.isNull())
            m_shown = m_json ? redactedStart(*m_json, m_raw.size())
                             : QStringLiteral("(%1 bytes, not JSON)").arg(m_raw.size());
        return m_shown;
    }
    // These bytes are not masked. For logging, use shown() or only their size.
    const QByteArray& raw() const { return m_raw; }

private:
    // m_parsed is kept apart from m_json because an empty m_json can also mean that parsing
    // failed. Without the flag, a bad body would be parsed again on each call.
    void parse() const {
        if (m_parsed)
            return;
        m_parsed = true;
        m_json = models::JsonValue::parse(m_raw, &m_reason);
    }

    QByteArray m_raw;
    // Mutable because the const readers fill these in on first use. There is no locking, so a Body
    // belongs to a single flow.
    mutable bool m_parsed = false;
    mutable std::optional<models::JsonValue> m_json;
    mutable QString m_reason;
    mutable QString m_shown;
};

// Both ends are included: 200 and 219 are mapped, 220 is not.
bool isMapped(int status) {
    return status >= 200 && status <= 219;
}

// Only the boolean false counts as a refusal; its message is shown as the server sent it.
void envelopeCheck(const models::JsonValue& reply, bool logMessage) {
    // A reply without "success", or with a value such as "false" in quotes or 0, passes silently.
    // A refusal only shows a message: nothing is thrown, and the flow still returns the reply to
    // its caller.
    const models::JsonValue* success = reply.member(u"success");
    if (!success || !success->isBool() || success->toBool())
        return;
    const QString message = envelope::messageOf(reply);
    if (logMessage)
        line(u' ' + message);
    engine::showSnackBar(message, true);
}

// --- Status handlers ---

void navigate(const QString& route, const QVariant& arguments = {}, bool clear = true) {
    // not awaited: the push completes only when its page is closed
    if (clear)
        engine::detach(nullptr, engine::navigator().clearAndOpen(route, arguments));
    else
        engine::detach(nullptr, engine::navigator().pushNamed(route, arguments));
}

// Wipes the store (in memory at once, on the disk and in the keyring soon after). The task is made
// here and named: GCC 12 mishandled one handed over as a temporary argument, and the wipe's end
// resumed a freed frame once the keyring answered on a later turn.
[[nodiscard]] QCoro::Task<> settleWipe(std::shared_ptr<LocalStorageService> storage) {
    // `storage` is a shared pointer held by value in this frame, so the service stays alive
    // although handle403 detaches the task and returns.
    auto wipe = storage->clearStorageKeepingLanguage();
    const bool wiped = co_await wipe;
    // The saved password goes too; the splash that follows reads the store after it.
    auto forget = storage->writeSecret(LocalStorageService::savedPasswordKey, std::nullopt);
    const bool forgotten = co_await forget;
    if (!wiped || !forgotten)
        line(QStringLiteral("the session wipe did not fully reach the disk"));
}

// The number in memory wins, and the stored one is the fallback: with deviceNumber empty and "A1"
// stored before, "A1" is written back. `storedBefore` must be read before the wipe starts, because
// afterwards the store no longer has it. When both are empty, nothing is written.
void keepDeviceNumber(const Services& s, const QVariant& storedBefore) {
    const QString number = deviceNumber.isEmpty() && storedBefore.typeId() == QMetaType::QString
                               ? storedBefore.toString()
                               : deviceNumber;
    if (!number.isEmpty())
        s.storage->saveToDisk(QStringLiteral("device_number"), number);
}

void handle403(const Services& s) {
    line(QStringLiteral("after403Res : ") + QString::fromLatin1(after403Res.value() ? "true" : "false"));
    // Several requests may come back with 403 at nearly the same time. Only the first wipes the
    // store and opens the splash page; the others stop here until the flag is set to false again.
    if (after403Res.value())
        return;
    line(QStringLiteral(">>>>>>>>>>>>>statusCode403"));
    // Has to come before the wipe is started, which empties the store in memory straight away.
    const QVariant storedDevice = s.storage->getFromDisk(QStringLiteral("device_number"));
    // The store is empty in memory at once; the writes below land on top of the wipe.
    engine::detach(nullptr, settleWipe(s.storage));
    keepDeviceNumber(s, storedDevice);
    // Both flags are set to true whatever they were before, unlike in logOutFlow, which puts the
    // earlier values back.
    s.storage->saveToDisk(QStringLiteral("finger"), true);
    s.storage->saveToDisk(QStringLiteral("face"), true);
    // settleWipe removes the stored password; this clears the copy held in memory.
    savedPassword = QString();
    NetworkService::resetSessionState();
    engine::showSnackBar(NetworkService::sessionEndedMessage(), true);
    // There is no co_await between the test at the top and this line, so the handler runs through
    // without another reply's flow being resumed by a suspension here.
    after403Res = true;
    navigate(RouteName::splash);
}

// Clearing homeRedirectDone lets the next 411 open the home page again.
void handle410() {
    homeRedirectDone = false;
    resetHomeSections();
    navigate(RouteName::initialSettings);
}

// Opens the home page once. Further 411 replies do nothing until the flag is cleared, as handle410
// does, so parallel requests do not each reset the navigation.
void handle411() {
    if (homeRedirectDone.value())
        return;
    homeRedirectDone = true;
    navigate(RouteName::home);
}

// Writes nothing: each operation shows its reply once, where it reads it.
models::JsonValue returnResponse(int status, const Body& body) {
    // The flows in this file come here only with a mapped status. The throwing branches below are
    // reached through _returnResponse, which passes on whatever status it is given.
    if (isMapped(status))
        return body.json();
    // The exception text is the server's reply as received, not a decoded message.
    if (status == 400)
        throw BadRequestException(QString::fromUtf8(body.raw()));
    if (status == 401 || status == 403)
        throw UnauthorisedException(QString::fromUtf8(body.raw()));
    throw FetchDataException(
        QStringLiteral("Error occured while Communication with Server with StatusCode : ") +
        QString::number(status));
}

// The status tests that getwithToken, postListwithtoken and postwithtoken share: 200 to 219 go to the
// reply mapper; 403, 410 and 411 run their handler and leave no result; any other status is the
// decoded body.
std::optional<models::JsonValue> mappedOrHandled(const Services& s, int status, const Body& body) {
    // Examples: 201 gives the decoded body, 403 ends the session and gives no result, and 404 with
    // a JSON body gives that body as an ordinary result. 401 has no case of its own here. A body
    // that is not JSON throws ReplyFormatException, whether the status is mapped or falls to the
    // default.
    if (isMapped(status))
        return returnResponse(status, body);
    switch (status) {
    case 403:
        handle403(s);
        return std::nullopt;
    case 410:
        handle410();
        return std::nullopt;
    case 411:
        handle411();
        return std::nullopt;
    default:
        return body.json();
    }
}

// --- The operations ---

// The lines every write but postWithFormData starts with; `markedBody` follows the device-token marker.
void logWrite(const Services& s, const QString& body, const QUrl& url, const HeaderSet& headers,
              const QString& markedBody = {}) {
    // `body` and `markedBody` are written as they come, so the caller masks them first; only the
    // address and the headers are masked here. The device token marker is fixed text, and no token
    // is read for it.
    line(QStringLiteral("post ") + body + u' ');
    s.log->wtf(redactedUrl(url));
    line(QStringLiteral("device_token ********") + markedBody);
    line(QStringLiteral("hearder :  ") + redactedHeaders(headers) + u' ');
}

// Runs none of the status handlers. The parameters are taken by value because the coroutine goes
// on after the caller's own arguments are gone.
[[nodiscard]] QCoro::Task<ApiResponse> getFlow(Services s, QString path, ReplyLog replyLog) {
    s.connection->onInit(); // not awaited
    const HeaderSet headers = openSet(storedLanguage());
    line(shownPath(path) + apiBaseUrl);
    line(redactedHeaders(headers));
    const QUrl url = address(path);
    // The time limit covers one attempt, not the whole series. Retries are kept to reads: the POST
    // flows call exchange directly, so a write whose reply was lost is not sent twice.
    auto sending = exchangeWithRetry(
        request("GET", url, headers, {}, HttpLimits{.total = NetworkService::timing().readAttempt}), s.owner);
    const HttpExchange reply = co_await sending;
    // Comes before the failure test, so an owner that is gone causes neither an exception nor a
    // message on screen.
    if (s.owner.gone())
        co_return ApiResponse::dropped();
    const Body replyBody(reply.body);
    if (reply.failure != HttpFailure::None)
        raise(reply);
    if (replyLog == ReplyLog::Shown)
        line(replyBody.shown());
    // Both branches end in the decoded body, so a 500 with a JSON body is returned in the same way
    // as a 200, with its status beside it.
    models::JsonValue result =
        isMapped(reply.status) ? returnResponse(reply.status, replyBody) : replyBody.json();
    envelopeCheck(result, true);
    co_return ApiResponse::decoded(reply.status, std::move(result));
}

// `attempts` is the only difference between getwithToken, which passes maxAttempts, and
// getwithTokenOnce, which passes 1.
[[nodiscard]] QCoro::Task<ApiResponse> getWithTokenFlow(Services s, QString path, ReplyLog replyLog,
                                                        int attempts) {
    s.connection->onInit(); // not awaited
    const QString token = rereadToken(s);
    // Only logged. The header sent by this flow takes its locale from applicationLocale.
    const QByteArray stored = storedLanguage();
    const QByteArray locale = applicationLocale();
    const HeaderSet headers = sessionSet(token, locale);
    line(QStringLiteral("getwithTokengetwithTokengetwithTokengetwithToken"));
    line(QString::fromUtf8(stored));
    line(QString::fromUtf8(locale) + QStringLiteral("getwithTokengetwithToken"));
    line(redactedHeaders(headers));
    const QUrl url = address(path);
    auto sending = exchangeWithRetry(
        request("GET", url, headers, {}, HttpLimits{.total = NetworkService::timing().readAttempt}), s.owner,
        attempts);
    const HttpExchange reply = co_await sending;
    if (s.owner.gone())
        co_return ApiResponse::dropped();
    const Body replyBody(reply.body);
    // After a socket error or time-out the connection controller is started once more, which has
    // to happen before raise leaves the function.
    if (reply.failure != HttpFailure::None) {
        if (reply.failure == HttpFailure::Socket || reply.failure == HttpFailure::TimeOut)
            s.connection->onInit(); // not awaited
        raise(reply);
    }
    line(redactedUrl(url) + QStringLiteral(" : ") +
         (replyLog == ReplyLog::Shown ? replyBody.shown()
                                      : QStringLiteral("(%1 bytes)").arg(replyBody.raw().size())));
    line(QString::number(reply.status) + QStringLiteral("******************") + shownPath(path));
    std::optional<models::JsonValue> result = mappedOrHandled(s, reply.status, replyBody);
    // No result means that a handler has already acted. The caller gets the status without a body,
    // and envelopeCheck is skipped, so the handler's message is not followed by a second one.
    if (!result)
        co_return ApiResponse::handled(reply.status);
    envelopeCheck(*result, false);
    co_return ApiResponse::decoded(reply.status, std::move(*result));
}

// Leaves the status to the caller: a 403 does not end the session here, and a reply with success
// false shows no message.
[[nodiscard]] QCoro::Task<ApiResponse> getWithStatusFlow(Services s, QString path) {
    s.connection->onInit(); // not awaited
    const QString token = rereadToken(s);
    const HeaderSet headers = sessionSet(token, applicationLocale());
    line(redactedHeaders(headers));
    const QUrl url = address(path);
    auto sending = exchangeWithRetry(
        request("GET", url, headers, {}, HttpLimits{.total = NetworkService::timing().readAttempt}), s.owner);
    const HttpExchange reply = co_await sending;
    if (s.owner.gone())
        co_return ApiResponse::dropped();
    const Body replyBody(reply.body);
    if (reply.failure != HttpFailure::None)
        raise(reply);
    line(redactedUrl(url) + QStringLiteral(" : ") + QString::number(reply.status) + u' ' + replyBody.shown());
    if (isMapped(reply.status))
        co_return ApiResponse::decoded(reply.status, replyBody.json());
    // Parses directly because json() would throw on a body that is not JSON. A 502 with an HTML
    // page thus comes back as status 502 with a default JsonValue, while the same page under 200
    // throws above.
    const std::optional<models::JsonValue> json = models::JsonValue::parse(replyBody.raw());
    co_return ApiResponse::decoded(reply.status, json.value_or(models::JsonValue()));
}

// Tests the statuses with an effect of their own first, 443, 407 and 420, and leaves the rest to
// mappedOrHandled. The dialogs come last, as they need the decoded message.
[[nodiscard]] QCoro::Task<ApiResponse> postWithTokenFlow(Services s, QString path, JsonBody body,
                                                         std::optional<ApiType> apiType,
                                                         bool showPopupMessage) {
    s.connection->onInit(); // not awaited
    const QString token = rereadToken(s);
    const HeaderSet headers = sessionSet(token, storedLanguage());
    // The masked log text and the bytes sent are both made from this one value, so the log
    // describes exactly what goes out.
    const models::JsonValue json(std::move(body));
    const QUrl url = address(path);
    const QString shownBody = redacted(json);
    logWrite(s, shownBody, url, headers, shownBody);
    const milliseconds idle = NetworkService::timing().writeIdle;
    // Sent once. The limits apply to waiting for the first byte and to silence after it; no total
    // is set here, unlike for the reads.
    auto sending =
        exchange(request("POST", url, headers, json.toJson(), HttpLimits{.firstByte = idle, .idle = idle}));
    const HttpExchange reply = co_await sending;
    if (s.owner.gone())
        co_return ApiResponse::dropped();
    const Body replyBody(reply.body);
    if (reply.failure != HttpFailure::None)
        raise(reply);
    line(QString::number(reply.status));

    // Special only when the caller named an apiType. Without one, 443 falls through to
    // mappedOrHandled and is treated as a plain JSON reply.
    if (reply.status == 443 && apiType) {
        if (*apiType == ApiType::LoginWithPassword)
            navigate(RouteName::signup, QStringLiteral("false"), false);
        else
            registerOtpSend();
        co_return ApiResponse::handled(443);
    }
    // 407 and 420 lie outside the shared tests, so testing them first keeps the order of effects.
    if (reply.status == 407)
        co_return ApiResponse::status407();
    // The last argument, false, pushes the verification page on top of the current one instead of
    // clearing the pages below it.
    if (reply.status == 420) {
        line(QStringLiteral("asdas"));
        navigate(RouteName::verification,
                 QVariantMap{{QStringLiteral("isSignIn"), false}, {QStringLiteral("seconds"), 60}}, false);
        co_return ApiResponse::handled(420);
    }
    std::optional<models::JsonValue> result = mappedOrHandled(s, reply.status, replyBody);
    if (!result)
        co_return ApiResponse::handled(reply.status);
    line(replyBody.shown());
    envelopeCheck(*result, true);
    // Statuses 430 to 432 show the dialog whatever the caller asked for; others show it only with
    // showPopupMessage. With the flag off, 431 still opens a dialog and 200 does not.
    if (reply.status >= 430 && reply.status <= 432) {
        presentStatusDialog(reply.status, envelope::messageOf(*result));
    } else {
        qDebug().noquote() << QStringLiteral("outside 430");
        if (showPopupMessage)
            presentStatusDialog(reply.status, envelope::messageOf(*result));
    }
    co_return ApiResponse::decoded(reply.status, std::move(*result));
}

// Keeps the order of the fields and repeats a key that occurs twice: (a, 1), (a, 2) becomes
// a=1&a=2. Testing `encoded` for emptiness is enough to place the separators, since even a pair
// with empty key and value adds a "=". No fields give an empty body.
QByteArray formEncoded(const FormFields& fields) {
    QByteArray encoded;
    for (const auto& [key, value] : fields) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += percentEncoded(key).toLatin1() + '=' + percentEncoded(value).toLatin1();
    }
    return encoded;
}

// The form-encoded counterpart of postWithTokenFlow, without its special statuses and dialogs:
// 407, 420 or 443 comes back here as a decoded reply.
[[nodiscard]] QCoro::Task<ApiResponse> postListFlow(Services s, QString path, FormFields body) {
    s.connection->onInit(); // not awaited
    const QString token = rereadToken(s);
    const HeaderSet headers = formSet(token, storedLanguage());
    const QUrl url = address(path);
    logWrite(s, redactedFields(body), url, headers);
    const milliseconds idle = NetworkService::timing().writeIdle;
    auto sending = exchange(
        request("POST", url, headers, formEncoded(body), HttpLimits{.firstByte = idle, .idle = idle}));
    const HttpExchange reply = co_await sending;
    if (s.owner.gone())
        co_return ApiResponse::dropped();
    const Body replyBody(reply.body);
    if (reply.failure != HttpFailure::None)
        raise(reply);
    line(QString::number(reply.status));
    std::optional<models::JsonValue> result = mappedOrHandled(s, reply.status, replyBody);
    if (!result)
        co_return ApiResponse::handled(reply.status);
    line(replyBody.shown());
    envelopeCheck(*result, true);
    co_return ApiResponse::decoded(reply.status, std::move(*result));
}

// A file is shown by its name without the directory, as in "file photo.jpg", and a text part under
// a secret key is masked by redactedFields.
QString describeParts(const MultipartForm& form) {
    QList<std::pair<QString, QString>> fields;
    for (const MultipartForm::Part& part : form.parts())
        fields.append({part.key, part.file ? QStringLiteral("file ") + QFileInfo(part.file->path).fileName()
                                           : part.text});
    return redactedFields(fields);
}

[[nodiscard]] QCoro::Task<ApiResponse> dioPostFlow(Services s, QString path, MultipartFields body) {
    s.connection->onInit(); // not awaited
    MultipartForm form;
    for (const auto& [key, value] : body) {
        // Only a value whose type is exactly FilePart becomes a file. Anything else is sent as
        // text, and a null value as an empty field rather than being left out.
        if (value.metaType() == QMetaType::fromType<FilePart>())
            form.addFile(key, value.value<FilePart>());
        else
            form.addField(key, value.isNull() ? QString() : value.toString());
    }
    const QString token = rereadToken(s);
    const HeaderSet headers = sessionSet(token, storedLanguage());
    const QUrl url = address(path);
    // Must come before the request is built, because the form is moved into it below.
    logWrite(s, describeParts(form), url, headers);
    const milliseconds idle = NetworkService::timing().writeIdle;
    HttpRequest out{"POST", url, headers, {}, std::move(form), HttpLimits{.firstByte = idle, .idle = idle}};
    // exchange narrows only the Follow mode to the same origin, so this setting reaches the
    // transport unchanged.
    out.redirects = RedirectMode::Manual;
    out.logUploadProgress = true;
    auto sending = exchange(std::move(out));
    const HttpExchange reply = co_await sending;
    if (s.owner.gone())
        co_return ApiResponse::dropped();
    const Body replyBody(reply.body);
    if (reply.failure != HttpFailure::None)
        raise(reply);
    // The status is not examined: an error reply with a JSON body is returned like a success, and
    // a body that is not JSON throws.
    models::JsonValue result = replyBody.json();
    envelopeCheck(result, true);
    co_return ApiResponse::decoded(reply.status, std::move(result));
}

// Sends the bearer header without the guest alternative, and uses the separate uploadIdle limit.
// The reply is returned without envelopeCheck, so showing a refusal is up to the caller.
[[nodiscard]] QCoro::Task<ApiResponse> uploadFlow(Services s, QString path, MultipartForm form,
                                                  UploadProgress progress) {
    s.connection->onInit(); // not awaited
    const QString token = rereadToken(s);
    const HeaderSet headers = bearerSet(token, storedLanguage());
    const QUrl url = address(path);
    logWrite(s, describeParts(form), url, headers);
    const milliseconds idle = NetworkService::timing().uploadIdle;
    HttpRequest out{"POST", url, headers, {}, std::move(form), HttpLimits{.firstByte = idle, .idle = idle}};
    out.redirects = RedirectMode::Manual;
    out.uploadProgress = std::move(progress);
    auto sending = exchange(std::move(out));
    const HttpExchange reply = co_await sending;
    if (s.owner.gone())
        co_return ApiResponse::dropped();
    const Body replyBody(reply.body);
    if (reply.failure != HttpFailure::None)
        raise(reply);
    line(QString::number(reply.status) + u' ' + replyBody.shown());
    co_return ApiResponse::decoded(reply.status, replyBody.json());
}

[[nodiscard]] QCoro::Task<ApiResponse> postWithFormDataFlow(Services s, QString path, MultipartForm form) {
    s.connection->onInit(); // not awaited
    line(QStringLiteral("postWithFormDatapostWithFormData"));
    line(describeParts(form));
    const QString token = rereadToken(s);
    const HeaderSet headers = bearerSet(token, storedLanguage());
    const NetworkTiming& t = NetworkService::timing();
    // Takes two separate limits, formConnect until the first byte and formReceive for silence
    // after that, where the other writes use one value for both.
    HttpRequest out{"POST", address(path),   headers,
                    {},     std::move(form), HttpLimits{.firstByte = t.formConnect, .idle = t.formReceive}};
    out.redirects = RedirectMode::Manual;
    // Failures from sending to decoding become an ApiResponse::failed with their text, so callers
    // of this operation look at the response instead of catching exceptions. Work before the try
    // block is not covered.
    try {
        auto sending = exchange(std::move(out));
        const HttpExchange reply = co_await sending;
        if (s.owner.gone())
            co_return ApiResponse::dropped();
        const Body replyBody(reply.body);
        if (reply.failure != HttpFailure::None)
            raise(reply);
        models::JsonValue result = replyBody.json();
        envelopeCheck(result, true);
        co_return ApiResponse::decoded(reply.status, std::move(result));
    } catch (const ApiException& failure) {
        line(failure.toString());
        co_return ApiResponse::failed(failure.toString());
    } catch (const std::exception& failure) {
        line(QString::fromUtf8(failure.what()));
        co_return ApiResponse::failed(QString::fromUtf8(failure.what()));
    }
}

// Accepts only a stored boolean: the text "false" or a missing value gives the fallback.
bool flagOr(const QVariant& value, bool fallback) {
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

// Ends the session on the device whether or not the server answers, and reports a transport
// failure only afterwards. The owner is not checked, so the wipe is completed even when the page
// that asked for it has closed.
[[nodiscard]] QCoro::Task<> logOutFlow(Services s) {
    s.connection->onInit(); // not awaited
    // One attempt with the token held now, and a short limit: an offline logout must not take minutes.
    const QString token = rereadToken(s);
    // Built before the wipe, since the request needs the token that the wipe is about to remove.
    const HeaderSet headers = sessionSet(token, applicationLocale());
    auto sending = exchange(request("GET", address(QStringLiteral("logout")), headers, {},
                                    HttpLimits{.total = NetworkService::timing().logout}));
    const HttpExchange reply = co_await sending;
    const Body replyBody(reply.body);
    std::exception_ptr failure;
    if (reply.failure == HttpFailure::None) {
        line(QStringLiteral("response logout :") + replyBody.shown());
    } else {
        // raise is used here just to create the matching exception. It is stored because C++
        // forbids co_await inside a catch handler, and the wipe below has to be awaited.
        try {
            raise(reply);
        } catch (...) {
            failure = std::current_exception();
        }
    }

    // These three values are read before the wipe and written back after it. A flag that was never
    // stored counts as true.
    const bool finger = flagOr(s.storage->getFromDisk(QStringLiteral("finger")), true);
    const bool face = flagOr(s.storage->getFromDisk(QStringLiteral("face")), true);
    const QVariant storedDevice = s.storage->getFromDisk(QStringLiteral("device_number"));
    auto wipe = s.storage->clearStorageKeepingLanguage();
    // Awaited, unlike the detached wipe in handle403, so the writes below start after it has
    // finished.
    const bool wiped = co_await wipe;
    if (!wiped)
        line(QStringLiteral("the logout wipe did not fully reach the disk"));
    keepDeviceNumber(s, storedDevice);
    s.storage->saveToDisk(QStringLiteral("finger"), finger);
    s.storage->saveToDisk(QStringLiteral("face"), face);
    NetworkService::resetSessionState();
    line(QStringLiteral("device_number after logout  :") +
         s.storage->getFromDisk(QStringLiteral("device_number")).toString());
    // Comes before the rethrow, so the splash page opens even when the server could not be
    // reached.
    navigate(RouteName::splash);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

// Restarts the count as well, so repliesDropped tells how many replies came in since this call.
void NetworkService::dropRepliesFromNowOn() {
    droppingReplies() = true;
    repliesDroppedSoFar() = 0;
}

int NetworkService::repliesDropped() {
    return repliesDroppedSoFar();
}

bool NetworkService::dropsReplies() {
    return droppingReplies();
}

// Affects later checks in exchange only. Requests already left suspended are not resumed, and the
// count stays readable.
void NetworkService::answerRepliesAgain() {
    droppingReplies() = false;
}

NetworkService::NetworkService()
    : NetworkService(locator.get<LocalStorageService>(),
                     engine::registry().find<ConnectionManagerController>(), locator.get<LogService>()) {}

NetworkService::NetworkService(engine::Controller* owner)
    : NetworkService() {
    // Each flow receives this owner with its copy of the services. The other constructors leave
    // the owner at its default.
    m_services.owner = RequestOwner{owner, true};
}

NetworkService::NetworkService(std::shared_ptr<LocalStorageService> storage,
                               std::shared_ptr<ConnectionManagerController> connection,
                               std::shared_ptr<LogService> log)
    : m_services{std::move(storage), std::move(connection), std::move(log)} {}

// The flow gets its own copy of m_services, shared pointers included, so it can finish after this
// object has been destroyed. The operations below work in the same way.
QCoro::Task<ApiResponse> NetworkService::get(QString path, ReplyLog replyLog) {
    return getFlow(m_services, std::move(path), replyLog);
}

QCoro::Task<ApiResponse> NetworkService::getwithToken(QString path, ReplyLog replyLog) {
    return getWithTokenFlow(m_services, std::move(path), replyLog, maxAttempts);
}

QCoro::Task<ApiResponse> NetworkService::getwithTokenOnce(QString path) {
    return getWithTokenFlow(m_services, std::move(path), ReplyLog::Shown, 1);
}

QCoro::Task<ApiResponse> NetworkService::getWithStatus(QString path) {
    return getWithStatusFlow(m_services, std::move(path));
}

QCoro::Task<ApiResponse> NetworkService::postwithtoken(QString path, JsonBody body,
                                                       std::optional<ApiType> apiType,
                                                       bool showPopupMessage) {
    return postWithTokenFlow(m_services, std::move(path), std::move(body), apiType, showPopupMessage);
}

QCoro::Task<ApiResponse> NetworkService::postListwithtoken(QString path, FormFields body) {
    return postListFlow(m_services, std::move(path), std::move(body));
}

QCoro::Task<ApiResponse> NetworkService::dioPost(QString path, MultipartFields body) {
    return dioPostFlow(m_services, std::move(path), std::move(body));
}

QCoro::Task<ApiResponse> NetworkService::postWithFormData(QString path, MultipartForm form) {
    return postWithFormDataFlow(m_services, std::move(path), std::move(form));
}

QCoro::Task<ApiResponse> NetworkService::upload(QString path, MultipartForm form, UploadProgress progress) {
    return uploadFlow(m_services, std::move(path), std::move(form), std::move(progress));
}

QCoro::Task<> NetworkService::logOut() {
    return logOutFlow(m_services);
}

// Returns by value because the temporary Body, which holds the decoded reply, ends with this
// statement.
models::JsonValue NetworkService::_returnResponse(int status, const QByteArray& body) const {
    return returnResponse(status, Body(body));
}

// Runs the same handler as a 403 reply, with the same guard: it does nothing while after403Res is
// true.
void NetworkService::statusCode403() const {
    handle403(m_services);
}

QString NetworkService::sessionEndedMessage() {
    return Translation::translate(QStringLiteral("Your account has been used by another user or deleted, "
                                                 "Please contact with the administration"));
}

void NetworkService::statusCode410() const {
    handle410();
}

void NetworkService::statusCode411() const {
    handle411();
}

// One instance for the process, returned by reference: a change applies to all services from the
// next time a flow reads it, not to requests already sent.
NetworkTiming& NetworkService::timing() {
    static NetworkTiming instance;
    return instance;
}

// Doubles with each failure and is capped after the factor is applied. With factor 1, one failure
// gives 400 ms, three give 1600 ms, and eight give 51200 ms, cut to 30000. The cap is applied
// while the value is still a double, so a large count cannot overflow the integer.
milliseconds NetworkService::backoff(int failedAttempts, double factor) {
    const double wait = 200.0 * std::pow(2.0, failedAttempts) * factor;
    return milliseconds(qint64(std::min(wait, 30000.0)));
}

// Clears memory only. The stored token has to go through the storage wipe, or the next rereadToken
// would bring it back. deviceNumber and the redirect flags are left alone.
void NetworkService::resetSessionState() {
    sessionToken = QString();
    guestSessionToken.clear();
    currentRoleId = 0;
    cartCount = 0;
    notificationCount = 0;
    installmentCount = 0;
    userMain = models::User{};
}
